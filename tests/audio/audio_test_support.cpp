/*
 * Turns a recorded WAV file into left and right float samples and measures them, and prepares the
 * settings, folders and clock for audio tests. ReadRecording fills a Recording, whose Rms and
 * Onset then use its rate to convert between seconds and sample positions. Failure comes back as a
 * value: a Recording without samples, an onset of -1 or an empty folder name.
 */
#include "audio_test_support.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "audio/sound.h"
#include "core/settings.h"

namespace {
// Built byte by byte, low byte first, so alignment and host byte order do not matter. The top byte
// is widened before its shift, since 128 or more would overflow int.
uint32_t Get32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Get16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
}  // namespace

double Recording::Rms(int channel, double from, double to) const {
    const std::vector<float>& samples = channel == 0 ? left : right;
    // Covers [from, to): at a rate of 1000, 0.5 to 1.0 means samples 500 to 999. Negative times
    // become 0 first, because converting a negative double to size_t is undefined.
    size_t a = size_t(std::fmax(0.0, from) * rate), b = size_t(std::fmax(0.0, to) * rate);
    if (b > samples.size()) b = samples.size();
    if (a >= b) return 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(b - a));
}

double Recording::Onset(double threshold) const {
    for (size_t i = 0; i < left.size(); ++i)
        if (std::fabs(left[i]) > threshold || std::fabs(right[i]) > threshold) return double(i) / rate;
    return -1;
}

Recording ReadRecording(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Recording out;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return out;
    int channels = 0, bits = 0, format = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        size_t size = Get32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            format = Get16(chunk + 8);
            channels = Get16(chunk + 10);
            out.rate = int(Get32(chunk + 12));
            bits = Get16(chunk + 22);
            if (format == 0xFFFE) format = Get16(chunk + 8 + 24);  // the extensible format's sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The driver may not have patched the size of a file it is still writing.
            size_t available = bytes.size() - at - 8;
            if (size == 0 || size > available) size = available;
            // Channels and bits stay 0 until a "fmt " chunk is read, so a data chunk that comes
            // first yields no samples.
            size_t frameBytes = size_t(channels * bits / 8);
            if (frameBytes == 0) return out;
            // A partial frame at the end is dropped: 10 bytes of 16-bit stereo give two frames.
            for (size_t f = 0; f + frameBytes <= size; f += frameBytes) {
                float samples[2] = {0, 0};
                for (int c = 0; c < channels && c < 2; ++c) {
                    const unsigned char* p = chunk + 8 + f + size_t(c * bits / 8);
                    if (format == 3 && bits == 32) {
                        float v;
                        std::memcpy(&v, p, 4);
                        samples[c] = v;
                    } else if (bits == 16) {
                        samples[c] = int16_t(Get16(p)) / 32768.0f;
                    }
                }
                out.left.push_back(samples[0]);
                // Mono fills both sides, so left and right keep equal lengths, which Onset relies
                // on.
                out.right.push_back(channels > 1 ? samples[1] : samples[0]);
            }
            return out;
        }
        // Chunks are padded to an even length: one of size 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return out;
}

std::string RecordingPath() {
    const char* path = std::getenv("SCUFFLER_TEST_RECORDING");
    return path != nullptr ? path : "";
}

void ResetAudioSettings() {
    settings.soundEffects = true;
    settings.playMusic = false;
    std::snprintf(settings.dataPath, sizeof settings.dataPath, "%s/", SCUFFLER_DATA_DIR);
    lastSoundMessage[0] = '\0';
}

void SleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

double NowSeconds() {
    // Changes to the wall clock do not disturb this one; only the difference between two calls
    // means anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string MakeTempFolder(const char* name) {
    // Inside the folder the test's runner made for it; a test started by
    // hand takes a new one of its own.
    const char* own = std::getenv("SCUFFLER_TEST_FOLDER");
    const std::string base = own != nullptr && *own != '\0'
        ? std::string(own)
        : (std::filesystem::temp_directory_path() /
           ("scuffler-audio-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
              .string();
    std::string folder = base + "/" + name + "/";
    std::error_code error;
    // create_directories returns false for a folder that already exists, so a leftover must go
    // first or the result would be empty.
    std::filesystem::remove_all(folder, error);
    if (!std::filesystem::create_directories(folder, error)) return "";
    return folder;
}

void CopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    // Opening truncates, so an older file at this path is replaced whole.
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
}
