// Without any display the dialogs neither crash nor hang: the runner
// reports -1, message boxes go to standard error, the folder chooser
// reports a cancel. And the video-mode position the dialogs open on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/dialog.h"
#include "shell/dialog_kit.h"

namespace {

intptr_t NeverCalled(PlatformDialog*, uint32_t, uintptr_t, intptr_t)
{
    ADD_FAILURE() << "a dialog procedure ran without a display";
    return 0;
}

TEST(DialogsWithoutDisplay, FailQuietlyAndSayWhy)
{
    unsetenv("DISPLAY");
    const DialogControl controls[] = {{DialogIdOk, DialogDefaultPushButton, "OK", 10, 10, 50, 14}};
    const DialogTemplate dialog = {"Lonely", 100, 40, "MS Sans Serif", 8, controls, 1};

    testing::internal::CaptureStderr();
    EXPECT_EQ(PlatformRunDialog(&dialog, NeverCalled, nullptr, 0), -1);
    PlatformDialogMessageBox(nullptr, "Unable to launch the game!", "Error!", MessageBoxError);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Lonely"), std::string::npos);
    EXPECT_NE(errors.find("Error!: Unable to launch the game!"), std::string::npos);

    char folder[64] = "unchanged";
    EXPECT_FALSE(PlatformChooseFolder(nullptr, folder, sizeof folder));
    EXPECT_STREQ(folder, "unchanged");
}

// The drop-down opens on the position of the stored mode index: the last
// one holding it, or the desktop's mode when none does.
TEST(DisplayModeList, PositionOfAStoredIndex)
{
    const int list[] = {0, 3, 5, 3};
    struct Case {
        int32_t stored;
        int expected;
    } cases[] = {{3, 3}, {5, 2}, {0, 0}, {7, 0}, {-1, 0}};
    for (const Case& c : cases) EXPECT_EQ(DisplayModePosition(list, 4, c.stored), c.expected) << c.stored;
    EXPECT_EQ(DisplayModePosition(nullptr, 0, 3), 0) << "no list after running out of memory";
}

}  // namespace
