// The weapon pack's sounds: six clashes (ids 200..205, the pack's clash
// group) and six swings (206..211, its swing group), 16-bit mono.
#include <cstdio>
#include <string>

#include "formats/bmp_writer.h"
#include "formats/wav_writer.h"
#include "generators.h"
#include "sounds/sound_kit.h"

namespace {
constexpr int kFirstClashId = 200;
constexpr int kFirstSwingId = 206;
constexpr int kVariants = 6;

bool WriteSound(const std::string& folder, int id, const std::vector<float>& samples) {
    std::string path = folder + "/wave_" + std::to_string(id) + ".wav";
    if (WriteFileBytes(path, EncodeWav16(samples, 1, kSampleRate))) return true;
    std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
    return false;
}
}  // namespace

bool GenerateSounds(const std::string& outDir) {
    std::string folder = outDir + "/packs/Armory1";
    if (!MakeFolders(folder)) return false;
    for (int i = 0; i < kVariants; ++i) {
        if (!WriteSound(folder, kFirstClashId + i, MetalClash(i))) return false;
        if (!WriteSound(folder, kFirstSwingId + i, BladeSwing(i))) return false;
    }
    return true;
}
