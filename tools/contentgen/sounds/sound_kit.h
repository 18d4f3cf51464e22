// Building blocks for synthesised sounds: deterministic noise, a state
// variable filter, envelopes and the finishing steps every sound shares
// (fades at both ends, peak normalisation).
#pragma once

#include <cstdint>
#include <vector>

constexpr int kSampleRate = 22050;

// White noise in -1..1, repeatable from its seed.
struct WhiteNoise {
    uint32_t state;
    explicit WhiteNoise(uint32_t seed) : state(seed * 747796405u + 2891336453u) {}
    float Next() {
        state = state * 1664525u + 1013904223u;
        return float(int32_t(state)) / 2147483648.0f;
    }
};

// Chamberlin state variable filter; the cutoff may move every sample.
struct StateVariableFilter {
    float low = 0, band = 0;
    // Returns the band-pass output; high() and low are there too.
    float Step(float input, float cutoffHz, float resonance);
    float high = 0;
};

// Raised-cosine fades over the first and last `seconds` of the sound.
void FadeEnds(std::vector<float>& samples, float fadeInSeconds, float fadeOutSeconds);
// Scales the sound so its loudest sample reaches `peak`.
void Normalise(std::vector<float>& samples, float peak);

std::vector<float> MetalClash(int variant);  // 0..5
std::vector<float> BladeSwing(int variant);  // 0..5
std::vector<float> BodyHit(int variant);     // 0..4: cut, cut, kick, heavy blow, head butt
std::vector<float> Footwork();
std::vector<float> BodyFall(int variant);    // 0..1
std::vector<float> Beheading();
std::vector<float> RainLoop();               // loops without a seam
std::vector<float> MenuClick(int variant);   // 0..4
std::vector<float> MenuChime(int variant);   // 0..5

// Every sound the generator makes, for the listening page: a name, the
// folder and file it is written to, and how to make it.
struct SoundEntry {
    const char* name;
    const char* folder;  // below the output folder
    int id;
    std::vector<float> (*make)(int variant);
    int variant;
};
extern const SoundEntry kSoundEntries[];
extern const int kSoundEntryCount;
