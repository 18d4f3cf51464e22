// The program's and the weapon pack's sounds, read as the back end reads them:
// every one is taken, normalised without clipping, starts and ends in
// silence (no click), and the loops join without a seam.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "wave_reader.h"

namespace {

const std::string kContent = std::string(SCUFFLER_BUILD_DIR) + "/content/";

struct ShippedSound {
    std::string file;
    bool loops;
};

std::vector<ShippedSound> ShippedSounds() {
    std::vector<ShippedSound> sounds;
    for (int id = 200; id <= 220; ++id) sounds.push_back({"program/wave_" + std::to_string(id) + ".wav", id == 205});
    for (int id = 200; id <= 211; ++id) sounds.push_back({"packs/Armory1/wave_" + std::to_string(id) + ".wav", false});
    return sounds;
}

std::vector<float> Samples(const WaveImage& wave) {
    std::vector<float> out;
    for (uint32_t i = 0; i < wave.sampleBytes; i += 2)
        out.push_back(int16_t(wave.samples[i] | wave.samples[i + 1] << 8) / 32768.0f);
    return out;
}

double Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

TEST(GeneratedSounds, PlayCleanlyAndLoopWithoutASeam) {
    for (const ShippedSound& sound : ShippedSounds()) {
        SCOPED_TRACE(sound.file);
        std::ifstream file(kContent + sound.file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        WaveImage wave;
        ASSERT_TRUE(ReadWaveImage(bytes.data(), bytes.size(), &wave));
        EXPECT_EQ(wave.bitsPerSample, 16);
        EXPECT_EQ(wave.channels, 1);
        std::vector<float> s = Samples(wave);
        ASSERT_GT(s.size(), 1000u);

        float peak = 0;
        double stepSquares = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            peak = std::fmax(peak, std::fabs(s[i]));
            if (i > 0) stepSquares += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
        }
        EXPECT_GT(peak, 0.4f) << "too quiet";
        EXPECT_LT(peak, 0.99f) << "clipped";
        if (sound.loops) {
            // The jump from the last sample back to the first is no larger
            // than the sound's ordinary steps.
            double typicalStep = std::sqrt(stepSquares / double(s.size() - 1));
            EXPECT_LT(std::fabs(s.back() - s.front()), 4 * typicalStep + 1e-3);
            // Nor does it dip or swell there: the last and the first 50 ms
            // are about as loud as each other.
            size_t edge = size_t(wave.sampleRate / 20);
            double head = Rms(s, 0, edge), tail = Rms(s, s.size() - edge, s.size());
            EXPECT_GT(tail, 0.5 * head);
            EXPECT_LT(tail, 2.0 * head);
        } else {
            EXPECT_LT(std::fabs(s.front()), 0.02f) << "starts with a click";
            EXPECT_LT(std::fabs(s.back()), 0.02f) << "ends with a click";
        }
    }
}

}  // namespace
