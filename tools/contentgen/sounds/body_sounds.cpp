// The fighters' bodies: hits landing, a kick's whoosh, a head butt's
// knock, footwork on stone, bodies falling and the beheading.
//
// A hit is three layers: a low thump (a sine that drops in pitch, the
// body's mass), a smack (a short burst of band-passed noise, the contact)
// and, for blade hits, a slice of bright noise before it.
#include <cmath>

#include "sounds/sound_kit.h"

namespace {

constexpr float kPi = 3.14159265f;

struct HitVoice {
    float seconds;
    float thumpHz, thumpDropHz;  // pitch at the start and how far it falls
    float thumpDecay;            // seconds
    float thumpLevel;
    float smackHz, smackLevel, smackDecay;
    float sliceLevel;            // bright noise sweep before the contact
    float whooshSeconds;         // a swish leading into the hit (kicks)
    uint32_t seed;
};

// 200..204: blade cut, blade cut, kick, heavy blow, head butt.
const HitVoice kHits[5] = {
    {0.35f, 150, 90, 0.045f, 1.0f, 1400, 1.0f, 0.030f, 0.7f, 0.0f, 300},
    {0.32f, 175, 100, 0.040f, 0.9f, 1900, 0.9f, 0.025f, 0.9f, 0.0f, 301},
    {0.45f, 120, 70, 0.060f, 1.0f, 900, 0.8f, 0.035f, 0.0f, 0.16f, 302},
    {0.40f, 95, 55, 0.070f, 1.0f, 700, 0.9f, 0.040f, 0.0f, 0.0f, 303},
    {0.30f, 210, 120, 0.030f, 0.8f, 2600, 1.0f, 0.018f, 0.0f, 0.0f, 304},
};

// A pitch-dropping sine: the weight behind a blow.
void AddThump(std::vector<float>& out, size_t start, float hz, float dropHz, float decay, float level) {
    float phase = 0;
    for (size_t i = start; i < out.size(); ++i) {
        float t = float(i - start) / kSampleRate;
        float f = hz - dropHz * (1 - std::exp(-t / (decay * 0.6f)));
        phase += 2 * kPi * f / kSampleRate;
        float attack = std::fmin(1.0f, t / 0.002f);
        out[i] += level * attack * std::exp(-t / decay) * std::sin(phase);
    }
}

// Band-passed noise with a sharp attack: the contact itself.
void AddSmack(std::vector<float>& out, size_t start, WhiteNoise& noise, float hz, float level, float decay) {
    StateVariableFilter band;
    size_t length = size_t(decay * 8 * kSampleRate);
    for (size_t i = start; i < out.size() && i < start + length; ++i) {
        float t = float(i - start) / kSampleRate;
        float attack = std::fmin(1.0f, t / 0.0015f);
        out[i] += level * 2.2f * attack * std::exp(-t / decay) * band.Step(noise.Next(), hz, 1.4f);
    }
}

// Noise sweeping upward through a band: air being cut, ending at `end`.
void AddSweep(std::vector<float>& out, size_t end, float seconds, WhiteNoise& noise, float lowHz, float highHz,
              float level) {
    StateVariableFilter band;
    size_t length = size_t(seconds * kSampleRate);
    size_t start = end > length ? end - length : 0;
    for (size_t i = start; i < end && i < out.size(); ++i) {
        float u = float(i - start) / float(end - start);
        float swell = std::sin(kPi * 0.5f * u);
        out[i] += level * swell * swell * band.Step(noise.Next(), lowHz + (highHz - lowHz) * u, 3.0f);
    }
}

}  // namespace

std::vector<float> BodyHit(int variant) {
    const HitVoice& voice = kHits[variant % 5];
    std::vector<float> samples(size_t(voice.seconds * kSampleRate), 0.0f);
    WhiteNoise noise(voice.seed);
    // The lead-in (slice or whoosh) comes first; the contact follows it.
    float leadIn = voice.sliceLevel > 0 ? 0.05f : voice.whooshSeconds;
    size_t contact = size_t(leadIn * kSampleRate);
    if (voice.sliceLevel > 0) AddSweep(samples, contact, 0.05f, noise, 2500, 6500, voice.sliceLevel);
    if (voice.whooshSeconds > 0) AddSweep(samples, contact, voice.whooshSeconds, noise, 300, 1400, 0.8f);
    AddThump(samples, contact, voice.thumpHz, voice.thumpDropHz, voice.thumpDecay, voice.thumpLevel);
    AddSmack(samples, contact, noise, voice.smackHz, voice.smackLevel, voice.smackDecay);
    Normalise(samples, 1.0f);
    FadeEnds(samples, 0.002f, 0.05f);
    Normalise(samples, 0.89f);
    return samples;
}

std::vector<float> Footwork() {
    // Two soft scuffs of a bare foot on stone: low-passed noise bursts.
    std::vector<float> samples(size_t(0.32f * kSampleRate), 0.0f);
    WhiteNoise noise(310);
    const float starts[2] = {0.0f, 0.15f};
    const float levels[2] = {0.8f, 1.0f};
    for (int s = 0; s < 2; ++s) {
        StateVariableFilter low;
        size_t start = size_t(starts[s] * kSampleRate);
        for (size_t i = start; i < samples.size(); ++i) {
            float t = float(i - start) / kSampleRate;
            float envelope = std::fmin(1.0f, t / 0.006f) * std::exp(-t / 0.035f);
            low.Step(noise.Next(), 900, 0.8f);
            samples[i] += levels[s] * envelope * (low.low + 0.3f * low.band);
        }
        AddThump(samples, start, 90, 30, 0.03f, 0.35f * levels[s]);
    }
    Normalise(samples, 1.0f);
    FadeEnds(samples, 0.002f, 0.04f);
    Normalise(samples, 0.7f);
    return samples;
}

std::vector<float> BodyFall(int variant) {
    // A heavy thud, a second smaller bounce, and the rustle of a body
    // settling on the ground.
    std::vector<float> samples(size_t(0.9f * kSampleRate), 0.0f);
    WhiteNoise noise(320 + uint32_t(variant));
    float first = 0.0f, second = variant == 0 ? 0.16f : 0.22f;
    AddThump(samples, size_t(first * kSampleRate), 80 + 10 * variant, 45, 0.16f, 1.0f);
    AddSmack(samples, size_t(first * kSampleRate), noise, 450, 0.8f, 0.05f);
    AddThump(samples, size_t(second * kSampleRate), 95, 40, 0.09f, 0.45f);
    AddSmack(samples, size_t(second * kSampleRate), noise, 600, 0.35f, 0.04f);
    StateVariableFilter rustle;
    size_t from = size_t((second + 0.03f) * kSampleRate);
    for (size_t i = from; i < samples.size(); ++i) {
        float t = float(i - from) / kSampleRate;
        float envelope = 0.25f * std::exp(-t / 0.18f) * (0.6f + 0.4f * std::sin(2 * kPi * 9 * t));
        samples[i] += envelope * rustle.Step(noise.Next(), 1500, 1.0f);
    }
    Normalise(samples, 1.0f);
    FadeEnds(samples, 0.002f, 0.12f);
    Normalise(samples, 0.89f);
    return samples;
}

std::vector<float> Beheading() {
    // A fast bright slice, a wet crunch and a spray of gurgling noise.
    std::vector<float> samples(size_t(1.1f * kSampleRate), 0.0f);
    WhiteNoise noise(330);
    size_t contact = size_t(0.07f * kSampleRate);
    AddSweep(samples, contact, 0.07f, noise, 2000, 7000, 1.0f);
    AddThump(samples, contact, 140, 80, 0.1f, 0.9f);
    AddSmack(samples, contact, noise, 1100, 1.0f, 0.05f);
    // The spray: noise through a band that wobbles, like liquid.
    StateVariableFilter wet;
    for (size_t i = contact; i < samples.size(); ++i) {
        float t = float(i - contact) / kSampleRate;
        float wobble = 700 + 500 * std::sin(2 * kPi * 13 * t) * std::sin(2 * kPi * 3.1f * t);
        float envelope = 0.55f * std::fmin(1.0f, t / 0.04f) * std::exp(-t / 0.35f);
        samples[i] += envelope * wet.Step(noise.Next(), wobble, 6.0f);
    }
    Normalise(samples, 1.0f);
    FadeEnds(samples, 0.002f, 0.2f);
    Normalise(samples, 0.89f);
    return samples;
}
