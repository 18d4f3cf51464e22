// The arenas' ambient beds: ten-second loops that play under a whole bout.
// Each is a continuous bed (wind, surf) made a little longer than the loop
// and cross-faded into its own start, plus events (bells, birds, crows,
// flag flaps) placed on the loop's circle so that one running over the end
// carries on at the start. Every slow modulation turns a whole number of
// times per loop, so nothing jumps at the seam.
#include <cmath>

#include "arenas/arenas.h"
#include "sounds/sound_kit.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kLoopSeconds = 10.0f;
constexpr int kLoop = int(kLoopSeconds * kSampleRate);
constexpr int kCrossfade = kSampleRate / 2;

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float SmoothStep01(float t) {
    t = Clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A slow wobble that turns `cycles` whole times per loop.
float LoopWave(int i, int cycles, float offset = 0) {
    return std::sin(2 * kPi * (float(cycles) * float(i) / kLoop + offset));
}

// Makes the bed (kLoop + kCrossfade samples) loop: its tail fades into its head.
std::vector<float> CloseLoop(const std::vector<float>& bed) {
    std::vector<float> loop(bed.begin(), bed.begin() + kLoop);
    for (int i = 0; i < kCrossfade; ++i) {
        float w = std::sin(0.5f * kPi * float(i) / kCrossfade);  // equal power
        loop[i] = bed[i] * w + bed[kLoop + i] * std::sqrt(1 - w * w);
    }
    return loop;
}

// Adds an event at `start` seconds, wrapping round the loop.
void AddEvent(std::vector<float>& loop, float start, const std::vector<float>& event, float gain) {
    int at = int(start * kSampleRate);
    for (size_t i = 0; i < event.size(); ++i) loop[(at + i) % loop.size()] += event[i] * gain;
}

// Wind: noise through a low band-pass whose centre and loudness drift in gusts.
std::vector<float> WindBed(uint32_t seed, float lowHz, float highHz, float gustiness) {
    std::vector<float> bed(kLoop + kCrossfade);
    WhiteNoise noise(seed);
    StateVariableFilter body, whistle;
    for (size_t i = 0; i < bed.size(); ++i) {
        int k = int(i % kLoop);
        float gust = 0.6f + gustiness * (0.25f * LoopWave(k, 1, 0.1f) + 0.15f * LoopWave(k, 3, 0.4f) +
                                         0.1f * LoopWave(k, 7, 0.7f));
        float centre = lowHz + (highHz - lowHz) * Clamp(gust, 0.0f, 1.0f);
        float white = noise.Next();
        float band = body.Step(white, centre, 1.4f);
        float high = whistle.Step(white, centre * 3.1f, 6.0f);
        bed[i] = gust * (band + 0.12f * high);
    }
    return bed;
}

// A bell far away: inharmonic partials, each with its own decay.
std::vector<float> DistantBell(float fundamentalHz, float seconds) {
    const float ratios[] = {0.5f, 1.0f, 1.183f, 1.506f, 2.0f, 2.514f, 2.662f, 3.011f};
    const float decays[] = {0.9f, 1.4f, 1.9f, 2.4f, 3.0f, 3.8f, 4.5f, 5.2f};
    const float levels[] = {0.5f, 1.0f, 0.6f, 0.45f, 0.35f, 0.25f, 0.2f, 0.12f};
    std::vector<float> out(size_t(seconds * kSampleRate));
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kSampleRate;
        float v = 0;
        for (int p = 0; p < 8; ++p)
            v += levels[p] * std::exp(-decays[p] * t) * std::sin(2 * kPi * fundamentalHz * ratios[p] * t);
        float attack = Clamp(t / 0.004f, 0.0f, 1.0f);
        out[i] = v * attack;
    }
    // Distance: soften the top.
    StateVariableFilter f;
    for (float& s : out) {
        f.Step(s, 1800, 0.7f);
        s = f.low;
    }
    return out;
}

// Crickets: a pulse train of a high tone in short chirps.
void AddCrickets(std::vector<float>& loop, float hz, float chirpsPerSecond, float gain, float offset) {
    for (int i = 0; i < kLoop; ++i) {
        float t = float(i) / kSampleRate;
        // Whole chirps per loop.
        float rate = std::round(chirpsPerSecond * kLoopSeconds) / kLoopSeconds;
        float phase = std::fmod(t * rate + offset, 1.0f);
        float chirp = phase < 0.18f ? std::sin(kPi * phase / 0.18f) : 0.0f;
        float pulses = 0.5f + 0.5f * std::sin(2 * kPi * 60 * t);
        float swell = 0.6f + 0.4f * LoopWave(i, 2, offset);
        loop[size_t(i)] += gain * swell * chirp * pulses * std::sin(2 * kPi * hz * t);
    }
}

// A bird's call: a tone sweeping between two pitches with a few harmonics.
std::vector<float> BirdCall(float fromHz, float toHz, float seconds, float warble) {
    std::vector<float> out(size_t(seconds * kSampleRate));
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float u = float(i) / float(out.size());
        float hz = fromHz + (toHz - fromHz) * std::sin(kPi * 0.5f * u) + warble * std::sin(2 * kPi * 28 * u);
        phase += 2 * kPi * hz / kSampleRate;
        float env = std::sin(kPi * u);
        env *= env;
        out[i] = env * (std::sin(phase) + 0.3f * std::sin(2 * phase) + 0.1f * std::sin(3 * phase));
    }
    return out;
}

// A crow's caw: a buzzy, falling, nasal tone.
std::vector<float> Caw(float hz, float seconds, uint32_t seed) {
    std::vector<float> out(size_t(seconds * kSampleRate));
    WhiteNoise noise(seed);
    StateVariableFilter formant, nasal;
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float u = float(i) / float(out.size());
        float pitch = hz * (1.15f - 0.3f * u);
        phase += pitch / kSampleRate;
        phase -= std::floor(phase);
        float saw = 2 * phase - 1 + 0.3f * noise.Next();
        float env = std::sin(kPi * std::pow(u, 0.6f));
        float v = formant.Step(saw, 1300, 2.5f) + 0.6f * nasal.Step(saw, 2600, 4.0f);
        out[i] = env * v;
    }
    return out;
}

// Surf: each wave a swell of low roar that breaks into hiss and drains away.
std::vector<float> SurfBed(uint32_t seed) {
    std::vector<float> bed(kLoop + kCrossfade);
    WhiteNoise noise(seed);
    StateVariableFilter roar, hiss;
    const int wavesPerLoop = 3;
    for (size_t i = 0; i < bed.size(); ++i) {
        int k = int(i % kLoop);
        float phase = std::fmod(float(k) * wavesPerLoop / kLoop, 1.0f);
        // Rise over 60 %, break, then drain.
        // The last tenth of a wave drains to nothing, so the next one (and
        // the loop's start) begins from the quiet the last one ended in.
        float ebb = phase > 0.9f ? SmoothStep01((1.0f - phase) / 0.1f) : 1.0f;
        float swell = ebb * (phase < 0.6f ? std::pow(phase / 0.6f, 2.0f) : std::exp(-(phase - 0.6f) * 7));
        float wash = ebb * (phase > 0.55f ? std::exp(-(phase - 0.55f) * 4) * (phase - 0.55f) * 8 : 0.0f);
        float white = noise.Next();
        roar.Step(white, 250 + 500 * swell, 0.8f);
        float h = hiss.Step(white, 3500 + 1500 * wash, 0.9f);
        bed[i] = (0.25f + swell) * roar.low * 0.9f + Clamp(wash, 0.0f, 1.0f) * h * 0.6f + 0.05f * white;
    }
    return bed;
}

// Cloth in the wind: bursts of flutter, noise chopped at a flapping rate.
std::vector<float> FlagFlap(float seconds, float flapHz, uint32_t seed) {
    std::vector<float> out(size_t(seconds * kSampleRate));
    WhiteNoise noise(seed);
    StateVariableFilter f;
    for (size_t i = 0; i < out.size(); ++i) {
        float u = float(i) / float(out.size());
        float t = float(i) / kSampleRate;
        float flap = std::pow(0.5f + 0.5f * std::sin(2 * kPi * flapHz * t), 6.0f);
        float env = std::sin(kPi * u);
        out[i] = env * flap * f.Step(noise.Next(), 900, 0.9f);
    }
    return out;
}

std::vector<float> Finish(std::vector<float> loop) {
    Normalise(loop, 0.7f);
    return loop;
}

}  // namespace

std::vector<float> NightTerraceAmbience() {
    std::vector<float> loop = CloseLoop(WindBed(301, 180, 520, 0.8f));
    Normalise(loop, 0.35f);
    AddCrickets(loop, 4300, 2.1f, 0.05f, 0.0f);
    AddCrickets(loop, 3900, 1.6f, 0.035f, 0.37f);
    AddEvent(loop, 1.2f, DistantBell(392, 6.0f), 0.22f);
    AddEvent(loop, 6.3f, DistantBell(293.7f, 6.0f), 0.16f);
    return Finish(loop);
}

std::vector<float> SurfAmbience() {
    std::vector<float> loop = CloseLoop(SurfBed(401));
    Normalise(loop, 0.55f);
    AddEvent(loop, 0.8f, BirdCall(1900, 1300, 0.35f, 40), 0.12f);
    AddEvent(loop, 1.25f, BirdCall(2000, 1400, 0.3f, 40), 0.1f);
    AddEvent(loop, 4.6f, BirdCall(2600, 3400, 0.12f, 0), 0.07f);
    AddEvent(loop, 4.8f, BirdCall(2700, 3600, 0.12f, 0), 0.07f);
    AddEvent(loop, 5.0f, BirdCall(2500, 3300, 0.16f, 0), 0.07f);
    AddEvent(loop, 7.9f, BirdCall(1700, 1150, 0.45f, 60), 0.11f);
    return Finish(loop);
}

std::vector<float> CastleAmbience() {
    std::vector<float> loop = CloseLoop(WindBed(501, 140, 700, 1.0f));
    Normalise(loop, 0.45f);
    AddEvent(loop, 0.4f, FlagFlap(2.2f, 6.5f, 503), 0.22f);
    AddEvent(loop, 5.1f, FlagFlap(2.8f, 5.5f, 505), 0.18f);
    AddEvent(loop, 2.6f, Caw(520, 0.32f, 507), 0.16f);
    AddEvent(loop, 3.05f, Caw(500, 0.3f, 509), 0.14f);
    AddEvent(loop, 8.2f, Caw(560, 0.36f, 511), 0.1f);
    return Finish(loop);
}

