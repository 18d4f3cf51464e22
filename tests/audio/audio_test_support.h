// What the audio tests share: a sound system set up on the test build's
// data folder, and the recording that OpenAL Soft's wave driver writes of
// everything the tests played (ALSOFT_CONF points at it).
#pragma once

#include <string>
#include <vector>

struct Recording {
    int rate = 0;
    std::vector<float> left, right;  // -1..1

    bool Empty() const { return left.empty(); }
    double Seconds() const { return rate > 0 ? double(left.size()) / rate : 0; }
    // Root mean square of one channel (0 left, 1 right) between two times.
    double Rms(int channel, double from, double to) const;
    // First time the output rises above `threshold`, or -1.
    double Onset(double threshold = 0.01) const;
};

// Reads a WAVE file of 16-bit or float samples, one or two channels.
Recording ReadRecording(const std::string& path);

// The file the wave driver writes, from the test's environment.
std::string RecordingPath();

// Sound effects on, music off, the build's data folder, nothing loaded.
void ResetAudioSettings();

void SleepSeconds(double seconds);
double NowSeconds();

// A fresh empty folder for the test (ends with '/').
std::string MakeTempFolder(const char* name);
void CopyFile(const std::string& from, const std::string& to);
