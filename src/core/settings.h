// Settings: the user's choices for the mode being run, read from the
// per-user settings key. Two independent sets live there: the game set
// (edited by the launcher) and the "SS " screensaver set (edited by the
// settings dialog); the paths are shared.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

constexpr const char* kSettingsKeyFormat = "Software\\Quernwick\\%s";
constexpr const char* kProductKeyName = "Scuffler3D";
constexpr int kSettingsPathLength = 259;  // characters as read, plus room for the separator

enum ShadowDetail { ShadowLow = 0, ShadowMedium = 1, ShadowHigh = 2 };
enum SlowMotion { SlowMotionNever = 0, SlowMotionAlways = 1, SlowMotionRandom = 2 };

struct Settings {
    bool fullscreen = false;
    int32_t videoModeIndex = -1;
    bool soundEffects = true;
    int32_t shadowDetail = ShadowMedium;
    bool playMusic = false;
    bool gore = true;
    int32_t slowMotion = SlowMotionRandom;
    bool wobbles = true;
    int32_t cpuPriority = PriorityNormal;
    char musicPath[kSettingsPathLength + 2] = "";
    char dataPath[kSettingsPathLength + 2] = "";
    char installPath[kSettingsPathLength + 2] = "";
};

extern Settings settings;

void ReadSettings(bool screensaverMode);
void WriteSettings(bool screensaverMode);

// The key functions; one key is open at a time.
bool OpenSettingsKey(const char* product);
bool CreateSettingsKey(const char* product);
uint32_t ReadDword(const char* name, uint32_t defaultValue);
// Copies the value, or the default, into out (size at least kSettingsPathLength + 2).
void ReadString(const char* name, const char* defaultValue, char* out, size_t outSize);
void WriteDword(const char* name, uint32_t value);
void WriteString(const char* name, const char* text);
void CloseSettingsKey();

// Appends the path separator when the path is empty or lacks one.
void EnsureBackslash(char* path, size_t size);

// Set by the settings dialog while its video-mode list exists: ReadSettings
// moves the selected position to the entry holding videoModeIndex.
extern int* videoModeList;
extern int videoModeCount;
extern int videoModeListPosition;
