// The launcher dialog, driven through its real widgets under a private X
// server: what it reads and writes in the settings store, and how it starts
// the game.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "dialog_test_support.h"
#include "launcher_dialog.h"
#include "launcher_settings.h"

using namespace dialog_test;

namespace {

// Apart from the Help and SIGTERM tests, each test hands Run a callback that reads and presses the
// dialog's controls by id, ending with 1 for Play Game or 2 for Quit. The fixture first puts a
// recording script named scuffler in a folder of the test's own. Tests that press Play Game store
// an "EXE Path" before Run, which decides what gets started. Once Run returns, they check its
// result, the stored values or the arguments the script recorded.
constexpr int kFullscreen = 1000;

// The order counts: one test compares the stored names with this list element by element, so a
// reordered write fails there.
const char* const kGameSetInWriteOrder[] = {"Fullscreen", "VideoMode", "Sound", "Shadow", "Music Path",
                                            "Play Music", "Gore", "SlowMo", "Want Wobbles"};

class LauncherTest : public DialogTest {
protected:
    void SetUp() override
    {
        // launcherSettings is global and outlives a test, so it is reset here; otherwise one
        // test's choices would be the next one's starting state. gameFolder ends in a slash, which
        // lets file names be appended directly.
        DialogTest::SetUp();
        launcherSettings = LauncherSettings();
        // One folder per test: a game started by an earlier test may still
        // be writing into its own.
        gameFolder = TestFolder();
        argumentsFile = gameFolder + "arguments";
        // A record left by an earlier run would pass for a fresh start of the game, and would
        // break the Quit test, which expects none.
        std::remove(argumentsFile.c_str());
        ASSERT_TRUE(WriteRecordingScript(gameFolder + "scuffler", argumentsFile));
    }

    int RunDialog() override { return RunLauncherDialog(); }

    // The game is a separate process and may write its record after the dialog has closed, so this
    // waits for the file instead of reading it at once.
    std::string GameArguments() { return WaitForRecord(argumentsFile); }

    std::string gameFolder;
    std::string argumentsFile;
};

TEST_F(LauncherTest, OpensWithDefaultsWhenNothingIsStored)
{
    int code = Run([](PlatformDialog* dialog) {
        EXPECT_STREQ(PlatformDialogCaption(dialog), "Scuffler 3D Game Launcher");
        ScreenshotIfAsked(dialog);
        for (int id : {kFullscreen, kSound, kGore, kWobbles}) EXPECT_TRUE(PlatformDialogIsChecked(dialog, id)) << id;
        EXPECT_FALSE(PlatformDialogIsChecked(dialog, kPlayMusic));
        // The two enabled states follow from the defaults: Fullscreen is on, so the video mode
        // list is usable; Play Music is off, so the music folder is not.
        EXPECT_TRUE(PlatformDialogIsEnabled(dialog, kVideoMode));
        EXPECT_FALSE(PlatformDialogIsEnabled(dialog, kMusicFolder));
        EXPECT_STREQ(PlatformDialogListEntry(dialog, kVideoMode, 0), "Use Current Resolution");
        EXPECT_EQ(PlatformDialogListSelection(dialog, kVideoMode), 0);
        EXPECT_EQ(PlatformDialogListSelection(dialog, kShadow), 1);
        EXPECT_EQ(PlatformDialogListSelection(dialog, kSlowMotion), 2);
        EXPECT_STREQ(PlatformDialogListEntry(dialog, kShadow, 1), "Medium (Recommended)");
        EXPECT_STREQ(PlatformDialogListEntry(dialog, kSlowMotion, 2), "Random");
        EXPECT_STREQ(PlatformDialogText(dialog, 1), "Play Game");
        EXPECT_STREQ(PlatformDialogText(dialog, 2), "Quit");
        EXPECT_STREQ(PlatformDialogText(dialog, kHelp), "Help");
        PlatformDialogPress(dialog, 2);
    });
    EXPECT_EQ(code, 2);
    // Without "EXE Path" the game is looked for beside the launcher.
    char folder[kMaxPath];
    PlatformExecutableFolder(folder, sizeof folder);
    EXPECT_EQ(std::string(programPath), std::string(folder) + "scuffler");
    char music[kMaxPath];
    PlatformDefaultMusicFolder(music, sizeof music);
    EXPECT_STREQ(launcherSettings.musicPath, music);
}

TEST_F(LauncherTest, PlayGameSavesTheGameSetInOrderAndStartsTheGame)
{
    // The path is stored without its final slash, so the launcher must add one: "/tmp/x" has to
    // start "/tmp/x/scuffler". Other tests store it with the slash, covering both forms.
    StoreValues({}, {{"EXE Path", gameFolder.substr(0, gameFolder.size() - 1).c_str()}});
    int code = Run([](PlatformDialog* dialog) {
        PlatformDialogChoose(dialog, kShadow, 2);
        PlatformDialogChoose(dialog, kSlowMotion, 0);
        PlatformDialogPress(dialog, kGore);
        PlatformDialogPress(dialog, 1);
    });
    EXPECT_EQ(code, 1);
    // The record holds the number of arguments, then one argument a line: here a single /R.
    EXPECT_EQ(GameArguments(), "1\n/R\n");

    // "EXE Path" comes first because the test stored it before the dialog wrote its nine values.
    // Comparing whole lists also catches an extra or missing name.
    std::vector<std::string> expected = {"EXE Path"};
    expected.insert(expected.end(), std::begin(kGameSetInWriteOrder), std::end(kGameSetInWriteOrder));
    EXPECT_EQ(StoredNames(), expected);
    EXPECT_EQ(StoredDword("Fullscreen"), 1);
    EXPECT_EQ(StoredDword("VideoMode"), 0);  // "Use Current Resolution"
    EXPECT_EQ(StoredDword("Shadow"), 2);
    EXPECT_EQ(StoredDword("SlowMo"), 0);
    EXPECT_EQ(StoredDword("Gore"), 0);
    EXPECT_EQ(StoredDword("Sound"), 1);
    EXPECT_EQ(StoredDword("Want Wobbles"), 1);
    EXPECT_EQ(StoredDword("Play Music"), 0);
}

// Stored list positions outside the lists read as the defaults, as the
// game and the settings dialog read them: no blank list, and Play Game
// writes back a value the lists hold.
TEST_F(LauncherTest, OutOfRangeChoicesShowAndSaveTheDefaults)
{
    struct Case {
        uint32_t shadow, slowMotion;
        int shownShadow, shownSlowMotion;
    };
    // The value 3 is the first position past the slow motion list, and 0xFFFFFFFF would turn into
    // -1 as a signed int. The last row is in range and must be kept, so falling back to the
    // defaults every time would fail.
    static const Case cases[] = {
        {7, 9, 1, 2},
        {0xFFFFFFFFu, 3, 1, 2},
        {2, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shadow) + " " + std::to_string(c.slowMotion));
        // SetUp runs once for the whole test, so each pass clears the previous case's settings
        // itself.
        launcherSettings = LauncherSettings();
        StoreValues({{"Shadow", c.shadow}, {"SlowMo", c.slowMotion}}, {{"EXE Path", gameFolder.c_str()}});
        // A static needs no capture, so the lambda below can reach the current case through this
        // pointer. It is set again on each pass, before Run.
        static const Case* current;
        current = &c;
        Run([](PlatformDialog* dialog) {
            EXPECT_EQ(PlatformDialogListSelection(dialog, kShadow), current->shownShadow);
            EXPECT_EQ(PlatformDialogListSelection(dialog, kSlowMotion), current->shownSlowMotion);
            PlatformDialogPress(dialog, 1);
        });
        EXPECT_EQ(StoredDword("Shadow"), c.shownShadow);
        EXPECT_EQ(StoredDword("SlowMo"), c.shownSlowMotion);
    }
}

TEST_F(LauncherTest, EachCheckBoxFlipsItsOwnValue)
{
    struct ToggleCase {
        int id;
        const char* flipped;
    };
    const ToggleCase cases[] = {{kFullscreen, "Fullscreen"}, {kSound, "Sound"}, {kPlayMusic, "Play Music"},
                                {kGore, "Gore"},             {kWobbles, "Want Wobbles"}};
    // Play Music alone starts at 0, so its flip stores 1 while the others' flips store 0.
    const std::vector<StoredNumber> defaults = {
        {"Fullscreen", 1}, {"Sound", 1}, {"Play Music", 0}, {"Gore", 1}, {"Want Wobbles", 1}};
    for (const ToggleCase& toggle : cases) {
        SCOPED_TRACE(toggle.flipped);
        // Without this, the flip saved by the previous pass would be the starting value of this
        // one, and two values would differ from the defaults.
        RemoveSettings();
        StoreValues({}, {{"EXE Path", gameFolder.c_str()}});
        Run([&](PlatformDialog* dialog) {
            PlatformDialogPress(dialog, toggle.id);
            PlatformDialogPress(dialog, 1);
        });
        ExpectOnlyFlipped(defaults, toggle.flipped);
    }
}

TEST_F(LauncherTest, FullscreenAndMusicEnableTheirControls)
{
    Run([](PlatformDialog* dialog) {
        PlatformDialogPress(dialog, kFullscreen);
        EXPECT_FALSE(PlatformDialogIsEnabled(dialog, kVideoMode));
        // Choosing from a disabled list must be refused, not just look greyed out.
        EXPECT_FALSE(PlatformDialogChoose(dialog, kVideoMode, 0));
        PlatformDialogPress(dialog, kFullscreen);
        EXPECT_TRUE(PlatformDialogIsEnabled(dialog, kVideoMode));
        PlatformDialogPress(dialog, kPlayMusic);
        EXPECT_TRUE(PlatformDialogIsEnabled(dialog, kMusicFolder));
        PlatformDialogPress(dialog, 2);
    });
}

TEST_F(LauncherTest, StartFailureShowsTheBoxAndStillSaves)
{
    StoreValues({}, {{"EXE Path", "/nonexistent/folder/"}});
    std::string boxCaption, boxText;
    int boxes = 0;
    // The callback serves both the launcher and the error box that opens when the start fails, and
    // tells them apart by caption. The early return keeps the launcher's presses from going to the
    // box.
    int code = Run([&](PlatformDialog* dialog) {
        if (std::string(PlatformDialogCaption(dialog)) == "Error!") {
            ++boxes;
            boxCaption = PlatformDialogCaption(dialog);
            boxText = PlatformDialogText(dialog, kMessageBoxTextId);
            ScreenshotIfAsked(dialog);
            EXPECT_TRUE(PlatformDialogPress(dialog, 1));
            return;
        }
        PlatformDialogPress(dialog, kSound);
        PlatformDialogPress(dialog, 1);
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(boxText,
              "Unable to launch the game! You may need to re-install!\n"
              "Visit www.quernwick.example for more info or to ask for help!");
    EXPECT_EQ(StoredDword("Sound"), 0);
    // One stored path plus the nine game values makes ten: the whole set is saved even though
    // nothing started.
    EXPECT_EQ(StoredNames().size(), 1 + std::size(kGameSetInWriteOrder));
}

TEST_F(LauncherTest, NeverTouchesTheScreensaverSet)
{
    StoreValues({{"SS CPU Priority", 0}, {"SS Sound", 0}, {"SS VideoMode", 3}, {"Sound", 0}},
                {{"EXE Path", gameFolder.c_str()}});
    // Collects the raw lines whose quoted name starts with SS, so a change in their text or order
    // shows, not only a change of value. rfind with position 0 is a prefix test.
    auto screensaverLines = [] {
        std::string kept;
        std::istringstream lines(FileBytes(SettingsFile()));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("\"SS ", 0) == 0) kept += line + "\n";
        return kept;
    };
    const std::string before = screensaverLines();
    // Two empty strings would compare equal later, so the test first makes sure there is something
    // to preserve.
    ASSERT_FALSE(before.empty());
    Run([](PlatformDialog* dialog) {
        // The game set reads its own value, not the screensaver's.
        EXPECT_FALSE(PlatformDialogIsChecked(dialog, kSound));
        PlatformDialogPress(dialog, 1);
    });
    EXPECT_EQ(screensaverLines(), before);
    EXPECT_EQ(StoredDword("SS CPU Priority"), 0);
}

TEST_F(LauncherTest, QuitWritesNothing)
{
    StoreValues({{"Gore", 0}}, {{"EXE Path", gameFolder.c_str()}});
    const std::string before = FileBytes(SettingsFile());
    int code = Run([](PlatformDialog* dialog) {
        // Every box is flipped and a list moved, so there are pending changes that Quit has to
        // discard.
        for (int id : {kFullscreen, kSound, kPlayMusic, kGore, kWobbles}) PlatformDialogPress(dialog, id);
        PlatformDialogChoose(dialog, kShadow, 0);
        PlatformDialogPress(dialog, 2);
    });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(FileBytes(SettingsFile()), before);
    EXPECT_EQ(FileBytes(argumentsFile), "");
}

TEST_F(LauncherTest, HelpOpensTheReadmeOfTheInstallFolder)
{
    EXPECT_EQ(DocumentOpenedByHelp(gameFolder, "/opt/scuffler/doc"), "1\n/opt/scuffler/doc/readme.htm\n");
}

// The real program: it shows its dialog and still ends on SIGTERM (a
// logout), though the video library catches that signal for its own loop.
TEST_F(LauncherTest, ProgramEndsOnTerminate)
{
    std::string launcher = std::string(SCUFFLER_BUILD_DIR) + "/scuffler-launcher";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(launcher.c_str(), "scuffler-launcher", static_cast<char*>(nullptr));
        // _exit skips the exit handlers and buffered output copied from the test process, which
        // must not run twice when exec fails.
        _exit(127);
    }
    // Waiting for the window, for ten seconds at most, means the signal arrives when the dialog is
    // already up. A failure here does not end the test, so the child is still stopped and reaped
    // below.
    int found = std::system("timeout 10 xdotool search --sync --name 'Scuffler 3D Game Launcher' > /dev/null");
    EXPECT_EQ(found, 0) << "the launcher's window did not appear";
    kill(child, SIGTERM);
    int status = 0;
    pid_t done = 0;
    // waitpid with WNOHANG returns 0 while the child runs, so this polls for about five seconds
    // (100 times 50 ms) rather than hanging on a launcher that stays open.
    for (int i = 0; i < 100 && done == 0; ++i) {
        done = waitpid(child, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (done == 0) {
        // SIGKILL cannot be caught, so the blocking wait after it returns. Both come before FAIL,
        // which leaves the test at once.
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the launcher ignored SIGTERM";
    }
    // The signal itself must have ended the process; a normal exit, even with code 0, does not
    // count.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

TEST_F(LauncherTest, ShowsItsPictureAndIcon)
{
    uint32_t size = 0;
    bool picture = PlatformFindResource(PlatformProgramModule(), "BITMAP", 103, &size) != nullptr;
    bool icon = PlatformFindResource(PlatformProgramModule(), "ICON", 102, &size) != nullptr;
    // Skips only when both are absent. With just one present, the dialog must show that one and
    // report the other as missing.
    if (!picture && !icon) GTEST_SKIP() << "the launcher has no pictures yet";
    Run([&](PlatformDialog* dialog) {
        int width = 0, height = 0;
        EXPECT_EQ(PlatformDialogHasPicture(dialog, &width, &height), picture);
        if (picture) {
            EXPECT_EQ(width, 354);
        }
        EXPECT_EQ(PlatformDialogHasIcon(dialog), icon);
        PlatformDialogPress(dialog, 2);
    });
}

}  // namespace
