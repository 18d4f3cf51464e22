// The command lines Windows starts a screensaver with, as the program's
// C runtime hands them over, and the modes they choose.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "shell/app_globals.h"
#include "shell/command_line.h"

// From shell/entry.h, whose WinMain(const char*) cannot sit beside windows.h's.
void JoinArguments(int argc, char** argv, char* out, int size);

namespace {

int dialogRuns = 0;
bool dialogOwned = false;

// Splits a command line as the C runtime does for main's arguments.
std::vector<std::string> Split(const std::string& line) {
    std::wstring wide(line.begin(), line.end());
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(wide.c_str(), &count);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        std::wstring w = words[i];
        out.push_back(std::string(w.begin(), w.end()));
    }
    LocalFree(words);
    return out;
}

int Parse(const std::string& line) {
    std::vector<std::string> words = Split("Scuffler.scr " + line);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    char joined[1024];
    JoinArguments(int(argv.size()), argv.data(), joined, sizeof joined);
    screensaverMode = previewMode = hostedMode = false;
    previewParent = 0;
    dialogRuns = 0;
    dialogOwned = false;
    return ParseCommandLine(joined);
}

}  // namespace

int RunSettingsDialog(bool ownedByForeground, uint64_t) {
    ++dialogRuns;
    dialogOwned = ownedByForeground;
    return 1;
}

TEST(WindowsCommandLine, EveryFormWindowsUsesChoosesItsMode) {
    // A message-only window: a real handle, with no display needed.
    HWND host = CreateWindowExA(0, "STATIC", "host", 0, 0, 0, 152, 112, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    std::string hwnd = std::to_string(uintptr_t(host));
    enum Mode { Dialog, OwnedDialog, Saver, Preview, Game, Exit };
    struct Case {
        std::string line;
        Mode mode;
    } cases[] = {
        {"", Dialog},                    // Settings from Explorer's menu
        {"/c:" + hwnd, OwnedDialog},     // Settings from the Screen Saver page
        {"/C", OwnedDialog},
        {"/s", Saver},                   {"/S", Saver},
        {"/p " + hwnd, Preview},         {"/P " + hwnd, Preview},
        {"/a " + hwnd, Exit},            // password change: nothing to do
        {"/R", Game},                    {"/r", Game},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        int result = Parse(c.line);
        bool dialog = c.mode == Dialog || c.mode == OwnedDialog;
        EXPECT_EQ(result, dialog ? 1 : c.mode == Exit ? 0 : -1);
        EXPECT_EQ(dialogRuns, dialog ? 1 : 0);
        EXPECT_EQ(dialogOwned, c.mode == OwnedDialog);
        EXPECT_EQ(screensaverMode, c.mode == Saver || c.mode == Preview);
        EXPECT_EQ(previewMode, c.mode == Preview);
        EXPECT_EQ(previewParent, c.mode == Preview ? uint64_t(uintptr_t(host)) : 0u);
    }
    DestroyWindow(host);
    Parse("/p " + hwnd);
    EXPECT_EQ(previewParent, 0u) << "a window that is gone is no preview host";
}
