// MP3 files decoded a piece at a time with libmpg123: the decoder reads the
// file as it goes, so memory does not grow with the file's length.
#pragma once

#include <cstddef>
#include <cstdint>

struct Mp3Decoder;

// Takes ownership of the open file descriptor (closed on failure too). The
// stream is refused unless its first frames decode: a file that is not an
// MP3, or a broken one, fails here rather than playing silence.
Mp3Decoder* OpenMp3(int fd);
void CloseMp3(Mp3Decoder* decoder);

int Mp3Channels(const Mp3Decoder* decoder);    // 1 or 2
int Mp3SampleRate(const Mp3Decoder* decoder);

// Fills `out` with up to `bytes` of signed 16-bit interleaved samples and
// returns how many bytes it wrote; 0 at the end of the stream or on an
// error that ends it.
size_t ReadMp3(Mp3Decoder* decoder, uint8_t* out, size_t bytes);
