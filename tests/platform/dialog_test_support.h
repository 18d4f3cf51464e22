// Helpers for the dialog tests: run a dialog with a function that acts on
// it once it is shown, and look at the settings store the way the programs
// do.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialog.h"
#include "platform/platform.h"

namespace dialog_test {

using DialogAction = std::function<void(PlatformDialog*)>;

// Every dialog shown while `action` is installed is handed to it; nested
// dialogs (message boxes) arrive while the outer action is still running.
inline DialogAction& CurrentAction()
{
    static DialogAction action;
    return action;
}

inline void CallAction(PlatformDialog* dialog, void*)
{
    if (CurrentAction()) CurrentAction()(dialog);
}

struct ScopedDialogAction {
    explicit ScopedDialogAction(DialogAction action)
    {
        CurrentAction() = std::move(action);
        PlatformSetDialogShownHook(CallAction, nullptr);
    }
    ~ScopedDialogAction()
    {
        PlatformSetDialogShownHook(nullptr, nullptr);
        CurrentAction() = nullptr;
    }
};

constexpr const char* kProduct = "Scuffler3D";

inline std::string SettingsFile()
{
    char path[1024];
    PlatformSettingsPath(kProduct, path, sizeof path);
    return path;
}

inline void RemoveSettings() { std::remove(SettingsFile().c_str()); }

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct StoredNumber {
    const char* name;
    uint32_t value;
};

inline void StoreValues(const std::vector<StoredNumber>& numbers, const std::vector<std::pair<const char*, const char*>>& strings = {})
{
    ASSERT_TRUE(PlatformSettingsOpenWrite(kProduct));
    for (const StoredNumber& number : numbers) PlatformSettingsWriteDword(number.name, number.value);
    for (const auto& text : strings) PlatformSettingsWriteString(text.first, text.second);
    ASSERT_TRUE(PlatformSettingsClose());
}

// The stored number, or `missing` when there is none.
inline int64_t StoredDword(const char* name, int64_t missing = -999)
{
    uint32_t value = 0;
    bool found = PlatformSettingsOpenRead(kProduct) && PlatformSettingsReadDword(name, &value);
    PlatformSettingsClose();
    return found ? static_cast<int64_t>(static_cast<int32_t>(value)) : missing;
}

inline std::string StoredString(const char* name)
{
    char buffer[1024];
    size_t length = 0;
    bool found = PlatformSettingsOpenRead(kProduct) && PlatformSettingsReadString(name, buffer, sizeof buffer, &length);
    PlatformSettingsClose();
    if (!found) return "<missing>";
    return std::string(buffer, length > 0 && buffer[length - 1] == '\0' ? length - 1 : length);
}

// Value names in file order: the text of each line between its first pair
// of quotes.
inline std::vector<std::string> StoredNames()
{
    std::vector<std::string> names;
    std::istringstream lines(FileBytes(SettingsFile()));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] != '"') continue;
        size_t end = line.find('"', 1);
        if (end != std::string::npos) names.push_back(line.substr(1, end - 1));
    }
    return names;
}

// A stand-in program at `path` that writes its argument count and then its
// arguments, one a line, to `record` (whole, so a reader never sees half).
inline bool WriteRecordingScript(const std::string& path, const std::string& record)
{
    std::ofstream script(path);
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record << ".part'\nmv '" << record << ".part' '"
           << record << "'\n";
    script.close();
    return script.good() && chmod(path.c_str(), 0755) == 0;
}

// The record of a stand-in program; empty when it has not run within a few
// seconds.
inline std::string WaitForRecord(const std::string& record)
{
    for (int i = 0; i < 100; ++i) {
        std::string text = FileBytes(record);
        if (!text.empty()) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}

// Puts a folder first on PATH while it lives, so programs started by name
// are looked for there.
struct ScopedPathPrefix {
    explicit ScopedPathPrefix(const std::string& folder)
    {
        const char* path = std::getenv("PATH");
        saved = path ? path : "";
        setenv("PATH", (folder + ":" + saved).c_str(), 1);
    }
    ~ScopedPathPrefix() { setenv("PATH", saved.c_str(), 1); }
    std::string saved;
};

// A fresh folder for this test under the test's own config folder.
inline std::string TestFolder()
{
    const char* base = std::getenv("XDG_CONFIG_HOME");
    std::string root = base ? base : "/tmp";
    mkdir(root.c_str(), 0700);
    std::string folder = root + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    mkdir(folder.c_str(), 0700);
    return folder;
}

// Saves the screen around the dialog when SCUFFLER_DIALOG_SCREENSHOT names
// a PNG file, for looking at the layout.
inline void ScreenshotIfAsked(PlatformDialog* dialog)
{
    const char* file = std::getenv("SCUFFLER_DIALOG_SCREENSHOT");
    if (!file || !*file) return;
    PlatformDialogPump(0.3);
    int x, y, w, h;
    PlatformDialogScreenRect(dialog, &x, &y, &w, &h);
    std::string command = "import -window root -crop " + std::to_string(w + 16) + "x" + std::to_string(h + 16) +
                          "+" + std::to_string(x > 8 ? x - 8 : 0) + "+" + std::to_string(y > 8 ? y - 8 : 0) +
                          " '" + file + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "screenshot failed: " << command;
}

// The control ids both programs' settings dialogs give the same controls.
constexpr int kVideoMode = 1001, kSound = 1002, kShadow = 1003, kPlayMusic = 1004, kMusicFolder = 1005;
constexpr int kGore = 1006, kSlowMotion = 1007, kWobbles = 1008, kHelp = 1009;

// A test of one program's dialog: each starts with no settings store, and
// Run shows the dialog with `action` acting on it.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { RemoveSettings(); }

    virtual int RunDialog() = 0;

    int Run(DialogAction action)
    {
        ScopedDialogAction scoped(std::move(action));
        return RunDialog();
    }

    // After one check box was pressed and OK taken: every value of
    // `defaults` is stored as it was, but `flipped`, which is inverted.
    static void ExpectOnlyFlipped(const std::vector<StoredNumber>& defaults, const char* flipped)
    {
        for (const StoredNumber& value : defaults) {
            int64_t expected = std::string(value.name) == flipped ? 1 - value.value : value.value;
            EXPECT_EQ(StoredDword(value.name), expected) << value.name;
        }
    }

    // What Help hands the desktop to open, with "Install Path" stored as
    // `installPath`; a stand-in xdg-open in `folder` records it.
    std::string DocumentOpenedByHelp(const std::string& folder, const char* installPath)
    {
        std::string opened = folder + "opened";
        std::remove(opened.c_str());
        if (!WriteRecordingScript(folder + "xdg-open", opened)) return "<no stand-in>";
        ScopedPathPrefix path(folder);
        StoreValues({}, {{"Install Path", installPath}});
        Run([](PlatformDialog* dialog) {
            EXPECT_TRUE(PlatformDialogPress(dialog, kHelp));
            PlatformDialogPress(dialog, DialogIdCancel);
        });
        return WaitForRecord(opened);
    }
};

}  // namespace dialog_test
