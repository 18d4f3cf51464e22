// The MP3 decoder on Windows: the file's frames go through the Audio
// Compression Manager's MPEG Layer-3 codec, which every Windows (and Wine)
// carries, to signed 16-bit PCM at the file's own rate and channel count.
//
// The file is read a chunk at a time; what the codec does not take of a
// chunk is kept for the next conversion, and its output waits in a buffer
// until ReadMp3 asks for it. As on Linux, opening decodes the first samples
// (that is the check that the file plays).
#include "mp3_decoder.h"

#include <windows.h>
#include <mmsystem.h>  // the lean windows.h leaves the multimedia types out
#include <mmreg.h>
#include <msacm.h>
#include <io.h>

#include <cstdio>  // SEEK_SET
#include <cstring>
#include <new>

#include "mp3_frames.h"

namespace {

constexpr size_t kInputChunk = 4096;        // file bytes handed to the codec at a time
constexpr size_t kMinOutputBytes = 65536;   // room for what one chunk decodes to
constexpr size_t kResyncLimit = 16384;      // garbage searched before the first frame
constexpr size_t kSearchBytes = kResyncLimit + 2 * 1441 + kMp3HeaderBytes;  // and room to confirm it
constexpr WORD kCodecDelay = 1393;          // samples the Layer III codec holds back

}  // namespace

struct Mp3Decoder {
    int fd = -1;
    HACMSTREAM stream = nullptr;
    int channels = 0;
    int rate = 0;
    bool fileDone = false;   // the whole file has gone to the codec
    bool codecDone = false;  // and the codec has given back its last samples
    uint8_t input[kInputChunk];
    size_t inputBytes = 0;
    uint8_t* output = nullptr;
    size_t outputCapacity = 0;
    size_t outputBytes = 0, outputAt = 0;
};

namespace {

size_t ReadFully(int fd, uint8_t* out, size_t bytes) {
    size_t done = 0;
    while (done < bytes) {
        int n = _read(fd, out + done, unsigned(bytes - done));
        if (n <= 0) break;
        done += size_t(n);
    }
    return done;
}

// Finds the first frame (past any ID3v2 tag), leaves the file there and
// returns its header; false when there is none within the search limit.
bool SeekFirstFrame(int fd, Mp3FrameHeader* header) {
    uint8_t* window = new (std::nothrow) uint8_t[kSearchBytes];
    if (window == nullptr) return false;
    size_t got = ReadFully(fd, window, kSearchBytes);
    long start = long(Id3v2TagSize(window, got));
    if (start > 0) {
        if (_lseek(fd, start, SEEK_SET) != start) got = 0;
        else got = ReadFully(fd, window, kSearchBytes);
    }
    long frame = FindFirstMp3Frame(window, got, kResyncLimit, header);
    delete[] window;
    if (frame < 0) return false;
    return _lseek(fd, start + frame, SEEK_SET) == start + frame;
}

bool OpenCodec(Mp3Decoder* decoder, const Mp3FrameHeader& header) {
    MPEGLAYER3WAVEFORMAT mp3 = {};
    mp3.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    mp3.wfx.nChannels = WORD(header.channels);
    mp3.wfx.nSamplesPerSec = DWORD(header.sampleRate);
    mp3.wfx.nAvgBytesPerSec = DWORD(header.bitrate / 8);
    mp3.wfx.nBlockAlign = 1;
    mp3.wfx.wBitsPerSample = 0;
    mp3.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    mp3.wID = MPEGLAYER3_ID_MPEG;
    mp3.fdwFlags = MPEGLAYER3_FLAG_PADDING_ISO;
    mp3.nBlockSize = WORD(header.frameBytes);
    mp3.nFramesPerBlock = 1;
    mp3.nCodecDelay = kCodecDelay;

    WAVEFORMATEX pcm = {};
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    pcm.nChannels = WORD(header.channels);
    pcm.nSamplesPerSec = DWORD(header.sampleRate);
    pcm.wBitsPerSample = 16;
    pcm.nBlockAlign = WORD(2 * header.channels);
    pcm.nAvgBytesPerSec = pcm.nSamplesPerSec * pcm.nBlockAlign;

    if (acmStreamOpen(&decoder->stream, nullptr, &mp3.wfx, &pcm, nullptr, 0, 0, 0) != 0) {
        decoder->stream = nullptr;
        return false;
    }
    DWORD suggested = 0;
    if (acmStreamSize(decoder->stream, DWORD(kInputChunk), &suggested, ACM_STREAMSIZEF_SOURCE) != 0) suggested = 0;
    decoder->outputCapacity = suggested > kMinOutputBytes ? suggested : kMinOutputBytes;
    decoder->output = new (std::nothrow) uint8_t[decoder->outputCapacity];
    decoder->channels = header.channels;
    decoder->rate = header.sampleRate;
    return decoder->output != nullptr;
}

// One conversion: tops the input up from the file, hands it to the codec
// and keeps what it did not take. The output buffer must be empty.
void Convert(Mp3Decoder* decoder) {
    if (!decoder->fileDone) {
        size_t got = ReadFully(decoder->fd, decoder->input + decoder->inputBytes, kInputChunk - decoder->inputBytes);
        decoder->inputBytes += got;
        if (decoder->inputBytes < kInputChunk) decoder->fileDone = true;
    }
    ACMSTREAMHEADER pass = {};
    pass.cbStruct = sizeof pass;
    pass.pbSrc = decoder->input;
    pass.cbSrcLength = DWORD(decoder->inputBytes);
    pass.pbDst = decoder->output;
    pass.cbDstLength = DWORD(decoder->outputCapacity);
    decoder->outputBytes = decoder->outputAt = 0;
    if (acmStreamPrepareHeader(decoder->stream, &pass, 0) != 0) {
        decoder->codecDone = true;
        return;
    }
    DWORD flags = decoder->fileDone ? ACM_STREAMCONVERTF_END : ACM_STREAMCONVERTF_BLOCKALIGN;
    MMRESULT result = acmStreamConvert(decoder->stream, &pass, flags);
    size_t used = result == 0 ? pass.cbSrcLengthUsed : decoder->inputBytes;
    size_t produced = result == 0 ? pass.cbDstLengthUsed : 0;
    acmStreamUnprepareHeader(decoder->stream, &pass, 0);
    if (used > decoder->inputBytes) used = decoder->inputBytes;
    std::memmove(decoder->input, decoder->input + used, decoder->inputBytes - used);
    decoder->inputBytes -= used;
    decoder->outputBytes = produced - produced % size_t(2 * decoder->channels);
    // The end: nothing more to read and nothing more coming out (or the
    // codec refusing what it was given, which ends the stream too).
    if (result != 0 || (decoder->fileDone && produced == 0 && (used == 0 || decoder->inputBytes == 0)))
        decoder->codecDone = true;
}

// Converts until samples wait or the stream has ended; false at the end.
bool FillOutput(Mp3Decoder* decoder) {
    // A codec that takes nothing and gives nothing on a full chunk is stuck.
    int idle = 0;
    while (decoder->outputAt == decoder->outputBytes) {
        if (decoder->codecDone) return false;
        size_t before = decoder->inputBytes;
        bool wasFileDone = decoder->fileDone;
        Convert(decoder);
        if (decoder->outputBytes == 0 && decoder->inputBytes >= before && wasFileDone == decoder->fileDone) {
            if (++idle > 2) decoder->codecDone = true;
        } else {
            idle = 0;
        }
    }
    return true;
}

}  // namespace

Mp3Decoder* OpenMp3(int fd) {
    if (fd < 0) return nullptr;
    Mp3Decoder* decoder = new (std::nothrow) Mp3Decoder;
    if (decoder == nullptr) {
        _close(fd);
        return nullptr;
    }
    decoder->fd = fd;
    Mp3FrameHeader header;
    bool ok = SeekFirstFrame(fd, &header) && OpenCodec(decoder, header) && FillOutput(decoder);
    if (!ok) {
        CloseMp3(decoder);
        return nullptr;
    }
    return decoder;
}

void CloseMp3(Mp3Decoder* decoder) {
    if (decoder == nullptr) return;
    if (decoder->stream != nullptr) acmStreamClose(decoder->stream, 0);
    if (decoder->fd >= 0) _close(decoder->fd);
    delete[] decoder->output;
    delete decoder;
}

int Mp3Channels(const Mp3Decoder* decoder) { return decoder->channels; }
int Mp3SampleRate(const Mp3Decoder* decoder) { return decoder->rate; }

size_t ReadMp3(Mp3Decoder* decoder, uint8_t* out, size_t bytes) {
    size_t written = 0;
    size_t frameBytes = size_t(2 * decoder->channels);
    bytes -= bytes % frameBytes;
    while (written < bytes && FillOutput(decoder)) {
        size_t n = decoder->outputBytes - decoder->outputAt;
        if (n > bytes - written) n = bytes - written;
        std::memcpy(out + written, decoder->output + decoder->outputAt, n);
        decoder->outputAt += n;
        written += n;
    }
    return written;
}
