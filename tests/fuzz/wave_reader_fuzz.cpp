// The back end's WAVE reader over arbitrary bytes; every sample it accepts
// is read, so a wrong size shows up as an out-of-bounds read.
#include <cstddef>
#include <cstdint>

#include "wave_reader.h"

uint32_t sampleSum;  // keeps the reads

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaveImage wave;
    if (!ReadWaveImage(data, size, &wave)) return 0;
    for (uint32_t i = 0; i < wave.sampleBytes; ++i) sampleSum += wave.samples[i];
    if (wave.FrameCount() == 0) __builtin_trap();  // accepted images are never empty
    return 0;
}
