// Command-line modes. The settings dialog is replaced by a recorder here;
// preview numbers are real X windows of the test's own server.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/settings.h"
#include "shell/app_globals.h"
#include "shell/command_line.h"
#include "shell/entry.h"

namespace {

// Feeds command lines to ParseCommandLine and checks the mode flags, the window number and the
// return value it leaves behind. The outcome lives in globals, so a case that looks at the flags
// calls ResetModes before it parses. Lines that open the settings dialog end in the recorder
// below, which notes how it was called and returns a number the test picked. Further tests cover
// the decimal parser, the joining of argv into one line and the exit code of WinMain.
int dialogRuns = 0;
bool dialogOwned = false;
uint64_t dialogOwner = 0;
// Differs from the -1, 0 and 1 expected elsewhere here, so a 7 shows that the recorder's result
// was passed through.
constexpr int kDialogResult = 7;
int dialogResult = kDialogResult;

// Clears what a parse or the recorder may have set, so that a flag seen afterwards comes from the
// case at hand. It leaves dialogResult alone: a test that changes it has to put it back.
void ResetModes() {
    screensaverMode = previewMode = hostedMode = false;
    previewParent = 0;
    dialogRuns = 0;
    dialogOwned = false;
    dialogOwner = 0;
}

}  // namespace

// Takes the real dialog's place at link time, so it needs external linkage and the exact
// signature; that is why it stands outside the unnamed namespace.
int RunSettingsDialog(bool owned, uint64_t ownerWindow) {
    ++dialogRuns;
    dialogOwned = owned;
    dialogOwner = ownerWindow;
    return dialogResult;
}

TEST(CommandLine, LettersChooseTheMode) {
    enum Mode { Dialog, OwnedDialog, Saver, Game, Exit };
    struct Case {
        const char* text;
        Mode mode;
    } cases[] = {
        {"", Dialog},          {"   ", Dialog},      {"/", Dialog},       {"/c", OwnedDialog},
        {"-C", OwnedDialog},   {"/c:1234", OwnedDialog}, {"/s", Saver},    {"-S", Saver},
        {"s", Saver},          {"/R", Game},         {"/a", Exit},        {"/A 1234", Exit},  {"- /x 5", Game},
    };
    for (const Case& c : cases) {
        ResetModes();
        int result = ParseCommandLine(c.text);
        bool dialog = c.mode == Dialog || c.mode == OwnedDialog;
        // A dialog's own result comes back, 0 means finished, and -1 means the program goes on to
        // run: "/c" gives 7, "/a" gives 0, "/s" gives -1.
        EXPECT_EQ(result, dialog ? kDialogResult : c.mode == Exit ? 0 : -1) << '"' << c.text << '"';
        EXPECT_EQ(dialogRuns, dialog ? 1 : 0) << c.text;
        EXPECT_EQ(dialogOwned, c.mode == OwnedDialog) << c.text;
        EXPECT_EQ(screensaverMode, c.mode == Saver) << c.text;
        EXPECT_FALSE(previewMode) << c.text;
    }
}

TEST(CommandLine, ADialogThatCannotShowStillEndsTheRun) {
    ResetModes();
    // The recorder now reports failure. Its -1 must not come back unchanged, because from the
    // parser -1 means go on and run.
    dialogResult = -1;
    EXPECT_EQ(ParseCommandLine("/c"), kDialogNotShown);
    EXPECT_FALSE(screensaverMode);
    dialogResult = kDialogResult;
}

TEST(CommandLine, DecimalStopsAtTheFirstNonDigit) {
    // Digits count only from the very start: "56x7" gives 56, but " 12" gives 0. 4294967295 is the
    // largest value the 32-bit result can hold.
    struct Case {
        const char* text;
        uint32_t value;
    } cases[] = {{"1234", 1234}, {"56x7", 56}, {"", 0}, {":12", 0}, {" 12", 0}, {"4294967295", 4294967295u}};
    for (const Case& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
}

TEST(CommandLine, PreviewTakesAnExistingWindowOnly) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "needs an X server";
    Window host = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 152, 112, 0, 0, 0);
    XMapWindow(display, host);
    // Xlib only queues the creation and mapping. Waiting for the server makes the window exist
    // before the parser, which is not given this connection, looks for it.
    XSync(display, False);
    const std::string id = std::to_string(host);

    // Blanks, a tab or nothing may stand between the letter and the number, but a colon yields
    // parent 0, as do junk and a missing number.
    struct Case {
        std::string text;
        uint64_t parent;
    } cases[] = {
        {"/p " + id, host}, {"/p" + id, host}, {"/P  " + id, host}, {"-p\t" + id, host},
        {"/p:" + id, 0},    {"/p", 0},         {"/p junk", 0},
    };
    for (const Case& c : cases) {
        ResetModes();
        // Even without a usable window the parser returns -1 with preview mode on; it is WinMain
        // that turns parent 0 into exit code 1.
        EXPECT_EQ(ParseCommandLine(c.text.c_str()), -1) << c.text;
        EXPECT_TRUE(screensaverMode) << c.text;
        EXPECT_TRUE(previewMode) << c.text;
        EXPECT_EQ(previewParent, c.parent) << c.text;
    }

    XDestroyWindow(display, host);
    XCloseDisplay(display);
}

// The settings dialog belongs to the window that "/c:" names, as long as
// that window exists; otherwise to the one in the foreground (0).
TEST(CommandLine, SettingsOwnerIsTheWindowGivenIfItExists) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "needs an X server";
    Window settingsWindow = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 400, 300, 0, 0, 0);
    XSync(display, False);
    const std::string id = std::to_string(settingsWindow);

    // 4000000000 fits in 32 bits, but X ids keep their top three bits clear, so no window can have
    // it and the owner falls back to 0, as for junk.
    struct Case {
        std::string text;
        uint64_t owner;
    } cases[] = {
        {"/c:" + id, settingsWindow}, {"/C " + id, settingsWindow}, {"/c", 0}, {"/c:4000000000", 0}, {"/c:junk", 0},
    };
    for (const Case& c : cases) {
        ResetModes();
        EXPECT_EQ(ParseCommandLine(c.text.c_str()), kDialogResult) << c.text;
        EXPECT_TRUE(dialogOwned) << c.text;
        EXPECT_EQ(dialogOwner, c.owner) << c.text;
    }

    XDestroyWindow(display, settingsWindow);
    XCloseDisplay(display);
}

// Screensaver hosts: --root draws in the host's window named by
// XSCREENSAVER_WINDOW (else on the root window), --window-id in the one
// given, in decimal or hexadecimal. A word is whole: "/rootx" is the game.
TEST(CommandLine, HostConventionsNameTheWindowToFill) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "needs an X server";
    Window host = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 320, 240, 0, 0, 0);
    XSync(display, False);
    const uint64_t root = DefaultRootWindow(display);
    char hex[32];
    snprintf(hex, sizeof hex, "0x%lx", static_cast<unsigned long>(host));
    const std::string decimal = std::to_string(host);

    // A hosted row whose window cannot be found still expects hosted mode, with parent 0. The
    // complaint tells text that is no number from a number that names no window.
    struct Case {
        std::string text;
        const char* environment;  // XSCREENSAVER_WINDOW, or null for none
        bool hosted;
        uint64_t parent;
        const char* complaint;  // on standard error when no window is found
    } cases[] = {
        {"--root", nullptr, true, root, ""},
        {"-root", hex, true, host, ""},
        {"--root", decimal.c_str(), true, host, ""},
        {"--root", "0x7", true, 0, "XSCREENSAVER_WINDOW: 0x7 is not a window on this display"},  // the host's window is gone
        {"--window-id " + std::string(hex), nullptr, true, host, ""},
        {"-window-id " + decimal, hex, true, host, ""},
        {"--window-id 12junk", nullptr, true, 0, "--window-id: \"12junk\" is not a window id"},
        {"--window-id", nullptr, true, 0, "--window-id: \"\" is not a window id"},
        {"--window-id 0x7", nullptr, true, 0, "--window-id: 0x7 is not a window on this display"},
        {"/rootx", nullptr, false, 0, ""},
    };
    for (const Case& c : cases) {
        ResetModes();
        // The environment outlives a case, so each one sets or removes the variable itself;
        // otherwise a null row would see the value of an earlier row.
        if (c.environment != nullptr) setenv("XSCREENSAVER_WINDOW", c.environment, 1);
        else unsetenv("XSCREENSAVER_WINDOW");
        testing::internal::CaptureStderr();
        EXPECT_EQ(ParseCommandLine(c.text.c_str()), -1) << c.text;
        std::string said = testing::internal::GetCapturedStderr();
        if (c.complaint[0] == '\0') EXPECT_EQ(said, "") << c.text;
        else EXPECT_NE(said.find(c.complaint), std::string::npos) << c.text << ": " << said;
        EXPECT_EQ(hostedMode, c.hosted) << c.text;
        EXPECT_EQ(screensaverMode, c.hosted) << c.text;
        EXPECT_FALSE(previewMode) << c.text;
        EXPECT_EQ(previewParent, c.parent) << c.text;
    }
    unsetenv("XSCREENSAVER_WINDOW");
    XDestroyWindow(display, host);
    XCloseDisplay(display);
}

// The host's own options replace the screensaver settings for the run;
// what it does not mention keeps the settings' value.
TEST(CommandLine, HostOptionsChooseForThisRun) {
    // The rows also show that choices do not carry over: the second picks gore and high shadows
    // and the third expects neither, though ResetModes clears no such choice. The unknown option
    // and the unknown value "huge" change nothing.
    struct Case {
        const char* text;
        bool sound, gore, wobbles;
        int shadows, slowMotion;
    } cases[] = {
        {"--root", true, false, true, ShadowLow, SlowMotionAlways},
        {"--root --no-sound --gore -shadows high --slow-motion never", false, true, true, ShadowHigh, SlowMotionNever},
        {"--window-id 0x400008 --no-wobbles --bogus --shadows huge", true, false, false, ShadowLow, SlowMotionAlways},
    };
    for (const Case& c : cases) {
        ResetModes();
        ParseCommandLine(c.text);
        Settings chosen;
        chosen.gore = false;
        chosen.shadowDetail = ShadowLow;
        chosen.slowMotion = SlowMotionAlways;
        ApplyHostChoices(&chosen);
        EXPECT_EQ(chosen.soundEffects, c.sound) << c.text;
        EXPECT_EQ(chosen.gore, c.gore) << c.text;
        EXPECT_EQ(chosen.wobbles, c.wobbles) << c.text;
        EXPECT_EQ(chosen.shadowDetail, c.shadows) << c.text;
        EXPECT_EQ(chosen.slowMotion, c.slowMotion) << c.text;
    }
}

// A failure like any other: code 1 and a line on standard error, no box.
TEST(CommandLine, PreviewWithoutAWindowFails) {
    for (const char* text : {"/p:1234", "/p", "/p 0"}) {
        ResetModes();
        testing::internal::CaptureStderr();
        EXPECT_EQ(WinMain(text), 1) << text;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("existing X11 window"), std::string::npos) << text;
    }
}

// The program name in argv[0] is skipped. "/p 1234" needs 8 bytes with its terminator; given 6,
// the second argument is dropped whole rather than cut to "12".
TEST(CommandLine, ArgumentsJoinWithBlanks) {
    char one[] = "scuffler", two[] = "/p", three[] = "1234";
    char* argv[] = {one, two, three};
    char line[64];
    JoinArguments(3, argv, line, sizeof line);
    EXPECT_STREQ(line, "/p 1234");
    JoinArguments(1, argv, line, sizeof line);
    EXPECT_STREQ(line, "");
    JoinArguments(3, argv, line, 6);  // too long: cut at an argument
    EXPECT_STREQ(line, "/p");

    // A first argument longer than the line still picks its mode.
    std::string longFirst = "/s" + std::string(2000, 'x');
    char* longArgv[] = {one, longFirst.data(), three};
    char full[1024];
    // The first argument has 2002 characters and the buffer holds 1023 and a terminator: unlike a
    // later argument it is cut in the middle, and nothing follows it.
    JoinArguments(3, longArgv, full, sizeof full);
    EXPECT_EQ(std::string(full), longFirst.substr(0, sizeof full - 1));
    ResetModes();
    EXPECT_EQ(ParseCommandLine(full), -1);
    EXPECT_TRUE(screensaverMode);
}
