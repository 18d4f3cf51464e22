// RIFF WAVE files, 16-bit PCM: the one place the generator writes them.
#pragma once

#include <cstdint>
#include <vector>

// Samples in -1..1, interleaved when channels > 1; clipped on writing.
std::vector<uint8_t> EncodeWav16(const std::vector<float>& samples, int channels, int sampleRate);
