// RIFF WAVE images in memory: the header checked chunk by chunk, the PCM
// samples found in place. Only plain PCM is taken (8 or 16 bits, one or two
// channels, a sensible rate); anything else, or any size that does not add
// up, is refused.
#pragma once

#include <cstddef>
#include <cstdint>

struct WaveImage {
    int channels = 0;       // 1 or 2
    int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little-endian)
    int sampleRate = 0;
    const uint8_t* samples = nullptr;  // inside the image, interleaved
    uint32_t sampleBytes = 0;          // a whole number of frames, never 0

    uint32_t FrameCount() const { return sampleBytes / uint32_t(channels * bitsPerSample / 8); }
};

constexpr int kWaveMinRate = 1000;
constexpr int kWaveMaxRate = 192000;

// True when `bytes` holds a WAVE image this back end can play.
bool ReadWaveImage(const void* bytes, size_t size, WaveImage* out);

// The image's frames as signed 16-bit mono, each the mean of its channels
// (sounds placed in space are mono); `out` holds FrameCount() samples.
void MixDownToMono16(const WaveImage& wave, int16_t* out);

// A quick fingerprint of an image from a sample of its bytes. The back ends
// recognise an image they already hold by address and size, and this tells
// apart a new image that a library loaded at the old one's address.
uint32_t WaveImageFingerprint(const void* bytes, uint64_t size);
