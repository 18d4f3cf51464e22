// The settings dialog and the launcher as Windows shows them: the dialog
// templates among the resources lay out exactly what the dialogs' tables
// say, the settings dialog is modal to and centred on the window "/c:"
// names, OK writes the screensaver set and Cancel nothing, and a game that
// will not start is reported in the system's message box.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "launcher_dialog.h"
#include "platform/dialog.h"
#include "shell/settings_dialog.h"

namespace {

using Action = std::function<void(PlatformDialog*)>;
std::vector<Action> actions;  // one per dialog shown, in order

// Called by the platform layer for a dialog that has just been shown. A dialog no test planned for
// finds the list empty and is cancelled, so it cannot hold up the run.
void RunNextAction(PlatformDialog* dialog, void*) {
    if (actions.empty()) {
        PlatformEndDialog(dialog, DialogIdCancel);
        return;
    }
    // Copied and taken off the list before it runs: an action that brings up another dialog
    // re-enters this hook, which must then find the next action in front.
    Action action = actions.front();
    actions.erase(actions.begin());
    action(dialog);
    // Where the action has already ended the dialog, the first result has to stand: the tests that
    // press OK expect DialogIdOk back although this call follows.
    PlatformEndDialog(dialog, DialogIdCancel);  // a failed action must not leave the dialog waiting
}

// Keeps the hook installed for one scope. It must be constructed before the dialog is run, and its
// destructor drops unused actions so that none reach the next test.
struct ScopedActions {
    explicit ScopedActions(std::vector<Action> list) {
        actions = std::move(list);
        PlatformSetDialogShownHook(RunNextAction, nullptr);
    }
    ~ScopedActions() {
        PlatformSetDialogShownHook(nullptr, nullptr);
        actions.clear();
    }
};

// 32770 is the class atom of the system's dialog windows. The search covers top-level windows and
// takes the first with this caption, so two open dialogs of the same caption could not be told
// apart.
HWND WindowOf(PlatformDialog* dialog) { return FindWindowA(MAKEINTATOM(32770), PlatformDialogCaption(dialog)); }

const char* kKey = "Software\\Quernwick\\Scuffler3D";

// Deletes the real key of the user running the tests. The result is ignored because a missing key
// is just as good.
void ClearSettingsKey() { RegDeleteTreeA(HKEY_CURRENT_USER, kKey); }

// A number of the key, or -1 when it is missing.
long ReadNumber(const char* name) {
    DWORD value = 0, size = sizeof value;
    // The flag admits REG_DWORD alone, so a value stored as text counts as missing too.
    if (RegGetValueA(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return -1;
    return long(value);
}

// ---------------------------------------------------------------------------
// The templates
// ---------------------------------------------------------------------------

struct Child {
    int id;
    std::string className;
    DWORD style;
    RECT rect;  // in the dialog's client area
    std::string text;

    bool operator==(const Child& o) const {
        return id == o.id && className == o.className && style == o.style && EqualRect(&rect, &o.rect) &&
               text == o.text;
    }
};

// The letters after '&' underline a mnemonic; they are not part of the text.
std::string WithoutMnemonics(const char* text) {
    // "S&ound" becomes "Sound", so two layouts that underline different letters still compare
    // equal.
    std::string plain;
    for (const char* c = text; *c; ++c)
        if (*c != '&') plain += *c;
    return plain;
}

// Lists the direct children in Z order, which for a dialog is the order its controls were created
// in. The template test relies on this to pair child i with control i of the table.
std::vector<Child> ChildrenOf(HWND dialog) {
    std::vector<Child> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        Child c;
        c.id = GetDlgCtrlID(child);
        char buffer[512] = "";
        GetClassNameA(child, buffer, sizeof buffer);
        c.className = buffer;
        // Being enabled is a state that can change while the dialog runs, not part of the layout.
        c.style = DWORD(GetWindowLongA(child, GWL_STYLE)) & ~WS_DISABLED;
        GetWindowRect(child, &c.rect);
        // Converts the rectangle, taken as two points, from screen to client coordinates;
        // otherwise the dialog's own position would enter the comparison.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&c.rect), 2);
        GetWindowTextA(child, buffer, sizeof buffer);
        // A combo box's text can be its current choice rather than a label, so it is left out.
        c.text = c.className == "ComboBox" ? "" : WithoutMnemonics(buffer);
        children.push_back(c);
    }
    return children;
}

struct DialogUnderTest {
    const char* name;
    const DialogTemplate& (*layout)();
    DialogProc proc;
};

const DialogUnderTest kDialogs[] = {
    {"the screensaver settings", SettingsDialogTemplate, SettingsDialogProc},
    {"the launcher", LauncherDialogTemplate, LauncherDialogProc},
};

// Runs the dialog modally and collects its controls from inside the hook, since the windows are
// gone once PlatformRunDialog returns.
std::vector<Child> LaidOut(const DialogTemplate& layout, DialogProc proc) {
    std::vector<Child> children;
    ScopedActions scoped({[&](PlatformDialog* dialog) {
        children = ChildrenOf(WindowOf(dialog));
        PlatformEndDialog(dialog, DialogIdCancel);
    }});
    EXPECT_EQ(PlatformRunDialog(&layout, proc, nullptr, 0), DialogIdCancel);
    return children;
}

TEST(WindowsDialogs, ResourceTemplatesLayOutTheDialogsTables) {
    ClearSettingsKey();
    for (const DialogUnderTest& d : kDialogs) {
        SCOPED_TRACE(d.name);
        const DialogTemplate& layout = d.layout();
        // With 0 here both runs would be built from the table, and the comparison would prove
        // nothing.
        ASSERT_NE(layout.resourceId, 0);
        std::vector<Child> fromResource = LaidOut(layout, d.proc);
        // The change is made to a copy, so the dialog's own template keeps its resource id.
        DialogTemplate tableOnly = layout;
        tableOnly.resourceId = 0;
        std::vector<Child> fromTable = LaidOut(tableOnly, d.proc);
        ASSERT_EQ(fromResource.size(), size_t(layout.controlCount));
        // Both sizes are settled before the loop, which uses one index for all three lists.
        ASSERT_EQ(fromResource.size(), fromTable.size());
        for (size_t i = 0; i < fromResource.size(); ++i) {
            SCOPED_TRACE(layout.controls[i].text ? layout.controls[i].text : "(no text)");
            // Only the low 16 bits count: -1 and 65535 both mask to 65535.
            EXPECT_EQ(fromResource[i].id & 0xFFFF, layout.controls[i].id & 0xFFFF);
            EXPECT_TRUE(fromResource[i] == fromTable[i]) << "the resource template and the table differ";
        }
    }
    ClearSettingsKey();
}

// ---------------------------------------------------------------------------
// The settings dialog
// ---------------------------------------------------------------------------

struct HostWindow {
    HWND window = CreateWindowExA(0, "STATIC", "Screen Saver Settings", WS_POPUP | WS_CAPTION | WS_VISIBLE, 60, 40,
                                  640, 560, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ~HostWindow() { DestroyWindow(window); }
};

TEST(WindowsDialogs, SettingsAreModalToAndCentredOnTheWindowGiven) {
    ClearSettingsKey();
    HostWindow host;
    ASSERT_NE(host.window, nullptr);
    bool hostDisabled = false;
    HWND owner = nullptr;
    POINT dialogCentre = {}, hostCentre = {};
    // Everything is measured while the dialog is up and checked afterwards, when its window no
    // longer exists.
    ScopedActions scoped({[&](PlatformDialog* dialog) {
        HWND window = WindowOf(dialog);
        hostDisabled = !IsWindowEnabled(host.window);
        owner = GetWindow(window, GW_OWNER);
        RECT d, h;
        GetWindowRect(window, &d);
        GetWindowRect(host.window, &h);
        dialogCentre = {(d.left + d.right) / 2, (d.top + d.bottom) / 2};
        // Created at 60,40 and 640 by 560 in size, the host has its centre at (60 + 700) / 2 = 380
        // and (40 + 600) / 2 = 320.
        hostCentre = {(h.left + h.right) / 2, (h.top + h.bottom) / 2};
        PlatformEndDialog(dialog, DialogIdCancel);
    }});
    EXPECT_EQ(RunSettingsDialog(true, uint64_t(uintptr_t(host.window))), DialogIdCancel);
    EXPECT_TRUE(hostDisabled);
    EXPECT_EQ(owner, host.window);
    // One pixel of slack, because halving an odd size rounds.
    EXPECT_NEAR(dialogCentre.x, hostCentre.x, 1);
    EXPECT_NEAR(dialogCentre.y, hostCentre.y, 1);
    EXPECT_TRUE(IsWindowEnabled(host.window)) << "the owner is given back";
}

// These must equal the ids in the settings dialog's table, since the calls below address controls
// by number.
enum SettingsId { IdSoundEffects = 1002, IdShadowDetail = 1003, IdGore = 1006, IdCpuPriority = 1010 };

TEST(WindowsDialogs, OkWritesTheScreensaverSetAndCancelNothing) {
    ClearSettingsKey();
    // Cancel goes first: had it saved the cleared box, the second pass would find IdGore unchecked
    // and fail at its first check.
    for (int button : {DialogIdCancel, DialogIdOk}) {
        SCOPED_TRACE(button == DialogIdOk ? "OK" : "Cancel");
        ScopedActions scoped({[&](PlatformDialog* dialog) {
            EXPECT_TRUE(PlatformDialogIsChecked(dialog, IdGore));
            // A press toggles the box, so the checked default turns into the 0 read back below.
            EXPECT_TRUE(PlatformDialogPress(dialog, IdGore));
            EXPECT_TRUE(PlatformDialogPress(dialog, IdSoundEffects));
            EXPECT_TRUE(PlatformDialogChoose(dialog, IdShadowDetail, 2));
            EXPECT_TRUE(PlatformDialogChoose(dialog, IdCpuPriority, 0));
            EXPECT_TRUE(PlatformDialogPress(dialog, button));
        }});
        EXPECT_EQ(RunSettingsDialog(false, 0), button);
    }
    EXPECT_EQ(ReadNumber("SS Gore"), 0);
    EXPECT_EQ(ReadNumber("SS Sound"), 0);
    EXPECT_EQ(ReadNumber("SS Shadow"), 2);
    EXPECT_EQ(ReadNumber("SS CPU Priority"), 0);
    // OK saves the whole set, including settings that were not touched.
    EXPECT_EQ(ReadNumber("SS Want Wobbles"), 1);
    EXPECT_EQ(ReadNumber("Gore"), -1) << "the game's set is not the dialog's";
    ClearSettingsKey();
}

// ---------------------------------------------------------------------------
// The launcher
// ---------------------------------------------------------------------------

TEST(WindowsDialogs, ALauncherWhoseGameWillNotStartSaysSoAndStillSaves) {
    ClearSettingsKey();
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    // The process id keeps the name from matching a real folder, and the folder is never created,
    // so the start must fail.
    std::string nowhere = std::string(folder) + "scuffler-no-game-" + std::to_string(GetCurrentProcessId()) + "\\";
    // Has to be in place before the launcher runs, which builds programPath from it. The size of a
    // REG_SZ value includes the terminating NUL, hence the + 1.
    RegSetKeyValueA(HKEY_CURRENT_USER, kKey, "EXE Path", REG_SZ, nowhere.c_str(), DWORD(nowhere.size() + 1));
    std::string boxText, boxCaption;
    ScopedActions scoped({
        [](PlatformDialog* launcher) { PlatformDialogPress(launcher, DialogIdOk); },
        [&](PlatformDialog* box) {
            // Text and caption are read before the press, which closes the box.
            boxText = PlatformDialogText(box, kMessageBoxTextId);
            boxCaption = PlatformDialogCaption(box);
            PlatformDialogPress(box, DialogIdOk);
        },
    });
    EXPECT_EQ(RunLauncherDialog(), DialogIdOk);
    EXPECT_EQ(std::string(programPath), nowhere + "Scuffler.scr");
    EXPECT_EQ(boxCaption, "Error!");
    EXPECT_NE(boxText.find("Unable to launch the game! You may need to re-install!"), std::string::npos) << boxText;
    EXPECT_EQ(ReadNumber("Fullscreen"), 1) << "the settings were saved before the start";
    // The launcher leaves the screensaver's set unwritten.
    EXPECT_EQ(ReadNumber("SS CPU Priority"), -1);
    ClearSettingsKey();
}

}  // namespace
