// Every sound the generator makes, 16-bit mono: the program's effects
// (WAVE 200..220, the slot order of the sound system) and the weapon
// pack's six clashes (200..205, its clash group) and six swings (206..211,
// its swing group).
#include <cstdio>
#include <string>

#include "formats/bmp_writer.h"
#include "formats/wav_writer.h"
#include "generators.h"
#include "sounds/sound_kit.h"

namespace {

// The table's make pointer takes an int, but these three sounds have no variants, so each wrapper
// drops the argument.
std::vector<float> MakeFootwork(int) { return Footwork(); }
std::vector<float> MakeBeheading(int) { return Beheading(); }
std::vector<float> MakeRain(int) { return RainLoop(); }

}  // namespace

// Folder and id together name the output file, so that pair must stay unique: ids 200 to 211 occur
// under both folders without colliding. The last number is passed to the function beside it and
// must lie in that function's range. The listening page walks this table too, in the same order.
const SoundEntry kSoundEntries[] = {
    {"blade cut", "program", 200, BodyHit, 0},
    {"blade cut 2", "program", 201, BodyHit, 1},
    {"kick", "program", 202, BodyHit, 2},
    {"heavy blow", "program", 203, BodyHit, 3},
    {"head butt", "program", 204, BodyHit, 4},
    {"rain (loop)", "program", 205, MakeRain, 0},
    {"footwork", "program", 206, MakeFootwork, 0},
    {"body fall", "program", 207, BodyFall, 0},
    {"body fall 2", "program", 208, BodyFall, 1},
    {"menu chime 1", "program", 209, MenuChime, 0},
    {"menu chime 2", "program", 210, MenuChime, 1},
    {"menu chime 3", "program", 211, MenuChime, 2},
    {"menu chime 4", "program", 212, MenuChime, 3},
    {"menu chime 5", "program", 213, MenuChime, 4},
    {"menu chime 6", "program", 214, MenuChime, 5},
    {"menu click 1", "program", 215, MenuClick, 0},
    {"menu click 2", "program", 216, MenuClick, 1},
    {"menu click 3", "program", 217, MenuClick, 2},
    {"menu click 4", "program", 218, MenuClick, 3},
    {"menu click 5", "program", 219, MenuClick, 4},
    {"beheading", "program", 220, MakeBeheading, 0},
    {"clash 1", "packs/Armory1", 200, MetalClash, 0},
    {"clash 2", "packs/Armory1", 201, MetalClash, 1},
    {"clash 3", "packs/Armory1", 202, MetalClash, 2},
    {"clash 4", "packs/Armory1", 203, MetalClash, 3},
    {"clash 5", "packs/Armory1", 204, MetalClash, 4},
    {"clash 6", "packs/Armory1", 205, MetalClash, 5},
    {"swing 1", "packs/Armory1", 206, BladeSwing, 0},
    {"swing 2", "packs/Armory1", 207, BladeSwing, 1},
    {"swing 3", "packs/Armory1", 208, BladeSwing, 2},
    {"swing 4", "packs/Armory1", 209, BladeSwing, 3},
    {"swing 5", "packs/Armory1", 210, BladeSwing, 4},
    {"swing 6", "packs/Armory1", 211, BladeSwing, 5},
};
// Other files see the array without its length, so the count is worked out here, beside the
// initialiser: 33 rows.
const int kSoundEntryCount = sizeof kSoundEntries / sizeof kSoundEntries[0];

// Makes, encodes and writes one sound at a time and stops at the first failure, leaving the files
// already written in place.
bool GenerateSounds(const std::string& outDir) {
    for (const SoundEntry& entry : kSoundEntries) {
        std::string folder = outDir + "/" + entry.folder;
        // Runs for every row, so it has to succeed again for a folder that an earlier row made.
        if (!MakeFolders(folder)) return false;
        // Clash 1 becomes packs/Armory1/wave_200.wav below outDir.
        std::string path = folder + "/wave_" + std::to_string(entry.id) + ".wav";
        if (!WriteFileBytes(path, EncodeWav16(entry.make(entry.variant), 1, kSampleRate))) {
            std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}
