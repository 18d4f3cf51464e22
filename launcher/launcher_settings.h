// The launcher's copy of the game settings set and the two paths it needs,
// read from and written to the per-user settings key. The launcher never
// touches a value of the screensaver ("SS ") set.
#pragma once

#include <cstdint>

constexpr int kLauncherPathLength = 259;  // characters as read, plus room for the separator

struct LauncherSettings {
    bool fullscreen = true;
    int32_t videoModeIndex = -1;
    bool soundEffects = true;
    int32_t shadowDetail = 1;
    bool playMusic = false;
    bool gore = true;
    int32_t slowMotion = 2;
    bool wobbles = true;
    char musicPath[kLauncherPathLength + 2] = "";
    char exePath[kLauncherPathLength + 2] = "";
    char installPath[kLauncherPathLength + 2] = "";
};

extern LauncherSettings launcherSettings;

void ReadLauncherSettings();
void WriteLauncherSettings();

// Appends the path separator when the path is empty or lacks one.
void EnsureLauncherSeparator(char* path, int size);
