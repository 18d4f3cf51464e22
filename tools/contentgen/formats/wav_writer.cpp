/*
 * Builds a complete WAV file in memory: a 44-byte header with sizes derived from the sample count,
 * then the samples as 16-bit integers.
 */
#include "formats/wav_writer.h"

#include <cmath>

#include "formats/little_endian.h"

namespace {
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}
}  // namespace

std::vector<uint8_t> EncodeWav16(const std::vector<float>& samples, int channels, int sampleRate) {
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size excludes its own tag and size field, so 44 - 8 = 36 header bytes count.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, uint32_t(channels));
    PutU32(out, uint32_t(sampleRate));
    PutU32(out, uint32_t(sampleRate * channels * 2));
    PutU16(out, uint32_t(channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float s : samples) {
        float c = s > 1 ? 1 : (s < -1 ? -1 : s);
        // Scaling by 32767 keeps 1 within int16_t; -1 becomes -32767.
        int v = int(std::lround(c * 32767.0f));
        PutU16(out, uint32_t(uint16_t(int16_t(v))));
    }
    return out;
}
