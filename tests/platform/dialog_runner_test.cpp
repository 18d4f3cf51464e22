// The dialog runner itself, on small templates: what a procedure receives,
// what pressing and choosing do, the layout in dialog units, lists that
// keep their texts, pictures, message boxes, and the keyboard.
#include <cstdlib>
#include <string>
#include <vector>

#include "dialog_test_support.h"

using namespace dialog_test;

namespace {

// Runs one small template through PlatformRunDialog and checks what its procedure and its controls
// do. Each fixture test hands Run an action, which is called with the dialog once it is shown and
// presses, chooses or reads controls. RecordingProc logs every message it gets in received and
// ends the dialog on OK or Cancel, so an action normally finishes by pressing one of these. The
// tests look at the log and the returned code after Run. received and endOnInit are shared globals
// that SetUp resets.
constexpr int kCheck = 100, kButton = 101, kList = 102, kLabel = 103;

// The four numbers are x, y, width and height in dialog units, not pixels. The picture and the
// group box share kDialogStatic, an id that cannot be pressed.
const DialogControl kControls[] = {
    {kDialogStatic, DialogPicture, nullptr, 10, 10, 100, 40},
    {kDialogStatic, DialogGroupBox, "Group", 5, 55, 190, 60},
    {kCheck, DialogCheckBox, "Check", 10, 65, 60, 10},
    {kButton, DialogPushButton, "Button", 10, 80, 60, 14},
    {kList, DialogDropDownList, nullptr, 80, 65, 100, 60},
    {kLabel, DialogLabel, "Label", 80, 100, 60, 8},
    {DialogIdOk, DialogDefaultPushButton, "OK", 80, 120, 50, 14},
    {DialogIdCancel, DialogPushButton, "Cancel", 140, 120, 50, 14},
};
// Tests depend on these values: 200 x 140 units must come out as 300 x 228 pixels, and "Runner" is
// the caption expected in the message box test.
const DialogTemplate kTemplate = {"Runner", 200, 140, "MS Sans Serif", 8, kControls,
                                  static_cast<int>(std::size(kControls))};

// One call of the procedure. id and notification are split out of wParam for every message, but
// the tests read them only for commands; lParam carries Run's initParam on init.
struct Received {
    uint32_t message;
    int id;
    int notification;
    intptr_t lParam;
};
std::vector<Received> received;
bool endOnInit = false;

// Logs the message before acting on it, so the OK or Cancel that ends the dialog is in the log as
// well. The list is filled on init, so an action finds two entries with entry 0 selected. Ending
// with the control's id makes that id the result of Run.
intptr_t RecordingProc(PlatformDialog* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    received.push_back({message, DialogCommandId(wParam), DialogCommandNotification(wParam), lParam});
    if (message == DialogMsgInit) {
        PlatformDialogAddListEntry(dialog, kList, "first");
        PlatformDialogAddListEntry(dialog, kList, "second");
        PlatformDialogSelectListEntry(dialog, kList, 0);
        // 7 is unlike the OK and Cancel codes, so a test can tell that the dialog ended here.
        if (endOnInit) PlatformEndDialog(dialog, 7);
    }
    if (message == DialogMsgCommand && (DialogCommandId(wParam) == DialogIdOk || DialogCommandId(wParam) == DialogIdCancel))
        PlatformEndDialog(dialog, DialogCommandId(wParam));
    return 0;
}

class DialogRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        received.clear();
        endOnInit = false;
    }
    int Run(DialogAction action, intptr_t initParam = 0)
    {
        // Lives until PlatformRunDialog has returned, so nested message boxes reach the same
        // action. Its destructor then removes the hook, and no later dialog can call a lambda
        // whose captured locals are gone.
        ScopedDialogAction scoped(std::move(action));
        return PlatformRunDialog(&kTemplate, RecordingProc, nullptr, initParam);
    }
};

TEST_F(DialogRunnerTest, InitComesFirstThenOneCommandPerPress)
{
    int code = Run(
        [](PlatformDialog* dialog) {
            EXPECT_TRUE(PlatformDialogPress(dialog, kCheck));
            EXPECT_TRUE(PlatformDialogIsChecked(dialog, kCheck));  // the box toggles its own mark
            EXPECT_TRUE(PlatformDialogPress(dialog, kButton));
            EXPECT_TRUE(PlatformDialogChoose(dialog, kList, 1));
            EXPECT_FALSE(PlatformDialogPress(dialog, kDialogStatic));
            EXPECT_FALSE(PlatformDialogPress(dialog, 9999));
            EXPECT_TRUE(PlatformDialogPress(dialog, DialogIdOk));
            EXPECT_FALSE(PlatformDialogPress(dialog, kButton));  // ended: nothing more arrives
        },
        42);
    EXPECT_EQ(code, DialogIdOk);
    // Init plus the four accepted inputs. The two refused presses and the one after the end add
    // nothing, and neither does selecting entry 0 from code during init.
    ASSERT_EQ(received.size(), 5u);
    EXPECT_EQ(received[0].message, DialogMsgInit);
    EXPECT_EQ(received[0].lParam, 42);
    const int ids[] = {kCheck, kButton, kList, DialogIdOk};
    const int notifications[] = {DialogClicked, DialogClicked, DialogSelectionChanged, DialogClicked};
    for (int i = 0; i < 4; ++i) {
        // The offset of 1 skips the init message.
        EXPECT_EQ(received[i + 1].message, DialogMsgCommand);
        EXPECT_EQ(received[i + 1].id, ids[i]);
        EXPECT_EQ(received[i + 1].notification, notifications[i]);
    }
}

TEST_F(DialogRunnerTest, GreyedControlsCannotBePressed)
{
    Run([](PlatformDialog* dialog) {
        for (int id : {kCheck, kButton, kList}) PlatformDialogEnable(dialog, id, false);
        EXPECT_FALSE(PlatformDialogPress(dialog, kCheck));
        EXPECT_FALSE(PlatformDialogIsChecked(dialog, kCheck));
        EXPECT_FALSE(PlatformDialogPress(dialog, kButton));
        EXPECT_FALSE(PlatformDialogChoose(dialog, kList, 1));
        // Still the entry selected during init, so the refused choice changed nothing.
        EXPECT_EQ(PlatformDialogListSelection(dialog, kList), 0);
        PlatformDialogEnable(dialog, kButton, true);
        EXPECT_TRUE(PlatformDialogPress(dialog, kButton));
        PlatformDialogPress(dialog, DialogIdCancel);
    });
    // Init, the button after it was enabled again, and Cancel; the presses on greyed controls
    // leave no trace.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[1].id, kButton);
}

TEST_F(DialogRunnerTest, EndingDuringInitNeverShowsTheDialog)
{
    endOnInit = true;
    bool shown = false;
    EXPECT_EQ(Run([&](PlatformDialog*) { shown = true; }), 7);
    EXPECT_FALSE(shown);
}

// Dialog units become pixels with the 6 x 13 base units of 8 pt MS Sans
// Serif, and the dialog sits in the middle of the 1280 x 1024 screen.
TEST_F(DialogRunnerTest, LaysOutInDialogUnitsAndCentres)
{
    Run([](PlatformDialog* dialog) {
        int x, y, w, h;
        PlatformDialogScreenRect(dialog, &x, &y, &w, &h);
        // A horizontal unit is a quarter of the base width: 200 * 6 / 4 = 300.
        EXPECT_EQ(w, 300);
        EXPECT_EQ(h, 228);  // 140 * 13 / 8, rounded
        // Centring gives x = (1280 - 300) / 2 = 490 and y = (1024 - 228) / 2 = 398; one pixel
        // either way is allowed for rounding.
        EXPECT_NEAR(x, (1280 - w) / 2, 1);
        EXPECT_NEAR(y, (1024 - h) / 2, 1);
        PlatformDialogPress(dialog, DialogIdCancel);
    });
}

TEST_F(DialogRunnerTest, ListEntriesShowAsGiven)
{
    // Slashes, ampersands, underscores and backslashes are characters a menu widget may treat as
    // markup; here they must come back unchanged.
    const std::vector<std::string> entries = {"a/b", "R&D", "_under", "back\\slash", "1024x768 32bits 60Hz"};
    Run([&](PlatformDialog* dialog) {
        // Removes the two entries added during init, which would otherwise shift every index below
        // by two.
        PlatformDialogClearList(dialog, kList);
        EXPECT_EQ(PlatformDialogListSelection(dialog, kList), -1);
        for (const std::string& entry : entries) PlatformDialogAddListEntry(dialog, kList, entry.c_str());
        ASSERT_EQ(PlatformDialogListCount(dialog, kList), static_cast<int>(entries.size()));
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            EXPECT_EQ(PlatformDialogListEntry(dialog, kList, i), entries[i]);
            // Every entry is one item of the widget: no sub-menus, no dividers.
            PlatformDialogSelectListEntry(dialog, kList, i);
            EXPECT_EQ(PlatformDialogListSelection(dialog, kList), i);
        }
        // The loop left entry 4 selected, and that selection must survive.
        PlatformDialogSelectListEntry(dialog, kList, 99);  // out of range: unchanged
        EXPECT_EQ(PlatformDialogListSelection(dialog, kList), static_cast<int>(entries.size()) - 1);
        PlatformDialogPress(dialog, DialogIdCancel);
    });
}

TEST_F(DialogRunnerTest, TextsPictureAndIcon)
{
    Run([](PlatformDialog* dialog) {
        PlatformDialogSetText(dialog, kButton, "/home/me/R&B @music/");
        EXPECT_STREQ(PlatformDialogText(dialog, kButton), "/home/me/R&B @music/");
        EXPECT_STREQ(PlatformDialogText(dialog, kLabel), "Label");
        // The template has a picture control, but it counts as empty until an image is set.
        EXPECT_FALSE(PlatformDialogHasPicture(dialog, nullptr, nullptr));

        std::vector<uint8_t> rgb(30 * 10 * 3, 200);
        PlatformDialogSetPicture(dialog, rgb.data(), 30, 10);
        int w = 0, h = 0;
        EXPECT_TRUE(PlatformDialogHasPicture(dialog, &w, &h));
        // The size reported is the control's, not the 30 x 10 of the image: 100 * 6 / 4 = 150 and
        // 40 * 13 / 8 = 65.
        EXPECT_EQ(w, 150);  // the control's 100 x 40 units
        EXPECT_EQ(h, 65);
        // Neither a null image nor a zero width may clear the picture already set.
        PlatformDialogSetPicture(dialog, nullptr, 30, 10);  // ignored
        PlatformDialogSetPicture(dialog, rgb.data(), 0, 10);
        EXPECT_TRUE(PlatformDialogHasPicture(dialog, nullptr, nullptr));

        std::vector<uint8_t> rgba(16 * 16 * 4, 255);
        EXPECT_FALSE(PlatformDialogHasIcon(dialog));
        PlatformDialogSetIcon(dialog, rgba.data(), 16, 16);
        EXPECT_TRUE(PlatformDialogHasIcon(dialog));
        PlatformDialogPump(0.05);
        PlatformDialogPress(dialog, DialogIdCancel);
    });
}

TEST_F(DialogRunnerTest, MessageBoxOwnedByADialog)
{
    std::vector<std::string> captions;
    std::string text;
    Run([&](PlatformDialog* dialog) {
        captions.push_back(PlatformDialogCaption(dialog));
        // The same action runs twice, the second time nested inside PlatformDialogMessageBox. The
        // number of captions tells the calls apart: 1 is the outer dialog, 2 the box. The inner
        // call presses the box's OK, which lets the outer call go on to its own.
        if (captions.size() == 1) {
            PlatformDialogMessageBox(dialog, "line one\nline two", "Error!", MessageBoxError);
            PlatformDialogPress(dialog, DialogIdOk);
            return;
        }
        // Copied into a string because the box is gone by the time the text is checked after Run.
        text = PlatformDialogText(dialog, kMessageBoxTextId);
        EXPECT_STREQ(PlatformDialogText(dialog, DialogIdOk), "OK");
        int x, y, w, h;
        PlatformDialogScreenRect(dialog, &x, &y, &w, &h);
        EXPECT_GT(w, 100);
        EXPECT_TRUE(PlatformDialogPress(dialog, DialogIdOk));
    });
    EXPECT_EQ(captions, (std::vector<std::string>{"Runner", "Error!"}));
    EXPECT_EQ(text, "line one\nline two");
}

// Real key presses through the X server: Enter presses the default button,
// Escape cancels.
TEST_F(DialogRunnerTest, EnterAndEscapeFromTheKeyboard)
{
    if (std::system("command -v xdotool > /dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    struct KeyCase {
        const char* key;
        int code;
    };
    for (const KeyCase& key : {KeyCase{"Return", DialogIdOk}, KeyCase{"Escape", DialogIdCancel}}) {
        SCOPED_TRACE(key.key);
        // The action presses nothing itself, so the returned code has to come from the key.
        int code = Run([&](PlatformDialog* dialog) {
            int x, y, w, h;
            PlatformDialogScreenRect(dialog, &x, &y, &w, &h);
            // Puts the pointer over the dialog, five pixels below its top edge, before sending the
            // key. With X's pointer-root focus, as is usual without a window manager, keys go to
            // the window under the pointer.
            std::string command = "xdotool mousemove " + std::to_string(x + w / 2) + " " + std::to_string(y + 5) +
                                  " key " + key.key;
            ASSERT_EQ(std::system(command.c_str()), 0);
            PlatformDialogPump(1.0);  // the key ends the dialog from inside the loop
        });
        EXPECT_EQ(code, key.code);
    }
}

TEST(DialogRunnerWithoutTemplate, RefusesToRun)
{
    // No action is installed here, so a dialog that did open would have nothing to press its
    // buttons.
    EXPECT_EQ(PlatformRunDialog(nullptr, RecordingProc, nullptr, 0), -1);
}

}  // namespace
