// The listening page: every generated sound as a WAV file beside a picture
// of its waveform (top) and its spectrogram (bottom, 0 Hz at the bottom up
// to half the sample rate, brighter is louder, on a decibel scale), and an
// index.html that shows them all with players.
//
// What to look for: hits start sharp and decay; clashes show narrow
// horizontal partial lines; swings show a band sweeping up and down; the
// rain is even from end to end; nothing clips (the waveform never touches
// its frame) and nothing ends abruptly.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>

#include "formats/bmp_writer.h"
#include "formats/png_writer.h"
#include "formats/wav_writer.h"
#include "generators.h"
#include "sounds/sound_kit.h"

namespace {

constexpr int kWidth = 800;
constexpr int kWaveHeight = 160;
constexpr int kSpectrumHeight = 256;
constexpr int kWindow = 512;        // samples per spectrum column
constexpr float kFloorDb = -90.0f;  // black

// In-place radix-2 FFT.
void Fft(std::vector<std::complex<float>>& a) {
    size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        float angle = -2 * 3.14159265f / float(length);
        std::complex<float> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += length) {
            std::complex<float> w(1);
            for (size_t k = 0; k < length / 2; ++k) {
                std::complex<float> u = a[i + k], v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

void DrawWaveform(RgbImage& image, const std::vector<float>& samples) {
    int mid = kWaveHeight / 2;
    for (int x = 0; x < kWidth; ++x) {
        size_t from = samples.size() * size_t(x) / kWidth, to = samples.size() * size_t(x + 1) / kWidth;
        float low = 0, high = 0;
        for (size_t i = from; i < std::max(to, from + 1) && i < samples.size(); ++i) {
            low = std::min(low, samples[i]);
            high = std::max(high, samples[i]);
        }
        int top = mid - int(high * (mid - 1)), bottom = mid - int(low * (mid - 1));
        for (int y = 0; y < kWaveHeight; ++y) {
            bool inside = y >= top && y <= bottom;
            uint8_t shade = y == mid ? 70 : 24;
            if (inside)
                image.Set(x, y, 90, 200, 255);
            else
                image.Set(x, y, shade, shade, shade);
        }
    }
}

void DrawSpectrogram(RgbImage& image, const std::vector<float>& samples) {
    std::vector<std::complex<float>> frame(kWindow);
    for (int x = 0; x < kWidth; ++x) {
        long centre = long(samples.size() * size_t(x) / kWidth);
        for (int i = 0; i < kWindow; ++i) {
            long at = centre - kWindow / 2 + i;
            float s = at >= 0 && at < long(samples.size()) ? samples[size_t(at)] : 0.0f;
            float hann = 0.5f - 0.5f * std::cos(2 * 3.14159265f * float(i) / float(kWindow - 1));
            frame[size_t(i)] = s * hann;
        }
        Fft(frame);
        for (int y = 0; y < kSpectrumHeight; ++y) {
            int bin = (kSpectrumHeight - 1 - y) * (kWindow / 2) / kSpectrumHeight;
            float magnitude = std::abs(frame[size_t(bin)]) / (kWindow / 4);
            float db = 20 * std::log10(magnitude + 1e-9f);
            float level = std::clamp((db - kFloorDb) / -kFloorDb, 0.0f, 1.0f);
            // Black through purple and orange to pale yellow.
            uint8_t r = uint8_t(255 * std::min(1.0f, level * 1.6f));
            uint8_t g = uint8_t(255 * std::clamp(level * 1.8f - 0.7f, 0.0f, 1.0f));
            uint8_t b = uint8_t(255 * std::clamp(std::sin(level * 3.14159265f) * 0.8f + (level > 0.9f ? 0.6f : 0), 0.0f, 1.0f));
            image.Set(x, kWaveHeight + y, r, g, b);
        }
    }
}

std::string FileStem(const SoundEntry& entry) {
    std::string stem = entry.folder;
    std::replace(stem.begin(), stem.end(), '/', '_');
    return stem + "_" + std::to_string(entry.id);
}

}  // namespace

bool GenerateListeningPage(const std::string& outDir) {
    std::string folder = outDir + "/listening";
    if (!MakeFolders(folder)) return false;
    std::string html =
        "<!doctype html><meta charset=utf-8><title>Scuffler 3D sounds</title>"
        "<style>body{background:#111;color:#ddd;font-family:sans-serif}img{display:block}</style>"
        "<h1>Scuffler 3D: every generated sound</h1>\n";
    for (int i = 0; i < kSoundEntryCount; ++i) {
        const SoundEntry& entry = kSoundEntries[i];
        std::vector<float> samples = entry.make(entry.variant);
        std::string stem = FileStem(entry);
        if (!WriteFileBytes(folder + "/" + stem + ".wav", EncodeWav16(samples, 1, kSampleRate))) return false;
        RgbImage picture(kWidth, kWaveHeight + kSpectrumHeight);
        DrawWaveform(picture, samples);
        DrawSpectrogram(picture, samples);
        if (!WritePng(folder + "/" + stem + ".png", picture)) return false;
        char line[512];
        std::snprintf(line, sizeof line,
                      "<h2>%s &mdash; %s WAVE %d (%.2f s)</h2><audio controls src=\"%s.wav\"></audio>"
                      "<img src=\"%s.png\">\n",
                      entry.name, entry.folder, entry.id, double(samples.size()) / kSampleRate, stem.c_str(),
                      stem.c_str());
        html += line;
    }
    std::vector<uint8_t> bytes(html.begin(), html.end());
    return WriteFileBytes(folder + "/index.html", bytes);
}
