// Scuffler's audio back end on Windows: DirectSound and the Audio
// Compression Manager, both part of every Windows since XP and of Wine, so
// the program ships no audio library of anyone else's.
//
// DirectSound's 3D buffers give the listener, positioned effects and the
// distance roll-off the program asks for (its model is the one the
// program's factors were chosen for); since Vista DirectSound is mixed in
// software over the system's own audio engine, on every sound card alike.
//
// Memory streams play RIFF WAVE images that the program keeps in its
// resources: each image is copied once into a DirectSound buffer kept in a
// small cache, and every playback is a duplicate of that buffer, which
// shares its samples, so starting an effect again copies nothing. File
// streams decode an MP3 file into a looping ring buffer on the back end's
// thread, which also notices streams that have ended, frees the
// self-freeing ones and sends the end notifications.
//
// Limits: at most kMaxStreams streams at once (creating more fails), and
// kCacheEntries distinct images held; the least recently used one makes
// room for a new one (its playbacks keep their samples).
#include <windows.h>
#include <mmsystem.h>  // the lean windows.h leaves the multimedia types out
#include <mmreg.h>
#include <dsound.h>
#include <fcntl.h>
#include <io.h>

#include <cstring>
#include <new>

#include "audio/audio_backend_contract.h"
#include "mp3_decoder.h"
#include "stream_ends.h"
#include "stream_handles.h"
#include "wave_reader.h"

namespace {

constexpr int kMaxStreams = 128;
constexpr int kCacheEntries = 96;
constexpr int kRingSegments = 8;
constexpr DWORD kSegmentBytes = 16384;  // about 0.1 s of 44.1 kHz stereo
constexpr DWORD kServicePeriodMs = 10;
constexpr DWORD kOutputRate = 44100;
constexpr float kFarAway = 1.0e6f;      // no maximum distance in practice

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------

// One image copied into a buffer of its own. The same resource is often
// played a hundred times a fight; it is recognised by address, size, the
// kind of buffer and a fingerprint of its bytes (a library unloaded and
// another loaded at the same address must not replay the old sound).
struct CachedImage {
    const void* data = nullptr;
    uint64_t size = 0;
    bool mono = false;
    bool positioned = false;
    uint32_t fingerprint = 0;
    IDirectSoundBuffer* buffer = nullptr;
    uint64_t lastUse = 0;
};

struct Stream : StreamBasics {
    IDirectSoundBuffer* buffer = nullptr;
    IDirectSound3DBuffer* buffer3d = nullptr;
    // File streams only: the ring, where the next segment goes, and the
    // bytes written, played and (once the decoder is done) of real sound.
    DWORD ringBytes = 0;
    DWORD frameBytes = 0;
    DWORD writeAt = 0;
    DWORD lastCursor = 0;
    uint64_t written = 0, played = 0, soundBytes = 0;
};

struct Backend {
    CRITICAL_SECTION lock;
    bool lockReady = false;
    IDirectSound8* device = nullptr;
    IDirectSoundBuffer* primary = nullptr;
    IDirectSound3DListener* listener = nullptr;
    bool ready = false;
    Stream streams[kMaxStreams];
    uint32_t generation = 1;
    CachedImage cache[kCacheEntries];
    uint64_t useClock = 0;
    uint8_t decodeBuffer[kSegmentBytes];
    HANDLE service = nullptr;
    volatile LONG stopService = 0;
};

Backend backend;

struct Guard {
    Guard() { EnterCriticalSection(&backend.lock); }
    ~Guard() { LeaveCriticalSection(&backend.lock); }
};

template <typename T>
void Release(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

bool IsZero(const AudioVec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

Stream* FindStream(AudioStream handle) { return FindStreamByHandle(backend.streams, handle); }

// ---------------------------------------------------------------------------
// Buffers
// ---------------------------------------------------------------------------

WAVEFORMATEX PcmFormat(int channels, int bits, int rate) {
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = WORD(channels);
    format.nSamplesPerSec = DWORD(rate);
    format.wBitsPerSample = WORD(bits);
    format.nBlockAlign = WORD(channels * bits / 8);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    return format;
}

// Sounds keep playing while another program has the focus: a screensaver
// window has none to speak of.
IDirectSoundBuffer* CreateBuffer(const WAVEFORMATEX& format, DWORD bytes, bool positioned) {
    DSBUFFERDESC description = {};
    description.dwSize = sizeof description;
    description.dwFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2 |
                          (positioned ? DSBCAPS_CTRL3D | DSBCAPS_MUTE3DATMAXDISTANCE : 0);
    description.dwBufferBytes = bytes;
    description.lpwfxFormat = const_cast<WAVEFORMATEX*>(&format);
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(backend.device->CreateSoundBuffer(&description, &buffer, nullptr))) return nullptr;
    return buffer;
}

// Copies bytes into the buffer at `offset`; silence when `bytes` is null.
bool WriteBuffer(IDirectSoundBuffer* buffer, DWORD offset, const uint8_t* bytes, DWORD size, uint8_t silence) {
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstSize = 0, secondSize = 0;
    HRESULT result = buffer->Lock(offset, size, &first, &firstSize, &second, &secondSize, 0);
    if (result == DSERR_BUFFERLOST) {
        buffer->Restore();
        result = buffer->Lock(offset, size, &first, &firstSize, &second, &secondSize, 0);
    }
    if (FAILED(result)) return false;
    if (bytes != nullptr) {
        std::memcpy(first, bytes, firstSize);
        if (second != nullptr) std::memcpy(second, bytes + firstSize, secondSize);
    } else {
        std::memset(first, silence, firstSize);
        if (second != nullptr) std::memset(second, silence, secondSize);
    }
    buffer->Unlock(first, firstSize, second, secondSize);
    return true;
}

// A buffer holding the image, mixed down to one channel when asked
// (DirectSound places only mono buffers in space).
IDirectSoundBuffer* BufferFromImage(const WaveImage& wave, bool mono, bool positioned) {
    if (!mono || wave.channels == 1) {
        IDirectSoundBuffer* buffer =
            CreateBuffer(PcmFormat(wave.channels, wave.bitsPerSample, wave.sampleRate), wave.sampleBytes, positioned);
        if (buffer != nullptr && !WriteBuffer(buffer, 0, wave.samples, wave.sampleBytes, 0)) Release(buffer);
        return buffer;
    }
    uint32_t frames = wave.FrameCount();
    int16_t* mixed = new (std::nothrow) int16_t[frames];
    if (mixed == nullptr) return nullptr;
    MixDownToMono16(wave, mixed);
    IDirectSoundBuffer* buffer = CreateBuffer(PcmFormat(1, 16, wave.sampleRate), frames * 2, positioned);
    if (buffer != nullptr && !WriteBuffer(buffer, 0, reinterpret_cast<const uint8_t*>(mixed), frames * 2, 0))
        Release(buffer);
    delete[] mixed;
    return buffer;
}

CachedImage* AcquireImage(const void* data, uint64_t size, bool mono, bool positioned) {
    WaveImage wave;
    if (!ReadWaveImage(data, size_t(size), &wave)) return nullptr;
    uint32_t fingerprint = WaveImageFingerprint(data, size);
    CachedImage* reuse = nullptr;
    // The same sound where it lay before (an arena's pack is loaded again
    // for every bout, elsewhere in memory) gives up its place rather than
    // stay beside the new copy.
    CachedImage* movedCopy = nullptr;
    for (CachedImage& entry : backend.cache) {
        if (entry.buffer != nullptr && entry.data == data && entry.size == size && entry.mono == mono &&
            entry.positioned == positioned && entry.fingerprint == fingerprint) {
            entry.lastUse = ++backend.useClock;
            return &entry;
        }
        if (entry.buffer != nullptr && entry.size == size && entry.mono == mono && entry.positioned == positioned &&
            entry.fingerprint == fingerprint)
            movedCopy = &entry;
        if (reuse == nullptr || entry.buffer == nullptr || (reuse->buffer != nullptr && entry.lastUse < reuse->lastUse))
            reuse = &entry;
    }
    if (movedCopy != nullptr) reuse = movedCopy;
    // Playbacks of the image going out hold their own share of its samples.
    Release(reuse->buffer);
    *reuse = CachedImage();
    reuse->buffer = BufferFromImage(wave, mono, positioned);
    if (reuse->buffer == nullptr) return nullptr;
    reuse->data = data;
    reuse->size = size;
    reuse->mono = mono;
    reuse->positioned = positioned;
    reuse->fingerprint = fingerprint;
    reuse->lastUse = ++backend.useClock;
    return reuse;
}

// A positioned sound is placed in the world and fades with distance from
// one unit on, by the listener's roll-off factor.
bool SetUpPositioned(Stream& stream) {
    if (FAILED(stream.buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&stream.buffer3d))))
        return false;
    stream.buffer3d->SetMode(DS3DMODE_NORMAL, DS3D_IMMEDIATE);
    stream.buffer3d->SetMinDistance(1.0f, DS3D_IMMEDIATE);
    stream.buffer3d->SetMaxDistance(kFarAway, DS3D_IMMEDIATE);
    return true;
}

void FreeStreamLocked(Stream& stream) {
    if (stream.buffer != nullptr) stream.buffer->Stop();
    Release(stream.buffer3d);
    Release(stream.buffer);
    CloseMp3(stream.decoder);
    stream = Stream();
}

bool BufferPlaying(const Stream& stream) {
    DWORD status = 0;
    if (FAILED(stream.buffer->GetStatus(&status))) return false;
    return (status & DSBSTATUS_PLAYING) != 0;
}

// ---------------------------------------------------------------------------
// File streams
// ---------------------------------------------------------------------------

// Writes the next segment of the ring: decoded sound while the file lasts,
// then silence, so the looping ring never plays old sound again.
void WriteSegment(Stream& stream) {
    DWORD bytes = 0;
    if (!stream.decoderDone) {
        bytes = DWORD(ReadMp3(stream.decoder, backend.decodeBuffer, kSegmentBytes));
        if (bytes < kSegmentBytes) {
            stream.decoderDone = true;
            stream.soundBytes = stream.written + bytes;
        }
    }
    if (bytes > 0) WriteBuffer(stream.buffer, stream.writeAt, backend.decodeBuffer, bytes, 0);
    if (bytes < kSegmentBytes) WriteBuffer(stream.buffer, (stream.writeAt + bytes) % stream.ringBytes, nullptr,
                                           kSegmentBytes - bytes, 0);
    stream.writeAt = (stream.writeAt + kSegmentBytes) % stream.ringBytes;
    stream.written += kSegmentBytes;
}

// Counts what the play cursor has passed since the last look and keeps the
// ring full behind it. True once every byte of sound has been played.
bool FeedFileStream(Stream& stream) {
    DWORD cursor = 0;
    if (FAILED(stream.buffer->GetCurrentPosition(&cursor, nullptr))) return true;
    stream.played += (cursor + stream.ringBytes - stream.lastCursor) % stream.ringBytes;
    stream.lastCursor = cursor;
    // A thread held up for longer than the ring lasts loses its count;
    // what was written is then taken as played.
    if (stream.played > stream.written) stream.played = stream.written;
    while (stream.written - stream.played + kSegmentBytes <= stream.ringBytes) WriteSegment(stream);
    return stream.decoderDone && stream.played >= stream.soundBytes;
}

AudioStream CreateFileStream(const char* path, uint32_t flags) {
    int fd = _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) return 0;
    Stream* stream = TakeFileStream(backend.streams, &backend.generation, fd, flags);
    if (stream == nullptr) return 0;
    const int channels = Mp3Channels(stream->decoder);
    stream->frameBytes = DWORD(2 * channels);
    stream->ringBytes = kRingSegments * kSegmentBytes;
    stream->buffer = CreateBuffer(PcmFormat(channels, 16, Mp3SampleRate(stream->decoder)), stream->ringBytes, false);
    if (stream->buffer == nullptr) {
        FreeStreamLocked(*stream);
        return 0;
    }
    return stream->handle;
}

AudioStream CreateMemoryStream(const void* data, uint64_t length, uint32_t flags) {
    bool positioned = (flags & AudioStream3D) != 0;
    bool mono = positioned || (flags & AudioStreamMono) != 0;
    CachedImage* image = AcquireImage(data, length, mono, positioned);
    if (image == nullptr) return 0;
    Stream* stream = TakeFreeStream(backend.streams, &backend.generation);
    if (stream == nullptr) return 0;
    stream->autoFree = (flags & AudioStreamAutoFree) != 0;
    stream->positioned = positioned;
    if (FAILED(backend.device->DuplicateSoundBuffer(image->buffer, &stream->buffer)) ||
        (positioned && !SetUpPositioned(*stream))) {
        FreeStreamLocked(*stream);
        return 0;
    }
    return stream->handle;
}

// ---------------------------------------------------------------------------
// The back end's thread
// ---------------------------------------------------------------------------

// Keeps a file stream fed; true once the stream has played to its end,
// and then stopped (a file stream's looping ring would play on).
bool PlayedToItsEnd(Stream& stream) {
    bool ended = stream.fromFile ? FeedFileStream(stream) : !BufferPlaying(stream);
    if (ended) stream.buffer->Stop();
    return ended;
}

// One pass.
void ServiceStreams() {
    EndNotices<kMaxStreams> pending;
    {
        Guard guard;
        if (!backend.ready) return;
        CollectEndedStreams(backend.streams, &pending, PlayedToItsEnd, FreeStreamLocked);
    }
    SendEndNotices(pending);
}

DWORD WINAPI ServiceLoop(void*) {
    while (InterlockedCompareExchange(&backend.stopService, 0, 0) == 0) {
        ServiceStreams();
        Sleep(kServicePeriodMs);
    }
    return 0;
}

void CloseDevice() {
    Release(backend.listener);
    Release(backend.primary);
    Release(backend.device);
}

}  // namespace

// ---------------------------------------------------------------------------
// Exports
// ---------------------------------------------------------------------------

extern "C" {

int32_t AudioInit(int32_t device, uint32_t /*frequency*/, uint32_t /*flags*/, void* window) {
    if (!backend.lockReady) {
        InitializeCriticalSection(&backend.lock);
        backend.lockReady = true;
    }
    Guard guard;
    if (backend.ready || device < -1) return 0;
    // Device -1 and 1 are the default output; there is no device list yet.
    if (FAILED(DirectSoundCreate8(nullptr, &backend.device, nullptr))) {
        backend.device = nullptr;
        return 0;
    }
    // The priority level lets the output run at our rate; it needs a
    // window, and with none given the desktop's serves.
    HWND owner = window != nullptr ? static_cast<HWND>(window) : GetDesktopWindow();
    DSBUFFERDESC description = {};
    description.dwSize = sizeof description;
    description.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
    WAVEFORMATEX output = PcmFormat(2, 16, kOutputRate);
    if (FAILED(backend.device->SetCooperativeLevel(owner, DSSCL_PRIORITY)) ||
        FAILED(backend.device->CreateSoundBuffer(&description, &backend.primary, nullptr)) ||
        FAILED(backend.primary->QueryInterface(IID_IDirectSound3DListener,
                                               reinterpret_cast<void**>(&backend.listener)))) {
        CloseDevice();
        return 0;
    }
    backend.primary->SetFormat(&output);  // a refusal keeps the system's rate, which is fine
    InterlockedExchange(&backend.stopService, 0);
    backend.service = CreateThread(nullptr, 0, ServiceLoop, nullptr, 0, nullptr);
    if (backend.service == nullptr) {
        CloseDevice();
        return 0;
    }
    backend.ready = true;
    return 1;
}

int32_t AudioStart() {
    Guard guard;
    return backend.ready ? 1 : 0;  // DirectSound's output runs from the start
}

int32_t AudioSet3DFactors(float distance, float rolloff, float doppler) {
    Guard guard;
    if (!backend.ready) return 0;
    if (distance > 0) backend.listener->SetDistanceFactor(distance, DS3D_IMMEDIATE);
    if (rolloff >= 0) backend.listener->SetRolloffFactor(rolloff < DS3D_MAXROLLOFFFACTOR ? rolloff : DS3D_MAXROLLOFFFACTOR,
                                                         DS3D_IMMEDIATE);
    if (doppler >= 0) backend.listener->SetDopplerFactor(doppler < DS3D_MAXDOPPLERFACTOR ? doppler : DS3D_MAXDOPPLERFACTOR,
                                                         DS3D_IMMEDIATE);
    return 1;
}

// The contract's frame is DirectSound's own (left-handed, y up), so
// positions and directions go through unchanged; they wait for Apply3D.
int32_t AudioSetListener(const AudioVec3* position, const AudioVec3* velocity, const AudioVec3* front,
                         const AudioVec3* top) {
    Guard guard;
    if (!backend.ready) return 0;
    IDirectSound3DListener* listener = backend.listener;
    if (position != nullptr) listener->SetPosition(position->x, position->y, position->z, DS3D_DEFERRED);
    if (velocity != nullptr) listener->SetVelocity(velocity->x, velocity->y, velocity->z, DS3D_DEFERRED);
    // A zero direction has no meaning; the last good one stays.
    if (front != nullptr && top != nullptr && !IsZero(*front) && !IsZero(*top))
        listener->SetOrientation(front->x, front->y, front->z, top->x, top->y, top->z, DS3D_DEFERRED);
    return 1;
}

void AudioApply3D() {
    Guard guard;
    if (backend.ready) backend.listener->CommitDeferredSettings();
}

AudioStream AudioStreamCreate(int32_t fromMemory, const void* source, uint64_t offset, uint64_t length,
                              uint32_t flags) {
    if (source == nullptr || !backend.lockReady) return 0;
    Guard guard;
    if (!backend.ready) return 0;
    if (fromMemory) return CreateMemoryStream(static_cast<const uint8_t*>(source) + offset, length, flags);
    if (offset != 0 || length != 0) return 0;  // a file plays whole
    return CreateFileStream(static_cast<const char*>(source), flags);
}

int32_t AudioStreamSetPosition(AudioStream handle, const AudioVec3* position, const AudioVec3* /*orientation*/,
                               const AudioVec3* velocity) {
    if (!backend.lockReady) return 0;
    Guard guard;
    Stream* stream = FindStream(handle);
    if (stream == nullptr || stream->buffer3d == nullptr) return 0;
    // Takes effect at once: an effect starts where it belongs.
    if (position != nullptr) stream->buffer3d->SetPosition(position->x, position->y, position->z, DS3D_IMMEDIATE);
    if (velocity != nullptr) stream->buffer3d->SetVelocity(velocity->x, velocity->y, velocity->z, DS3D_IMMEDIATE);
    return 1;
}

int32_t AudioStreamPlay(AudioStream handle, int32_t flush, uint32_t flags) {
    if (!backend.lockReady) return 0;
    Guard guard;
    Stream* stream = FindStream(handle);
    if (stream == nullptr) return 0;
    DWORD playFlags = 0;
    if (stream->fromFile) {
        if (!stream->primed) {
            for (int i = 0; i < kRingSegments; ++i) WriteSegment(*stream);
            stream->primed = true;
        }
        playFlags = DSBPLAY_LOOPING;  // the ring goes round; the thread ends it
    } else {
        if (flush) stream->buffer->SetCurrentPosition(0);
        if (flags & AudioPlayLoop) playFlags = DSBPLAY_LOOPING;
    }
    if (FAILED(stream->buffer->Play(0, 0, playFlags))) return 0;
    stream->playing = true;
    return 1;
}

uint32_t AudioStreamSetSync(AudioStream handle, uint32_t type, uint64_t /*param*/, AudioSyncProc proc, void* user) {
    if (!backend.lockReady) return 0;
    Guard guard;
    return SetEndNotice(FindStream(handle), type, proc, user);
}

int32_t AudioStreamStop(AudioStream handle) {
    if (!backend.lockReady) return 0;
    Guard guard;
    Stream* stream = FindStream(handle);
    if (stream == nullptr) return 0;
    stream->buffer->Stop();
    stream->playing = false;  // a stop is not an end: no notification
    if (stream->autoFree) FreeStreamLocked(*stream);
    return 1;
}

void AudioStreamFree(AudioStream handle) {
    if (!backend.lockReady) return;
    Guard guard;
    Stream* stream = FindStream(handle);
    if (stream != nullptr) FreeStreamLocked(*stream);
}

int32_t AudioFree() {
    if (!backend.lockReady) return 0;
    {
        Guard guard;
        if (!backend.ready) return 0;
        InterlockedExchange(&backend.stopService, 1);
    }
    // The thread may be sending a notification; let it finish first.
    WaitForSingleObject(backend.service, INFINITE);
    CloseHandle(backend.service);
    backend.service = nullptr;
    Guard guard;
    for (Stream& stream : backend.streams)
        if (stream.handle != 0) FreeStreamLocked(stream);
    for (CachedImage& entry : backend.cache) {
        Release(entry.buffer);
        entry = CachedImage();
    }
    CloseDevice();
    backend.ready = false;
    return 1;
}

}  // extern "C"
