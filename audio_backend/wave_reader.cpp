// The WAVE reader. A RIFF file is a 12-byte header ("RIFF", the size of
// what follows, "WAVE") and then chunks, each an id, a size and that many
// bytes padded to an even length. We need "fmt " before "data" and skip
// every other chunk (lists, cue points, facts).
#include "wave_reader.h"

#include <cstring>

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint32_t kFmtMinSize = 16;

uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

bool IsId(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// The format chunk must describe plain PCM whose numbers agree.
bool ReadFormat(const uint8_t* chunk, uint32_t size, WaveImage* out) {
    if (size < kFmtMinSize) return false;
    uint16_t format = Read16(chunk);
    uint16_t channels = Read16(chunk + 2);
    uint32_t rate = Read32(chunk + 4);
    uint32_t byteRate = Read32(chunk + 8);
    uint16_t blockAlign = Read16(chunk + 12);
    uint16_t bits = Read16(chunk + 14);
    if (format != kFormatPcm) return false;
    if (channels != 1 && channels != 2) return false;
    if (bits != 8 && bits != 16) return false;
    if (rate < uint32_t(kWaveMinRate) || rate > uint32_t(kWaveMaxRate)) return false;
    if (blockAlign != channels * bits / 8) return false;
    if (byteRate != rate * blockAlign) return false;
    out->channels = channels;
    out->bitsPerSample = bits;
    out->sampleRate = int(rate);
    return true;
}

}  // namespace

bool ReadWaveImage(const void* bytes, size_t size, WaveImage* out) {
    if (bytes == nullptr || out == nullptr || size < 12) return false;
    const uint8_t* image = static_cast<const uint8_t*>(bytes);
    if (!IsId(image, "RIFF") || !IsId(image + 8, "WAVE")) return false;
    uint64_t riffEnd = uint64_t(Read32(image + 4)) + 8;
    if (riffEnd > size || riffEnd < 12) return false;  // truncated, or a size that is no size

    WaveImage found;
    bool haveFormat = false;
    uint64_t at = 12;
    while (at + 8 <= riffEnd) {
        const uint8_t* chunk = image + at;
        uint32_t chunkSize = Read32(chunk + 4);
        uint64_t bodyEnd = at + 8 + chunkSize;
        if (bodyEnd > riffEnd) return false;  // a chunk running past its file
        if (IsId(chunk, "fmt ")) {
            if (haveFormat || !ReadFormat(chunk + 8, chunkSize, &found)) return false;
            haveFormat = true;
        } else if (IsId(chunk, "data")) {
            if (!haveFormat || chunkSize == 0) return false;
            uint32_t frameBytes = uint32_t(found.channels * found.bitsPerSample / 8);
            if (chunkSize % frameBytes != 0) return false;
            found.samples = chunk + 8;
            found.sampleBytes = chunkSize;
            *out = found;
            return true;
        }
        at = bodyEnd + (chunkSize & 1);
    }
    return false;  // no data chunk
}

void MixDownToMono16(const WaveImage& wave, int16_t* out) {
    uint32_t frames = wave.FrameCount();
    for (uint32_t i = 0; i < frames; ++i) {
        int sum = 0;
        for (int channel = 0; channel < wave.channels; ++channel) {
            uint32_t at = i * uint32_t(wave.channels) + uint32_t(channel);
            if (wave.bitsPerSample == 8) {
                sum += (int(wave.samples[at]) - 128) << 8;
            } else {
                const uint8_t* p = wave.samples + 2 * at;
                sum += int16_t(p[0] | p[1] << 8);
            }
        }
        out[i] = int16_t(sum / wave.channels);
    }
}

uint32_t WaveImageFingerprint(const void* bytes, uint64_t size) {
    constexpr uint64_t kSamples = 64;
    const uint8_t* image = static_cast<const uint8_t*>(bytes);
    uint32_t hash = 2166136261u;
    uint64_t step = size / kSamples + 1;
    for (uint64_t i = 0; i < size; i += step) hash = (hash ^ image[i]) * 16777619u;
    return hash;
}
