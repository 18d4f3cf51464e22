// Scuffler's audio back end on OpenAL Soft and libmpg123.
//
// Memory streams play RIFF WAVE images that the program keeps in its
// resources: each image is uploaded once to an OpenAL buffer and kept in a
// small cache, so starting an effect again costs a few OpenAL calls and no
// memory. File streams decode an MP3 file into a ring of four short
// buffers on the back end's thread, which also notices streams that have
// ended, frees the self-freeing ones and sends the end notifications.
//
// The OpenAL sources are made once, at start: a pool of kMaxStreams, each
// remembering the image it last played, so a sound started again on a
// source that played it before needs no new binding (binding allocates in
// OpenAL; starting an effect should not).
//
// Limits: at most kMaxStreams streams at once (creating more fails), and
// kCacheEntries distinct images held uploaded; the least recently used idle
// image makes room for a new one, unless an idle upload of the same sound
// from where it lay before can take it.
#include <AL/al.h>
#include <AL/alc.h>
#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>
#include <AL/efx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "audio/audio_backend_contract.h"
#include "mp3_decoder.h"
#include "stream_ends.h"
#include "stream_handles.h"
#include "wave_reader.h"
#include "zero_pages.h"

namespace {

constexpr int kMaxStreams = 128;
constexpr int kCacheEntries = 96;
constexpr int kSpareBindings = 4;  // sources bound to a sound when it is first uploaded
constexpr int kRingBuffers = 4;
constexpr size_t kRingBufferBytes = 16384;  // about 0.1 s of 44.1 kHz stereo
constexpr long kServicePeriodNs = 10 * 1000 * 1000;
constexpr float kSpeedOfSound = 343.3f;      // metres per second
constexpr float kFarAway = 1.0e6f;           // no maximum distance in practice

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------

// One uploaded WAVE image. The same resource is often played a hundred
// times a fight; it is recognised by address, size, the mono flag and a
// sample of its bytes (a library unloaded and another loaded at the same
// address must not replay the old sound).
struct CachedImage {
    const void* data = nullptr;
    uint64_t size = 0;
    bool mono = false;
    uint32_t hash = 0;
    ALuint buffer = 0;
    int users = 0;
    uint64_t lastUse = 0;
};

struct Stream : StreamBasics {
    ALuint source = 0;
    CachedImage* image = nullptr;
    // File streams only.
    ALuint ring[kRingBuffers] = {};
    ALenum format = 0;
    int rate = 0;
};

// A source of the pool and the buffer it holds while idle.
struct PooledSource {
    ALuint source = 0;
    ALuint boundBuffer = 0;
    bool inUse = false;
    uint64_t lastUse = 0;
};

struct Backend {
    std::mutex lock;
    PooledSource sources[kMaxStreams];
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool ready = false;
    Stream streams[kMaxStreams];
    uint32_t generation = 1;
    CachedImage cache[kCacheEntries];
    uint64_t useClock = 0;
    uint8_t decodeBuffer[kRingBufferBytes];
    float rolloff = 1.0f;
    // The listener waits for AudioApply3D.
    AudioVec3 listenerPosition = {0, 0, 0}, listenerVelocity = {0, 0, 0};
    AudioVec3 listenerFront = {0, 0, 1}, listenerTop = {0, 1, 0};
    pthread_t service;
    bool serviceRunning = false;
    std::atomic<bool> stopService{false};
};

Backend backend;

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

// Left-handed in, OpenAL's right-handed out.
void ToOpenAl(const AudioVec3& v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

bool IsZero(const AudioVec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

Stream* FindStream(AudioStream handle) { return FindStreamByHandle(backend.streams, handle); }

Stream* NewStream() { return TakeFreeStream(backend.streams, &backend.generation); }

// How many idle sources hold `buffer`.
int IdleHolders(ALuint buffer) {
    int count = 0;
    for (const PooledSource& pooled : backend.sources)
        if (!pooled.inUse && pooled.boundBuffer == buffer) ++count;
    return count;
}

// A free source: one already holding `buffer` if any; else one holding
// nothing; else one whose sound has another idle source; else the one idle
// the longest. So each sound keeps as many sources as it plays at once,
// and rebinding stops. Null when every source is playing.
PooledSource* TakeSource(ALuint buffer) {
    PooledSource* holding = nullptr;
    PooledSource* empty = nullptr;
    for (PooledSource& pooled : backend.sources) {
        if (pooled.inUse || pooled.source == 0) continue;
        if (buffer != 0 && pooled.boundBuffer == buffer) {
            holding = &pooled;
            break;
        }
        if (empty == nullptr && pooled.boundBuffer == 0) empty = &pooled;
    }
    PooledSource* chosen = holding != nullptr ? holding : empty;
    if (chosen == nullptr) {
        PooledSource* spare = nullptr;
        PooledSource* oldest = nullptr;
        for (PooledSource& pooled : backend.sources) {
            if (pooled.inUse || pooled.source == 0) continue;
            if (oldest == nullptr || pooled.lastUse < oldest->lastUse) oldest = &pooled;
            if (spare == nullptr && IdleHolders(pooled.boundBuffer) > 1) spare = &pooled;
        }
        chosen = spare != nullptr ? spare : oldest;
    }
    if (chosen != nullptr) {
        chosen->inUse = true;
        chosen->lastUse = ++backend.useClock;
    }
    return chosen;
}

PooledSource* PoolEntryOf(ALuint source) {
    for (PooledSource& pooled : backend.sources)
        if (pooled.source == source) return &pooled;
    return nullptr;
}

// Back to the pool, stopped. A file stream's queue is emptied; a memory
// stream's buffer stays bound for the next playback of the same sound.
void ReturnSource(ALuint source, bool unbind) {
    PooledSource* pooled = PoolEntryOf(source);
    if (pooled == nullptr) return;
    alSourceStop(source);
    if (unbind) {
        alSourcei(source, AL_BUFFER, 0);
        pooled->boundBuffer = 0;
    }
    pooled->inUse = false;
}

// A newly uploaded sound is bound to a few idle sources at once, while its
// upload allocates anyway: an effect often plays over itself in a fight,
// and a later binding would allocate on a later start.
void BindSpareSources(ALuint buffer) {
    int bound = 0;
    for (PooledSource& pooled : backend.sources) {
        if (bound == kSpareBindings) break;
        if (pooled.inUse || pooled.source == 0 || pooled.boundBuffer != 0) continue;
        alSourcei(pooled.source, AL_BUFFER, ALint(buffer));
        pooled.boundBuffer = buffer;
        ++bound;
    }
}

// An image's buffer is about to be replaced: no source may hold it.
void UnbindEverywhere(ALuint buffer) {
    for (PooledSource& pooled : backend.sources) {
        if (pooled.boundBuffer != buffer || pooled.inUse) continue;
        alSourcei(pooled.source, AL_BUFFER, 0);
        pooled.boundBuffer = 0;
    }
}

ALenum FormatOf(int channels, int bits) {
    if (channels == 1) return bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// Uploads a WAVE image, mixed down to one channel when asked (OpenAL places
// only mono sounds in space).
bool Upload(ALuint buffer, const WaveImage& wave, bool mono) {
    alGetError();
    if (!mono || wave.channels == 1) {
        alBufferData(buffer, FormatOf(wave.channels, wave.bitsPerSample), wave.samples, ALsizei(wave.sampleBytes),
                     wave.sampleRate);
        return alGetError() == AL_NO_ERROR;
    }
    uint32_t frames = wave.FrameCount();
    int16_t* mixed = new (std::nothrow) int16_t[frames];
    if (mixed == nullptr) return false;
    MixDownToMono16(wave, mixed);
    alBufferData(buffer, AL_FORMAT_MONO16, mixed, ALsizei(frames * 2), wave.sampleRate);
    delete[] mixed;
    return alGetError() == AL_NO_ERROR;
}

void ReleaseImage(CachedImage* image) {
    if (image != nullptr && image->users > 0) --image->users;
}

CachedImage* AcquireImage(const void* data, uint64_t size, bool mono) {
    WaveImage wave;
    if (!ReadWaveImage(data, size, &wave)) return nullptr;
    uint32_t hash = WaveImageFingerprint(data, size);
    CachedImage* reuse = nullptr;
    // An idle upload that looks like this very sound where it lay before:
    // an arena's pack is loaded again for every bout, elsewhere in memory,
    // and its ambient loop would otherwise be uploaded once more each
    // time, half a megabyte that no one asks for again. The new bytes go
    // into its buffer instead.
    CachedImage* movedCopy = nullptr;
    for (CachedImage& entry : backend.cache) {
        if (entry.buffer != 0 && entry.data == data && entry.size == size && entry.mono == mono &&
            entry.hash == hash) {
            ++entry.users;
            entry.lastUse = ++backend.useClock;
            return &entry;
        }
        if (entry.users == 0 && entry.buffer != 0 && entry.size == size && entry.mono == mono && entry.hash == hash)
            movedCopy = &entry;
        if (entry.users == 0 && (reuse == nullptr || entry.buffer == 0 ||
                                 (reuse->buffer != 0 && entry.lastUse < reuse->lastUse)))
            reuse = &entry;
    }
    if (movedCopy != nullptr) reuse = movedCopy;
    if (reuse == nullptr) return nullptr;  // every entry is playing
    if (reuse->buffer == 0) {
        alGetError();
        alGenBuffers(1, &reuse->buffer);
        if (alGetError() != AL_NO_ERROR) {
            reuse->buffer = 0;
            return nullptr;
        }
    }
    reuse->data = nullptr;  // until the upload succeeds
    UnbindEverywhere(reuse->buffer);
    if (!Upload(reuse->buffer, wave, mono)) return nullptr;
    reuse->data = data;
    reuse->size = size;
    reuse->mono = mono;
    reuse->hash = hash;
    reuse->users = 1;
    reuse->lastUse = ++backend.useClock;
    BindSpareSources(reuse->buffer);
    return reuse;
}

void PlaceSource(Stream& stream, const AudioVec3& position) {
    float p[3];
    ToOpenAl(position, p);
    alSourcefv(stream.source, AL_POSITION, p);
}

// Sets the source's spatial behaviour: a positioned sound is placed in the
// world and fades with distance; any other plays beside the listener.
void SetUpSource(Stream& stream) {
    alSourcei(stream.source, AL_LOOPING, AL_FALSE);
    alSourcef(stream.source, AL_GAIN, 1.0f);
    alSourcef(stream.source, AL_PITCH, 1.0f);
    float zero[3] = {0, 0, 0};
    alSourcefv(stream.source, AL_POSITION, zero);
    alSourcefv(stream.source, AL_VELOCITY, zero);
    if (stream.positioned) {
        alSourcei(stream.source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcef(stream.source, AL_REFERENCE_DISTANCE, 1.0f);
        alSourcef(stream.source, AL_MAX_DISTANCE, kFarAway);
        alSourcef(stream.source, AL_ROLLOFF_FACTOR, backend.rolloff);
    } else {
        alSourcei(stream.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(stream.source, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

// Decodes into one ring buffer and queues it; false at the end of the file.
bool QueueDecoded(Stream& stream, ALuint buffer) {
    if (stream.decoderDone) return false;
    size_t bytes = ReadMp3(stream.decoder, backend.decodeBuffer, kRingBufferBytes);
    if (bytes == 0) {
        stream.decoderDone = true;
        return false;
    }
    alBufferData(buffer, stream.format, backend.decodeBuffer, ALsizei(bytes), stream.rate);
    alSourceQueueBuffers(stream.source, 1, &buffer);
    return true;
}

void FreeStreamLocked(Stream& stream) {
    if (stream.source != 0) ReturnSource(stream.source, stream.fromFile);
    if (stream.fromFile) {
        alDeleteBuffers(kRingBuffers, stream.ring);
        CloseMp3(stream.decoder);
    }
    ReleaseImage(stream.image);
    stream = Stream();
}

bool SourceStopped(const Stream& stream) {
    ALint state = AL_STOPPED;
    alGetSourcei(stream.source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
}

// Keeps a file stream's ring full. A source that ran dry before the end of
// its file (the thread was late) is started again.
void FeedFileStream(Stream& stream) {
    ALint processed = 0;
    alGetSourcei(stream.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(stream.source, 1, &buffer);
        if (!QueueDecoded(stream, buffer)) break;
    }
    ALint queued = 0;
    alGetSourcei(stream.source, AL_BUFFERS_QUEUED, &queued);
    if (SourceStopped(stream) && queued > 0 && !stream.decoderDone) alSourcePlay(stream.source);
}

// Keeps a file stream fed; true once the stream has played to its end (a
// file stream's, the last of its file).
bool PlayedToItsEnd(Stream& stream) {
    if (stream.fromFile) FeedFileStream(stream);
    return SourceStopped(stream) && (!stream.fromFile || stream.decoderDone);
}

// One pass of the back end's thread.
void ServiceStreams() {
    EndNotices<kMaxStreams> pending;
    {
        std::lock_guard<std::mutex> guard(backend.lock);
        if (!backend.ready) return;
        CollectEndedStreams(backend.streams, &pending, PlayedToItsEnd, FreeStreamLocked);
    }
    SendEndNotices(pending);
}

void* ServiceLoop(void*) {
    timespec period = {0, kServicePeriodNs};
    while (!backend.stopService.load()) {
        ServiceStreams();
        nanosleep(&period, nullptr);
    }
    return nullptr;
}

AudioStream CreateMemoryStream(const void* data, uint64_t length, uint32_t flags) {
    bool mono = (flags & (AudioStreamMono | AudioStream3D)) != 0;
    CachedImage* image = AcquireImage(data, length, mono);
    if (image == nullptr) return 0;
    Stream* stream = NewStream();
    if (stream == nullptr) {
        ReleaseImage(image);
        return 0;
    }
    PooledSource* pooled = TakeSource(image->buffer);
    if (pooled == nullptr) {
        ReleaseImage(image);
        *stream = Stream();
        return 0;
    }
    stream->source = pooled->source;
    stream->image = image;
    stream->autoFree = (flags & AudioStreamAutoFree) != 0;
    stream->positioned = (flags & AudioStream3D) != 0;
    SetUpSource(*stream);
    if (pooled->boundBuffer != image->buffer) {
        alSourcei(stream->source, AL_BUFFER, ALint(image->buffer));
        pooled->boundBuffer = image->buffer;
    }
    return stream->handle;
}

AudioStream CreateFileStream(const char* path, uint32_t flags) {
    // Opened without waiting (a FIFO in the music folder would block the
    // caller's thread) and taken only when it is a plain file.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
        close(fd);
        return 0;
    }
    Stream* stream = TakeFileStream(backend.streams, &backend.generation, fd, flags);
    if (stream == nullptr) return 0;
    stream->format = Mp3Channels(stream->decoder) == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    stream->rate = Mp3SampleRate(stream->decoder);
    PooledSource* pooled = TakeSource(0);
    if (pooled == nullptr) {
        FreeStreamLocked(*stream);
        return 0;
    }
    stream->source = pooled->source;
    alSourcei(stream->source, AL_BUFFER, 0);
    pooled->boundBuffer = 0;
    alGetError();
    alGenBuffers(kRingBuffers, stream->ring);
    if (alGetError() != AL_NO_ERROR) {
        FreeStreamLocked(*stream);
        return 0;
    }
    SetUpSource(*stream);
    return stream->handle;
}

// OpenAL Soft reaches the sound card through ALSA, whose library prints
// its own complaints (eight lines when there is no card at all) to
// standard error, ahead of the program's own messages. The game already
// says when it runs silently, so ALSA's messages are dropped, through the
// one switch the library offers. It is looked up, not linked: OpenAL Soft
// itself loads ALSA only when it is there. ALSOFT_LOGLEVEL=3 in the
// environment still shows OpenAL Soft's own account.
void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void QuietSoundLibraries() {
    // OpenAL Soft's own log (its errors by default) likewise, unless the
    // user asks for it; it reads the level when the first device opens.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return;
    typedef void (*ErrorHandler)(const char*, int, const char*, int, const char*, ...);
    typedef int (*SetErrorHandler)(ErrorHandler);
    auto setHandler = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr) setHandler(DropAlsaMessage);
    // The library stays loaded, so the handler holds for OpenAL Soft's use.
}

// The voices' mixing state that the new context cleared (see zero_pages.h)
// goes back to the system; a voice's pages come back as it first sounds.
// Nothing writes there meanwhile: the mixer touches only the voices of
// sources that play, and no source exists yet (this runs under the
// back end's lock, before the pool is made). Pausing the device around it
// would not do: OpenAL Soft's wave writer, which the tests record
// through, writes nothing after a pause and resume.
void ReleaseUnusedVoicePages(const MemoryRegionList& beforeContext, const MemoryRegionList& afterContext) {
    constexpr size_t kVoiceStateAtLeast = 1 << 20;  // smaller mappings are the heap's, not the voices'
    ReleaseZeroPagesOfNewRegions(beforeContext, afterContext, kVoiceStateAtLeast);
}

}  // namespace

// ---------------------------------------------------------------------------
// Exports
// ---------------------------------------------------------------------------

AUDIO_EXPORT int32_t AudioInit(int32_t device, uint32_t /*frequency*/, uint32_t /*flags*/, void* /*window*/) {
    std::lock_guard<std::mutex> guard(backend.lock);
    if (backend.ready || device < -1) return 0;
    // Device -1 and 1 are the default output; there is no device list yet.
    QuietSoundLibraries();
    backend.device = alcOpenDevice(nullptr);
    if (backend.device == nullptr) return 0;
    // No effect sends: nothing here uses environmental effects, and each
    // send adds its mixing state to every voice the context sets up (some
    // OpenAL Soft versions set up hundreds whatever the program asks for).
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    static MemoryRegionList beforeContext, afterContext;
    ListAnonymousRegions(beforeContext);
    backend.context = alcCreateContext(backend.device, attributes);
    ListAnonymousRegions(afterContext);
    if (backend.context == nullptr || alcMakeContextCurrent(backend.context) == ALC_FALSE) {
        if (backend.context != nullptr) alcDestroyContext(backend.context);
        alcCloseDevice(backend.device);
        backend.context = nullptr;
        backend.device = nullptr;
        return 0;
    }
    ReleaseUnusedVoicePages(beforeContext, afterContext);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    backend.rolloff = 1.0f;
    // As many sources as the device gives, up to one per stream.
    for (PooledSource& pooled : backend.sources) {
        pooled = PooledSource();
        alGetError();
        alGenSources(1, &pooled.source);
        if (alGetError() != AL_NO_ERROR) {
            pooled.source = 0;
            break;
        }
    }
    backend.stopService = false;
    if (pthread_create(&backend.service, nullptr, ServiceLoop, nullptr) != 0) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(backend.context);
        alcCloseDevice(backend.device);
        backend.context = nullptr;
        backend.device = nullptr;
        return 0;
    }
    backend.serviceRunning = true;
    backend.ready = true;
    return 1;
}

AUDIO_EXPORT int32_t AudioStart() {
    std::lock_guard<std::mutex> guard(backend.lock);
    if (!backend.ready) return 0;
    alcProcessContext(backend.context);
    return 1;
}

AUDIO_EXPORT int32_t AudioSet3DFactors(float distance, float rolloff, float doppler) {
    std::lock_guard<std::mutex> guard(backend.lock);
    if (!backend.ready) return 0;
    if (distance > 0) alSpeedOfSound(kSpeedOfSound / distance);  // world units per second
    if (rolloff >= 0) backend.rolloff = rolloff;
    if (doppler >= 0) alDopplerFactor(doppler);
    return 1;
}

AUDIO_EXPORT int32_t AudioSetListener(const AudioVec3* position, const AudioVec3* velocity, const AudioVec3* front,
                                      const AudioVec3* top) {
    std::lock_guard<std::mutex> guard(backend.lock);
    if (!backend.ready) return 0;
    if (position != nullptr) backend.listenerPosition = *position;
    if (velocity != nullptr) backend.listenerVelocity = *velocity;
    // A zero direction has no meaning; the last good one stays.
    if (front != nullptr && top != nullptr && !IsZero(*front) && !IsZero(*top)) {
        backend.listenerFront = *front;
        backend.listenerTop = *top;
    }
    return 1;
}

AUDIO_EXPORT void AudioApply3D() {
    std::lock_guard<std::mutex> guard(backend.lock);
    if (!backend.ready) return;
    float position[3], velocity[3], orientation[6];
    ToOpenAl(backend.listenerPosition, position);
    ToOpenAl(backend.listenerVelocity, velocity);
    ToOpenAl(backend.listenerFront, orientation);
    ToOpenAl(backend.listenerTop, orientation + 3);
    // One update for the mixer, not three.
    alDeferUpdatesSOFT();
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_VELOCITY, velocity);
    alListenerfv(AL_ORIENTATION, orientation);
    alProcessUpdatesSOFT();
}

AUDIO_EXPORT AudioStream AudioStreamCreate(int32_t fromMemory, const void* source, uint64_t offset, uint64_t length,
                                           uint32_t flags) {
    if (source == nullptr) return 0;
    std::lock_guard<std::mutex> guard(backend.lock);
    if (!backend.ready) return 0;
    if (fromMemory) return CreateMemoryStream(static_cast<const uint8_t*>(source) + offset, length, flags);
    if (offset != 0 || length != 0) return 0;  // a file plays whole
    return CreateFileStream(static_cast<const char*>(source), flags);
}

AUDIO_EXPORT int32_t AudioStreamSetPosition(AudioStream handle, const AudioVec3* position,
                                            const AudioVec3* /*orientation*/, const AudioVec3* velocity) {
    std::lock_guard<std::mutex> guard(backend.lock);
    Stream* stream = FindStream(handle);
    if (stream == nullptr || !stream->positioned) return 0;
    // Takes effect at once: an effect starts where it belongs.
    if (position != nullptr) PlaceSource(*stream, *position);
    if (velocity != nullptr) {
        float v[3];
        ToOpenAl(*velocity, v);
        alSourcefv(stream->source, AL_VELOCITY, v);
    }
    return 1;
}

AUDIO_EXPORT int32_t AudioStreamPlay(AudioStream handle, int32_t flush, uint32_t flags) {
    std::lock_guard<std::mutex> guard(backend.lock);
    Stream* stream = FindStream(handle);
    if (stream == nullptr) return 0;
    if (stream->fromFile) {
        if (!stream->primed) {
            for (ALuint buffer : stream->ring)
                if (!QueueDecoded(*stream, buffer)) break;
            stream->primed = true;
        }
    } else {
        alSourcei(stream->source, AL_LOOPING, (flags & AudioPlayLoop) ? AL_TRUE : AL_FALSE);
        if (flush) alSourceRewind(stream->source);
    }
    alSourcePlay(stream->source);
    stream->playing = true;
    return 1;
}

AUDIO_EXPORT uint32_t AudioStreamSetSync(AudioStream handle, uint32_t type, uint64_t /*param*/, AudioSyncProc proc,
                                         void* user) {
    std::lock_guard<std::mutex> guard(backend.lock);
    return SetEndNotice(FindStream(handle), type, proc, user);
}

AUDIO_EXPORT int32_t AudioStreamStop(AudioStream handle) {
    std::lock_guard<std::mutex> guard(backend.lock);
    Stream* stream = FindStream(handle);
    if (stream == nullptr) return 0;
    alSourceStop(stream->source);
    stream->playing = false;  // a stop is not an end: no notification
    if (stream->autoFree) FreeStreamLocked(*stream);
    return 1;
}

AUDIO_EXPORT void AudioStreamFree(AudioStream handle) {
    std::lock_guard<std::mutex> guard(backend.lock);
    Stream* stream = FindStream(handle);
    if (stream != nullptr) FreeStreamLocked(*stream);
}

AUDIO_EXPORT int32_t AudioFree() {
    {
        std::lock_guard<std::mutex> guard(backend.lock);
        if (!backend.ready) return 0;
        backend.stopService = true;
    }
    // The thread may be sending a notification; let it finish first.
    if (backend.serviceRunning) pthread_join(backend.service, nullptr);
    backend.serviceRunning = false;
    std::lock_guard<std::mutex> guard(backend.lock);
    for (Stream& stream : backend.streams)
        if (stream.handle != 0) FreeStreamLocked(stream);
    for (PooledSource& pooled : backend.sources) {
        if (pooled.source != 0) alDeleteSources(1, &pooled.source);
        pooled = PooledSource();
    }
    for (CachedImage& entry : backend.cache) {
        if (entry.buffer != 0) alDeleteBuffers(1, &entry.buffer);
        entry = CachedImage();
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(backend.context);
    alcCloseDevice(backend.device);
    backend.context = nullptr;
    backend.device = nullptr;
    backend.ready = false;
    return 1;
}
