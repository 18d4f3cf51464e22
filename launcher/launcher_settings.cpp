// Reading and writing the game set for the launcher. The value names,
// defaults and write order are the contract with the game program, which
// reads the same key.
#include "launcher_settings.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

LauncherSettings launcherSettings;

namespace {

constexpr const char* kProduct = "Scuffler3D";
constexpr size_t kStringBufferSize = 259;  // a value this long or longer reads as missing

bool keyOpen = false;

bool OpenKeyForReading()
{
    keyOpen = PlatformSettingsOpenRead(kProduct);
    return keyOpen;
}

bool OpenKeyForWriting()
{
    keyOpen = PlatformSettingsOpenWrite(kProduct);
    return keyOpen;
}

void CloseKey()
{
    if (keyOpen) PlatformSettingsClose();  // a failed save keeps the old file, silently
    keyOpen = false;
}

uint32_t ReadNumber(const char* name, uint32_t defaultValue)
{
    uint32_t value = 0;
    return keyOpen && PlatformSettingsReadDword(name, &value) ? value : defaultValue;
}

bool ReadFlag(const char* name, bool defaultValue) { return ReadNumber(name, defaultValue ? 1 : 0) != 0; }

// A list position outside the list (a hand-edited or damaged file) reads as
// the default, as the game reads it, so the list never shows blank and the
// bad value is not written back.
int32_t ReadChoice(const char* name, int32_t count, int32_t defaultValue)
{
    int32_t value = static_cast<int32_t>(ReadNumber(name, static_cast<uint32_t>(defaultValue)));
    return value >= 0 && value < count ? value : defaultValue;
}

// The text ends after the bytes stored (an inner NUL ends it earlier).
void ReadText(const char* name, const char* defaultValue, char* out, size_t outSize)
{
    char buffer[kStringBufferSize];
    size_t length = 0;
    const char* text = defaultValue;
    if (keyOpen && PlatformSettingsReadString(name, buffer, sizeof buffer, &length) && length < sizeof buffer) {
        length = strnlen(buffer, length);
        buffer[length] = '\0';
        text = buffer;
    }
    // A path cut to fit would name another folder: one too long is not used.
    if (strlen(text) >= outSize) {
        fprintf(stderr, "scuffler-launcher: %s: the path is too long; not used\n", text);
        out[0] = '\0';
        return;
    }
    memmove(out, text, strlen(text) + 1);
}

void ReadPath(const char* name, void (*defaultFolder)(char*, size_t), char* out, int size)
{
    char fallback[kLauncherPathLength + 2];
    defaultFolder(fallback, sizeof fallback);
    ReadText(name, fallback, out, size);
    // A default is empty only when it was too long to hand out; read as
    // the value, no folder stays no folder rather than the root folder.
    if (out[0] != '\0' || fallback[0] != '\0') EnsureLauncherSeparator(out, size);
}

void WriteNumber(const char* name, uint32_t value)
{
    if (keyOpen) PlatformSettingsWriteDword(name, value);
}

}  // namespace

void EnsureLauncherSeparator(char* path, int size)
{
    const char separator = PlatformPathSeparator();
    int length = static_cast<int>(strlen(path));
    if (length > 0 && path[length - 1] == separator) return;
    if (length + 1 >= size) {
        // Without its separator the folder would run into the file name
        // joined to it: it is not used at all.
        fprintf(stderr, "scuffler-launcher: %s: the path is too long to end in a separator; not used\n", path);
        path[0] = '\0';
        return;
    }
    path[length] = separator;
    path[length + 1] = '\0';
}

void ReadLauncherSettings()
{
    LauncherSettings& s = launcherSettings;
    OpenKeyForReading();  // when missing, every read gives its default
    s.fullscreen = ReadFlag("Fullscreen", true);
    s.videoModeIndex = static_cast<int32_t>(ReadNumber("VideoMode", static_cast<uint32_t>(-1)));
    s.soundEffects = ReadFlag("Sound", true);
    s.shadowDetail = ReadChoice("Shadow", 3, 1);
    s.playMusic = ReadFlag("Play Music", false);
    s.gore = ReadFlag("Gore", true);
    s.slowMotion = ReadChoice("SlowMo", 3, 2);
    s.wobbles = ReadFlag("Want Wobbles", true);
    ReadPath("Music Path", PlatformDefaultMusicFolder, s.musicPath, sizeof s.musicPath);
    ReadPath("EXE Path", PlatformExecutableFolder, s.exePath, sizeof s.exePath);
    ReadPath("Install Path", PlatformDefaultInstallFolder, s.installPath, sizeof s.installPath);
    CloseKey();
}

void WriteLauncherSettings()
{
    const LauncherSettings& s = launcherSettings;
    if (!OpenKeyForWriting()) return;
    WriteNumber("Fullscreen", s.fullscreen ? 1 : 0);
    WriteNumber("VideoMode", static_cast<uint32_t>(s.videoModeIndex));
    WriteNumber("Sound", s.soundEffects ? 1 : 0);
    WriteNumber("Shadow", static_cast<uint32_t>(s.shadowDetail));
    PlatformSettingsWriteString("Music Path", s.musicPath);
    WriteNumber("Play Music", s.playMusic ? 1 : 0);
    WriteNumber("Gore", s.gore ? 1 : 0);
    WriteNumber("SlowMo", static_cast<uint32_t>(s.slowMotion));
    WriteNumber("Want Wobbles", s.wobbles ? 1 : 0);
    CloseKey();
}
