// Settings: the game and screensaver sets of the per-user settings key.
//
// The value names, types, defaults and reading order below are a contract
// with the launcher and with existing installations; they are listed once,
// in the two tables, in the order they are read and written.
#include "core/settings.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

Settings settings;

int* videoModeList = nullptr;
int videoModeCount = 0;
int videoModeListPosition = 0;

namespace {

// A value longer than this (counting a stored NUL) reads as missing, so an
// over-long path never gets cut into a different, wrong folder.
constexpr size_t kStringBufferSize = 259;

bool keyOpen = false;

enum class Field { Fullscreen, VideoMode, Sound, Shadow, Music, Gore, SlowMo, Wobbles, CpuPriority };

struct NumericValue {
    const char* name;
    Field field;
    uint32_t defaultValue;
};

constexpr NumericValue kGameValues[] = {
    {"Fullscreen", Field::Fullscreen, 1},
    {"VideoMode", Field::VideoMode, static_cast<uint32_t>(-1)},
    {"Sound", Field::Sound, 1},
    {"Shadow", Field::Shadow, ShadowMedium},
    {"Play Music", Field::Music, 0},
    {"Gore", Field::Gore, 1},
    {"SlowMo", Field::SlowMo, SlowMotionRandom},
    {"Want Wobbles", Field::Wobbles, 1},
};

constexpr NumericValue kScreensaverValues[] = {
    {"SS VideoMode", Field::VideoMode, static_cast<uint32_t>(-1)},
    {"SS Sound", Field::Sound, 1},
    {"SS Shadow", Field::Shadow, ShadowMedium},
    {"SS Play Music", Field::Music, 0},
    {"SS Gore", Field::Gore, 1},
    {"SS SlowMo", Field::SlowMo, SlowMotionRandom},
    {"SS Want Wobbles", Field::Wobbles, 1},
    {"SS CPU Priority", Field::CpuPriority, PriorityNormal},
};

// Choices stored as a list position: anything outside the list (a hand-edited
// or damaged file) is taken as the default, so no later table lookup can run
// past its end.
int32_t ChoiceOrDefault(uint32_t stored, int32_t count, uint32_t defaultValue) {
    int32_t value = static_cast<int32_t>(stored);
    return value >= 0 && value < count ? value : static_cast<int32_t>(defaultValue);
}

void StoreField(const NumericValue& value, uint32_t stored) {
    switch (value.field) {
    case Field::Fullscreen: settings.fullscreen = stored != 0; break;
    case Field::VideoMode: settings.videoModeIndex = static_cast<int32_t>(stored); break;
    case Field::Sound: settings.soundEffects = stored != 0; break;
    case Field::Shadow: settings.shadowDetail = ChoiceOrDefault(stored, 3, value.defaultValue); break;
    case Field::Music: settings.playMusic = stored != 0; break;
    case Field::Gore: settings.gore = stored != 0; break;
    case Field::SlowMo: settings.slowMotion = ChoiceOrDefault(stored, 3, value.defaultValue); break;
    case Field::Wobbles: settings.wobbles = stored != 0; break;
    case Field::CpuPriority: settings.cpuPriority = ChoiceOrDefault(stored, 3, value.defaultValue); break;
    }
}

uint32_t FieldValue(Field field) {
    switch (field) {
    case Field::Fullscreen: return settings.fullscreen ? 1 : 0;
    case Field::VideoMode: return static_cast<uint32_t>(settings.videoModeIndex);
    case Field::Sound: return settings.soundEffects ? 1 : 0;
    case Field::Shadow: return static_cast<uint32_t>(settings.shadowDetail);
    case Field::Music: return settings.playMusic ? 1 : 0;
    case Field::Gore: return settings.gore ? 1 : 0;
    case Field::SlowMo: return static_cast<uint32_t>(settings.slowMotion);
    case Field::Wobbles: return settings.wobbles ? 1 : 0;
    case Field::CpuPriority: return static_cast<uint32_t>(settings.cpuPriority);
    }
    return 0;
}

template <size_t N>
void ReadValues(const NumericValue (&values)[N]) {
    for (const NumericValue& value : values) StoreField(value, ReadDword(value.name, value.defaultValue));
}

template <size_t N>
void WriteValues(const NumericValue (&values)[N]) {
    for (const NumericValue& value : values) WriteDword(value.name, FieldValue(value.field));
}

void CopyText(char* out, size_t outSize, const char* text, size_t length) {
    if (outSize == 0) return;
    if (length >= outSize) length = outSize - 1;
    if (out != text) memmove(out, text, length);
    out[length] = '\0';
}

// Moves the dialog's video-mode list to the entry of the mode just read;
// the last match wins, no match leaves the list where it is.
void SelectVideoModeInList() {
    if (videoModeList == nullptr) return;
    for (int i = 0; i < videoModeCount; ++i) {
        if (videoModeList[i] == settings.videoModeIndex) videoModeListPosition = i;
    }
}

}  // namespace

bool OpenSettingsKey(const char* product) {
    if (keyOpen) CloseSettingsKey();
    keyOpen = PlatformSettingsOpenRead(product);
    return keyOpen;
}

bool CreateSettingsKey(const char* product) {
    if (keyOpen) CloseSettingsKey();
    keyOpen = PlatformSettingsOpenWrite(product);
    return keyOpen;
}

void CloseSettingsKey() {
    if (!keyOpen) return;
    keyOpen = false;
    PlatformSettingsClose();  // a write that cannot be saved keeps the old values, silently
}

uint32_t ReadDword(const char* name, uint32_t defaultValue) {
    uint32_t value = 0;
    if (!keyOpen || !PlatformSettingsReadDword(name, &value)) return defaultValue;
    return value;
}

void ReadString(const char* name, const char* defaultValue, char* out, size_t outSize) {
    char buffer[kStringBufferSize];
    size_t length = 0;
    if (keyOpen && PlatformSettingsReadString(name, buffer, sizeof buffer, &length) &&
        length < kStringBufferSize) {
        // The text ends after the bytes returned, NUL or not; an inner NUL
        // ends it earlier.
        CopyText(out, outSize, buffer, strnlen(buffer, length));
        return;
    }
    CopyText(out, outSize, defaultValue, strlen(defaultValue));
}

void WriteDword(const char* name, uint32_t value) {
    if (keyOpen) PlatformSettingsWriteDword(name, value);
}

void WriteString(const char* name, const char* text) {
    if (keyOpen) PlatformSettingsWriteString(name, text);
}

void EnsureBackslash(char* path, size_t size) {
    const char separator = PlatformPathSeparator();
    size_t length = strlen(path);
    if (length > 0 && path[length - 1] == separator) return;
    if (length + 1 >= size) {
        // Without its separator the path would run into the file names
        // joined to it, naming other files: it is not used at all.
        std::fprintf(stderr, "scuffler: %s: the path is too long to end in a separator; not used\n", path);
        path[0] = '\0';
        return;
    }
    path[length] = separator;
    path[length + 1] = '\0';
}

namespace {

// A default folder is never empty unless the platform could not hand it
// out whole; read as the value, it stays empty (no folder) rather than
// becoming the root folder.
void EnsureFolderSeparator(char* path, size_t size, const char* fallback) {
    if (path[0] != '\0' || fallback[0] != '\0') EnsureBackslash(path, size);
}

}  // namespace

void ReadSettings(bool screensaverMode) {
    OpenSettingsKey(kProductKeyName);  // when missing, every read gives its default

    char fallback[sizeof settings.musicPath];
    PlatformDefaultMusicFolder(fallback, sizeof fallback);
    ReadString("Music Path", fallback, settings.musicPath, sizeof settings.musicPath);
    EnsureFolderSeparator(settings.musicPath, sizeof settings.musicPath, fallback);

    PlatformDefaultDataFolder(fallback, sizeof fallback);
    ReadString("Data Path", fallback, settings.dataPath, sizeof settings.dataPath);
    EnsureFolderSeparator(settings.dataPath, sizeof settings.dataPath, fallback);

    PlatformDefaultInstallFolder(fallback, sizeof fallback);
    ReadString("Install Path", fallback, settings.installPath, sizeof settings.installPath);
    EnsureFolderSeparator(settings.installPath, sizeof settings.installPath, fallback);

    if (screensaverMode) {
        settings.fullscreen = true;
        ReadValues(kScreensaverValues);
    } else {
        ReadValues(kGameValues);
    }

    CloseSettingsKey();
    SelectVideoModeInList();
}

void WriteSettings(bool screensaverMode) {
    if (!CreateSettingsKey(kProductKeyName)) return;
    WriteString("Music Path", settings.musicPath);
    if (screensaverMode) {
        WriteValues(kScreensaverValues);
    } else {
        WriteValues(kGameValues);
    }
    CloseSettingsKey();
}
