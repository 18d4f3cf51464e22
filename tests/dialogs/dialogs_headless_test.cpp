// Without any display the dialogs neither crash nor hang: the runner
// reports -1, message boxes go to standard error, the folder chooser
// reports a cancel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/dialog.h"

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

}  // namespace
