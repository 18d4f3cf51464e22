// Rain, and the menu's clicks and chimes.
//
// The rain is a bed of filtered noise with drops ticking on stone, made a
// little longer than its loop and folded back on itself with an
// equal-power crossfade, so the loop point cannot be heard.
#include <cmath>

#include "sounds/sound_kit.h"

namespace {

constexpr float kPi = 3.14159265f;

constexpr float kRainSeconds = 6.0f;
constexpr float kRainFoldSeconds = 0.5f;
constexpr int kDropsPerSecond = 38;

// Pentatonic steps above the chime's root, so any two chimes agree.
const float kChimeNotes[6][2] = {
    {0, 7}, {2, 9}, {4, 12}, {7, 12}, {0, 4}, {5, 9},
};
constexpr float kChimeRootHz = 880.0f;
// Partials of a small bell: ratio and relative level.
const float kBellPartials[4][2] = {{1.0f, 1.0f}, {2.0f, 0.35f}, {2.76f, 0.2f}, {5.4f, 0.08f}};

float Semitones(float steps) { return std::pow(2.0f, steps / 12.0f); }

void AddBellNote(std::vector<float>& out, size_t start, float hz, float level, float decay) {
    for (const auto& partial : kBellPartials) {
        float f = hz * partial[0];
        if (f > kSampleRate * 0.45f) continue;
        float partialDecay = decay / partial[0];
        for (size_t i = start; i < out.size(); ++i) {
            float t = float(i - start) / kSampleRate;
            float attack = std::fmin(1.0f, t / 0.003f);
            out[i] += level * partial[1] * attack * std::exp(-t / partialDecay) * std::sin(2 * kPi * f * t);
        }
    }
}

}  // namespace

std::vector<float> RainLoop() {
    size_t loop = size_t(kRainSeconds * kSampleRate);
    size_t fold = size_t(kRainFoldSeconds * kSampleRate);
    std::vector<float> raw(loop + fold, 0.0f);
    WhiteNoise noise(400);

    // The bed: a soft hiss with a darker rumble beneath it.
    StateVariableFilter hiss, rumble;
    for (size_t i = 0; i < raw.size(); ++i) {
        float white = noise.Next();
        hiss.Step(white, 3200, 0.7f);
        rumble.Step(white, 380, 0.6f);
        float gust = 0.85f + 0.15f * std::sin(2 * kPi * float(i) / float(loop) * 3);  // whole cycles per loop
        raw[i] = gust * (0.5f * hiss.band + 0.25f * hiss.high + 0.6f * rumble.low);
    }
    // Drops: short resonant ticks at random times and pitches.
    int drops = int(kDropsPerSecond * kRainSeconds);
    for (int d = 0; d < drops; ++d) {
        size_t at = size_t((0.5f + 0.5f * noise.Next()) * float(loop));
        float hz = 1800 + 2200 * (0.5f + 0.5f * noise.Next());
        float level = 0.15f + 0.35f * std::fabs(noise.Next());
        StateVariableFilter tick;
        size_t length = size_t(0.025f * kSampleRate);
        for (size_t i = 0; i < length && at + i < raw.size(); ++i) {
            float t = float(i) / kSampleRate;
            float impulse = i < 3 ? 1.0f : 0.0f;
            raw[at + i] += level * 4 * std::exp(-t / 0.006f) * tick.Step(impulse + 0.05f * noise.Next(), hz, 12);
        }
    }
    // Fold the extra tail over the start.
    std::vector<float> samples(raw.begin(), raw.begin() + long(loop));
    for (size_t i = 0; i < fold; ++i) {
        float u = float(i) / float(fold);
        samples[i] = raw[i] * std::sin(0.5f * kPi * u) + raw[loop + i] * std::cos(0.5f * kPi * u);
    }
    Normalise(samples, 0.7f);
    return samples;
}

std::vector<float> MenuClick(int variant) {
    // A wooden tick: a bright transient and a short damped tone.
    const float pitches[5] = {1500, 1700, 1350, 1900, 1600};
    float hz = pitches[variant % 5];
    std::vector<float> samples(size_t(0.09f * kSampleRate), 0.0f);
    WhiteNoise noise(500 + uint32_t(variant));
    StateVariableFilter bright;
    for (size_t i = 0; i < samples.size(); ++i) {
        float t = float(i) / kSampleRate;
        float tone = std::exp(-t / 0.012f) * (std::sin(2 * kPi * hz * t) + 0.4f * std::sin(2 * kPi * hz * 2.3f * t));
        float click = std::exp(-t / 0.0015f) * bright.Step(noise.Next(), 5000, 1.0f);
        samples[i] = tone + 1.5f * click;
    }
    Normalise(samples, 1.0f);
    FadeEnds(samples, 0.0005f, 0.02f);
    Normalise(samples, 0.6f);
    return samples;
}

std::vector<float> MenuChime(int variant) {
    // Two quick bell notes rising: a choice made.
    const float* notes = kChimeNotes[variant % 6];
    std::vector<float> samples(size_t(0.75f * kSampleRate), 0.0f);
    AddBellNote(samples, 0, kChimeRootHz * Semitones(notes[0]), 0.8f, 0.25f);
    AddBellNote(samples, size_t(0.07f * kSampleRate), kChimeRootHz * Semitones(notes[1]), 1.0f, 0.35f);
    Normalise(samples, 1.0f);
    FadeEnds(samples, 0.001f, 0.15f);
    Normalise(samples, 0.7f);
    return samples;
}
