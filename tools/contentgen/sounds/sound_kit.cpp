/*
 * Filters a signal sample by sample and finishes whole buffers in place. The filter carries low
 * and band from one call to the next, so an unrelated sound needs a fresh one. MetalClash fades
 * between two Normalise calls, because fading can lower the peak.
 */
#include "sounds/sound_kit.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265f;
}

float StateVariableFilter::Step(float input, float cutoffHz, float resonance) {
    // Two passes per sample keep the filter stable up to a quarter of the
    // sample rate.
    float f = 2.0f * std::sin(kPi * std::fmin(cutoffHz, kSampleRate * 0.24f) / (2.0f * kSampleRate));
    float damping = 1.0f / resonance;
    for (int pass = 0; pass < 2; ++pass) {
        low += f * band;
        high = input - low - damping * band;
        band += f * high;
    }
    return band;
}

void FadeEnds(std::vector<float>& samples, float fadeInSeconds, float fadeOutSeconds) {
    size_t count = samples.size();
    size_t in = std::min(count, size_t(fadeInSeconds * kSampleRate));
    size_t out = std::min(count, size_t(fadeOutSeconds * kSampleRate));
    // The gain starts at 0, so the first sample becomes silent; 0.0015 s covers 33 samples.
    for (size_t i = 0; i < in; ++i) samples[i] *= 0.5f - 0.5f * std::cos(kPi * float(i) / float(in));
    for (size_t i = 0; i < out; ++i) samples[count - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * float(i) / float(out));
}

void Normalise(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::fmax(loudest, std::fabs(s));
    // Silence or an empty buffer would divide by zero below.
    if (loudest <= 0) return;
    for (float& s : samples) s *= peak / loudest;
}
