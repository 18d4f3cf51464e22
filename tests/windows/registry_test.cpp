// The settings in the registry: HKEY_CURRENT_USER\Software\Quernwick\Scuffler3D,
// as the program writes them and as Windows' own registry tool shows them.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "core/settings.h"
#include "platform/platform.h"

namespace {

// Checks how ReadSettings and WriteSettings move the global settings to and from the user's
// registry key. The fixture deletes the key and resets the global before a test and deletes the
// key again after it, so a run wipes whatever the user had stored there. Tests plant values or let
// the program write them, then look at the global or at the listing of Windows' own reg tool. The
// flag given to both functions picks the set: true goes with the value names that begin with "SS
// ".
constexpr const char* kKey = "Software\\Quernwick\\Scuffler3D";

class Registry : public ::testing::Test {
  protected:
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kKey);
        // The global outlives a test, so without this one test's values would be the next one's
        // starting point.
        settings = Settings();
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kKey); }

    static void SetDword(const char* name, DWORD value) {
        HKEY key;
        // Opens the key or creates it. A failed ASSERT leaves only this helper, not the test that
        // called it.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }
    static void SetString(const char* name, const std::string& text) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
        // The size counts the terminating NUL, as REG_SZ requires.
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), DWORD(text.size() + 1));
        RegCloseKey(key);
    }
};

// What "reg query" prints for the key: Windows' own view of the values.
std::string RegQuery() {
    // TRUE makes both pipe ends inheritable, which the child needs for its output; the read end is
    // then taken back out.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return "";
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION info{};
    char system[MAX_PATH];
    GetSystemDirectoryA(system, sizeof system);
    std::string program = std::string(system) + "\\reg.exe";
    std::string line = "reg query HKCU\\Software\\Quernwick\\Scuffler3D";
    bool started = CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                  nullptr, &startup, &info);
    // This copy must be closed before reading: while it is open the pipe has a writer, and
    // ReadFile would never report the end.
    CloseHandle(writeEnd);
    std::string out;
    char buffer[4096];
    DWORD n;
    while (started && ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0) out.append(buffer, n);
    CloseHandle(readEnd);
    if (started) {
        // Waiting comes after reading, because a child that fills the pipe blocks until someone
        // empties it.
        WaitForSingleObject(info.hProcess, 10000);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
    return out;
}

// Cuts a row from each place the name is found to the end of its line, then wants a blank right
// after the name, the type somewhere in the row and the value at its very end. Testing the end
// lets a value contain spaces.
bool Shows(const std::string& listing, const std::string& name, const std::string& type, const std::string& value) {
    for (size_t at = listing.find(name); at != std::string::npos; at = listing.find(name, at + 1)) {
        size_t end = listing.find('\n', at);
        std::string row = listing.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // A carriage return left in place would keep the value from matching at the end of the
        // row.
        if (!row.empty() && row.back() == '\r') row.pop_back();
        if (row.compare(0, name.size() + 1, name + " ") != 0 && row.compare(0, name.size() + 1, name + "\t") != 0)
            continue;
        // The size check keeps the subtraction below from wrapping when the row is shorter than
        // the value.
        if (row.find(type) != std::string::npos && row.size() >= value.size() &&
            row.compare(row.size() - value.size(), value.size(), value) == 0)
            return true;
    }
    return false;
}

}  // namespace

TEST_F(Registry, NoKeyGivesTheDefaultsAndNothingIsWrittenByReading) {
    ReadSettings(true);
    Settings defaults;
    EXPECT_TRUE(settings.fullscreen);
    EXPECT_EQ(settings.soundEffects, defaults.soundEffects);
    EXPECT_EQ(settings.shadowDetail, defaults.shadowDetail);
    EXPECT_EQ(settings.cpuPriority, defaults.cpuPriority);
    char fallback[kMaxPath];
    PlatformDefaultDataFolder(fallback, sizeof fallback);
    // The data folder's default comes from the platform layer, not from a fresh Settings.
    EXPECT_STREQ(settings.dataPath, fallback);
    HKEY key;
    // Opening, unlike creating, fails on a missing key, which shows that reading did not make one.
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
}

TEST_F(Registry, BothSetsRoundTripApartAndShowAsTypedValues) {
    ReadSettings(false);
    settings.gore = false;
    settings.shadowDetail = ShadowLow;
    std::strcpy(settings.musicPath, "C:\\Music\\Fights\\");
    WriteSettings(false);
    // Clears the first set's values so that they cannot slip into the second through the global.
    settings = Settings();
    ReadSettings(true);
    settings.gore = true;
    settings.shadowDetail = ShadowHigh;
    WriteSettings(true);

    std::string listing = RegQuery();
    EXPECT_TRUE(Shows(listing, "Gore", "REG_DWORD", "0x0")) << listing;
    EXPECT_TRUE(Shows(listing, "SS Gore", "REG_DWORD", "0x1")) << listing;
    EXPECT_TRUE(Shows(listing, "Shadow", "REG_DWORD", "0x0")) << listing;
    EXPECT_TRUE(Shows(listing, "SS Shadow", "REG_DWORD", "0x2")) << listing;
    EXPECT_TRUE(Shows(listing, "Music Path", "REG_SZ", "C:\\Music\\Fights\\")) << listing;

    // After the reset, the changed values can only come from the registry.
    settings = Settings();
    ReadSettings(false);
    EXPECT_FALSE(settings.gore);
    EXPECT_EQ(settings.shadowDetail, ShadowLow);
    EXPECT_STREQ(settings.musicPath, "C:\\Music\\Fights\\");
    settings = Settings();
    ReadSettings(true);
    EXPECT_TRUE(settings.gore);
    EXPECT_EQ(settings.shadowDetail, ShadowHigh);
}

TEST_F(Registry, OutOfRangeAndOverlongValuesFallBackOneByOne) {
    SetDword("Shadow", 7);
    // All bits set, which is -1 if taken as a signed number.
    SetDword("SlowMo", 0xFFFFFFFF);
    SetDword("Gore", 0);
    // At 303 characters the path is too long and must be dropped for the default folder, not cut
    // short.
    SetString("Data Path", "C:\\" + std::string(300, 'd'));
    SetString("VideoMode", "text where a number belongs");
    ReadSettings(false);
    Settings defaults;
    EXPECT_EQ(settings.shadowDetail, defaults.shadowDetail);
    EXPECT_EQ(settings.slowMotion, defaults.slowMotion);
    EXPECT_FALSE(settings.gore) << "a good value among broken ones still reads";
    // A value of the wrong type leaves the index at -1.
    EXPECT_EQ(settings.videoModeIndex, -1);
    char fallback[kMaxPath];
    PlatformDefaultDataFolder(fallback, sizeof fallback);
    EXPECT_STREQ(settings.dataPath, fallback);
}
