// A blade cutting the air: noise through a resonant band-pass whose
// centre rises as the swing speeds up and falls as it slows, under a
// swelling envelope, with a little low rush for body.
#include <cmath>

#include "sounds/sound_kit.h"

namespace {

constexpr float kPi = 3.14159265f;

struct SwingVoice {
    float seconds;
    float peakAt;     // fraction of the sound where the blade is fastest
    float lowHz, highHz;  // band centre at rest and at full speed
    float resonance;
    float flutterHz;  // the blade's slight pulsing as it turns
    uint32_t seed;
};

const SwingVoice kSwings[6] = {
    {0.42f, 0.55f, 380, 2300, 3.5f, 28, 206},
    {0.34f, 0.45f, 520, 3100, 4.5f, 34, 207},
    {0.50f, 0.60f, 300, 1800, 3.0f, 22, 208},
    {0.30f, 0.50f, 650, 3800, 5.0f, 40, 209},
    {0.46f, 0.40f, 420, 2600, 4.0f, 26, 210},
    {0.38f, 0.62f, 350, 2100, 6.0f, 31, 211},
};

// 0 at both ends, 1 at `peakAt`, smooth throughout.
float Swell(float t, float peakAt) {
    float u = t < peakAt ? 0.5f * t / peakAt : 0.5f + 0.5f * (t - peakAt) / (1 - peakAt);
    float s = std::sin(kPi * u);
    return s * s;
}

}  // namespace

std::vector<float> BladeSwing(int variant) {
    const SwingVoice& voice = kSwings[variant % 6];
    std::vector<float> samples(size_t(voice.seconds * kSampleRate), 0.0f);
    WhiteNoise noise(voice.seed);
    StateVariableFilter first, second, rush;
    for (size_t i = 0; i < samples.size(); ++i) {
        float t = float(i) / float(samples.size());
        float speed = Swell(t, voice.peakAt);
        float centre = voice.lowHz + (voice.highHz - voice.lowHz) * speed;
        float white = noise.Next();
        // Two band-pass stages for a narrower, airier whistle.
        float band = second.Step(first.Step(white, centre, voice.resonance), centre, voice.resonance * 0.7f);
        rush.Step(white, 260 + 400 * speed, 0.7f);
        float flutter = 1 + 0.18f * std::sin(2 * kPi * voice.flutterHz * t * voice.seconds);
        samples[i] = speed * flutter * (band + 0.35f * rush.low);
    }
    Normalise(samples, 1.0f);
    FadeEnds(samples, 0.01f, 0.03f);
    Normalise(samples, 0.89f);
    return samples;
}
