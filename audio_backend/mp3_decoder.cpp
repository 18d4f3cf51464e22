// The MP3 decoder over libmpg123. Output is fixed to signed 16-bit at the
// file's own rate and channel count, so OpenAL takes it as it comes. The
// first decoded samples are kept back at opening (that is the check that
// the file plays) and handed out by the first read.
#include "mp3_decoder.h"

#include <mpg123.h>
#include <unistd.h>

#include <cstring>
#include <new>

namespace {

// Garbage in front of the first frame is searched this far, no further: a
// file of something else is refused quickly.
constexpr long kResyncLimit = 16384;
constexpr size_t kPrimeBytes = 4608;  // one frame of 16-bit stereo

bool InitLibrary() {
    static bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

}  // namespace

struct Mp3Decoder {
    mpg123_handle* handle = nullptr;
    int fd = -1;
    int channels = 0;
    long rate = 0;
    uint8_t primed[kPrimeBytes];
    size_t primedBytes = 0, primedAt = 0;
};

Mp3Decoder* OpenMp3(int fd) {
    if (fd < 0) return nullptr;
    Mp3Decoder* decoder = InitLibrary() ? new (std::nothrow) Mp3Decoder : nullptr;
    if (decoder == nullptr) {
        close(fd);
        return nullptr;
    }
    decoder->fd = fd;
    int error = 0;
    decoder->handle = mpg123_new(nullptr, &error);
    bool ok = decoder->handle != nullptr;
    if (ok) {
        mpg123_param(decoder->handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        mpg123_param(decoder->handle, MPG123_RESYNC_LIMIT, kResyncLimit, 0);
        // Any standard rate, one or two channels, always 16-bit signed.
        mpg123_format_none(decoder->handle);
        const long* rates = nullptr;
        size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (size_t i = 0; i < rateCount; ++i)
            mpg123_format(decoder->handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        ok = mpg123_open_fd(decoder->handle, fd) == MPG123_OK;
    }
    int encoding = 0;
    ok = ok && mpg123_getformat(decoder->handle, &decoder->rate, &decoder->channels, &encoding) == MPG123_OK;
    ok = ok && encoding == MPG123_ENC_SIGNED_16 && (decoder->channels == 1 || decoder->channels == 2) &&
         decoder->rate > 0;
    if (ok) {
        // A new format announced on the first read is fine: it is the same
        // one we asked for.
        size_t done = 0;
        int result = mpg123_read(decoder->handle, decoder->primed, kPrimeBytes, &done);
        if (result == MPG123_NEW_FORMAT) result = mpg123_read(decoder->handle, decoder->primed, kPrimeBytes, &done);
        decoder->primedBytes = done;
        ok = done > 0 && (result == MPG123_OK || result == MPG123_DONE);
    }
    if (!ok) {
        CloseMp3(decoder);
        return nullptr;
    }
    return decoder;
}

void CloseMp3(Mp3Decoder* decoder) {
    if (decoder == nullptr) return;
    if (decoder->handle != nullptr) {
        mpg123_close(decoder->handle);
        mpg123_delete(decoder->handle);
    }
    if (decoder->fd >= 0) close(decoder->fd);
    delete decoder;
}

int Mp3Channels(const Mp3Decoder* decoder) { return decoder->channels; }
int Mp3SampleRate(const Mp3Decoder* decoder) { return int(decoder->rate); }

size_t ReadMp3(Mp3Decoder* decoder, uint8_t* out, size_t bytes) {
    size_t written = 0;
    if (decoder->primedAt < decoder->primedBytes) {
        size_t n = decoder->primedBytes - decoder->primedAt;
        if (n > bytes) n = bytes;
        std::memcpy(out, decoder->primed + decoder->primedAt, n);
        decoder->primedAt += n;
        written += n;
    }
    while (written < bytes) {
        size_t done = 0;
        int result = mpg123_read(decoder->handle, out + written, bytes - written, &done);
        written += done;
        if (result == MPG123_NEW_FORMAT) continue;  // same output format; keep going
        if (result != MPG123_OK) break;             // the end, or an error that ends it
        if (done == 0) break;
    }
    // Keep whole frames of samples.
    size_t frameBytes = size_t(decoder->channels) * 2;
    return written - written % frameBytes;
}
