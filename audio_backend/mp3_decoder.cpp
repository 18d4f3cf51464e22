// The MP3 decoder over libmpg123. Output is fixed to signed 16-bit at the
// file's own rate and channel count, so OpenAL takes it as it comes. The
// first decoded samples are kept back at opening (that is the check that
// the file plays) and handed out by the first read.
#include "mp3_decoder.h"

#include <mpg123.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "mp3_frames.h"

namespace {

// Garbage in front of the first frame is searched this far, no further: a
// file of something else is refused quickly.
constexpr long kResyncLimit = 16384;
constexpr size_t kPrimeBytes = 4608;  // one frame of 16-bit stereo

bool InitLibrary() {
    static bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

// An ID3v2 tag in front of the music may hold pictures of any size: only
// its header is read, and the tag is stepped over in the file.
off_t LeadingTagBytes(int fd) {
    uint8_t header[kId3v2HeaderBytes];
    ssize_t got = pread(fd, header, sizeof header, 0);
    return got > 0 ? off_t(Id3v2TagSize(header, size_t(got))) : 0;
}

}  // namespace

struct Mp3Decoder {
    mpg123_handle* handle = nullptr;
    int fd = -1;
    off_t start = 0;  // where the decoder's stream begins in the file: after the leading tag
    int channels = 0;
    long rate = 0;
    uint8_t primed[kPrimeBytes];
    size_t primedBytes = 0, primedAt = 0;
};

namespace {

// The decoder reads the file through these, so that its stream starts
// after the leading tag.
ssize_t ReadFromStart(void* context, void* buffer, size_t bytes) {
    const Mp3Decoder* decoder = static_cast<const Mp3Decoder*>(context);
    for (;;) {
        ssize_t n = read(decoder->fd, buffer, bytes);
        if (n >= 0 || errno != EINTR) return n;
    }
}

off_t SeekFromStart(void* context, off_t offset, int whence) {
    const Mp3Decoder* decoder = static_cast<const Mp3Decoder*>(context);
    off_t at = lseek(decoder->fd, whence == SEEK_SET ? decoder->start + offset : offset, whence);
    return at < 0 ? at : at - decoder->start;
}

}  // namespace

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
        // Further tags are skipped by the decoder without being kept.
        mpg123_param(decoder->handle, MPG123_ADD_FLAGS, MPG123_SKIP_ID3V2, 0);
        decoder->start = LeadingTagBytes(fd);
        ok = lseek(fd, decoder->start, SEEK_SET) == decoder->start &&
             mpg123_replace_reader_handle(decoder->handle, ReadFromStart, SeekFromStart, nullptr) == MPG123_OK &&
             mpg123_open_handle(decoder->handle, decoder) == MPG123_OK;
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
