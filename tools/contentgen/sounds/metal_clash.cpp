// Two blades meeting: a bright metallic transient, then ringing partials
// whose frequencies are not in harmonic ratio (as in a struck bar or a
// bell), each decaying at its own rate, each with a slightly detuned twin
// so the ring shimmers.
#include <cmath>

#include "sounds/sound_kit.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kPartials = 7;

// Mode ratios of struck metal: a free bar, a thick plate and a bell-like
// blade; each clash picks one set and detunes it a little.
const float kModeSets[3][kPartials] = {
    {1.0f, 2.756f, 5.404f, 8.933f, 13.34f, 18.64f, 24.8f},
    {1.0f, 1.593f, 2.136f, 2.653f, 3.155f, 3.647f, 4.91f},
    {1.0f, 1.506f, 2.431f, 3.172f, 4.612f, 5.934f, 7.21f},
};

struct ClashVoice {
    float baseHz;      // lowest partial
    int modeSet;
    float ringSeconds; // decay time of the lowest partial
    float seconds;     // length of the sound
    float scrape;      // level of a short sliding scrape after the hit
    uint32_t seed;
};

const ClashVoice kClashes[6] = {
    {820, 0, 0.50f, 1.30f, 0.0f, 200},
    {1040, 2, 0.42f, 1.15f, 0.25f, 201},
    {690, 1, 0.58f, 1.50f, 0.0f, 202},
    {1280, 0, 0.36f, 1.05f, 0.3f, 203},
    {930, 2, 0.48f, 1.35f, 0.12f, 204},
    {1510, 1, 0.32f, 1.00f, 0.2f, 205},
};

}  // namespace

std::vector<float> MetalClash(int variant) {
    const ClashVoice& voice = kClashes[variant % 6];
    std::vector<float> samples(size_t(voice.seconds * kSampleRate), 0.0f);
    WhiteNoise noise(voice.seed);

    // The ring.
    for (int k = 0; k < kPartials; ++k) {
        float hz = voice.baseHz * kModeSets[voice.modeSet][k] * (1 + 0.015f * noise.Next());
        if (hz > kSampleRate * 0.45f) continue;
        float level = (0.65f + 0.35f * std::fabs(noise.Next())) / (1 + 0.55f * k);
        float decay = voice.ringSeconds / (1 + 0.9f * k);
        float twinHz = hz + 0.6f + 1.4f * std::fabs(noise.Next());
        float phase = kPi * noise.Next(), twinPhase = kPi * noise.Next();
        for (size_t i = 0; i < samples.size(); ++i) {
            float t = float(i) / kSampleRate;
            float ring = std::sin(2 * kPi * hz * t + phase) + 0.45f * std::sin(2 * kPi * twinHz * t + twinPhase);
            samples[i] += level * std::exp(-t / decay) * ring;
        }
    }

    // The hit: a few milliseconds of bright, high-passed noise.
    StateVariableFilter bright;
    size_t hitLength = size_t(0.03f * kSampleRate);
    for (size_t i = 0; i < hitLength && i < samples.size(); ++i) {
        float t = float(i) / kSampleRate;
        bright.Step(noise.Next(), 3500, 0.8f);
        samples[i] += 1.6f * std::exp(-t / 0.006f) * bright.high;
    }

    // A scrape: band-passed noise sliding down as the blades part.
    if (voice.scrape > 0) {
        StateVariableFilter slide;
        size_t scrapeLength = size_t(0.16f * kSampleRate);
        for (size_t i = 0; i < scrapeLength && i < samples.size(); ++i) {
            float t = float(i) / kSampleRate;
            float cutoff = 5200 - 2800 * (t / 0.16f);
            float envelope = std::pow(std::sin(kPi * t / 0.16f), 3.0f) * std::exp(-t / 0.08f);
            samples[i] += voice.scrape * 1.6f * envelope * slide.Step(noise.Next(), cutoff, 10.0f);
        }
    }

    Normalise(samples, 1.0f);
    FadeEnds(samples, 0.0015f, 0.12f);
    Normalise(samples, 0.89f);
    return samples;
}
