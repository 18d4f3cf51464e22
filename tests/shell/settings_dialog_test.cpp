// The screensaver settings dialog, driven through its real widgets under a
// private X server, checked against the settings store it writes.
#include <cstring>

#include "dialog_test_support.h"
#include "core/settings.h"
#include "shell/settings_dialog.h"

using namespace dialog_test;

namespace {

// Opens the settings dialog through Run and lets a callback work its controls by id: it reads
// them, presses buttons and closes the dialog with OK (1) or Cancel (2), which is also the code
// Run returns. What the dialog wrote is then read back from the store by value name. The folder
// chooser is replaced by a hook that answers from chosenFolder. Hence a test first prepares the
// store and the hook, then runs the dialog, and only afterwards looks at the store.
constexpr int kCpuPriority = 1010;

// The values OK writes, in the order it writes them, which one test compares too. Apart from the
// music folder, each name has the SS prefix that keeps it apart from the game's own value.
const char* const kScreensaverSet[] = {"Music Path", "SS VideoMode", "SS Sound", "SS Shadow", "SS Play Music",
                                       "SS Gore", "SS SlowMo", "SS Want Wobbles", "SS CPU Priority"};

// Points the shared dialog fixture at the real settings dialog, opened without an owner. SetUp
// returns the global settings to their defaults, so values loaded by an earlier test cannot show
// up; TearDown removes the chooser hook that some tests install.
class SettingsDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        settings = Settings();
    }
    void TearDown() override { PlatformSetChooseFolderHook(nullptr); }

    int RunDialog() override { return RunSettingsDialog(false, 0); }
};

// Empty makes the chooser act as cancelled. This and the counter are globals because the hook is a
// plain function and cannot capture anything.
std::string chosenFolder;
int chooserCalls = 0;

// The call is counted before anything can fail, so cancelled ones count too. A path must leave
// room for its terminator: 63 characters fit a buffer of 64, 64 do not.
bool ChooseTestFolder(const char*, char* out, size_t size)
{
    ++chooserCalls;
    if (chosenFolder.empty() || chosenFolder.size() >= size) return false;
    memcpy(out, chosenFolder.c_str(), chosenFolder.size() + 1);
    return true;
}

TEST_F(SettingsDialogTest, OpensWithTheStoredScreensaverSet)
{
    // The game's Sound and Shadow get other values than the SS ones, so a dialog reading the wrong
    // set would show it. The folder is stored without a final slash, which the button text must
    // add.
    StoreValues({{"SS Sound", 0}, {"SS Shadow", 2}, {"SS Play Music", 1}, {"SS Gore", 0}, {"SS SlowMo", 1},
                 {"SS Want Wobbles", 0}, {"SS CPU Priority", 1}, {"Sound", 1}, {"Shadow", 0}},
                {{"Music Path", "/srv/music"}});
    int code = Run([](PlatformDialog* dialog) {
        EXPECT_STREQ(PlatformDialogCaption(dialog), "Scuffler 3D Screensaver Settings");
        ScreenshotIfAsked(dialog);
        EXPECT_FALSE(PlatformDialogIsChecked(dialog, kSound));
        EXPECT_TRUE(PlatformDialogIsChecked(dialog, kPlayMusic));
        EXPECT_FALSE(PlatformDialogIsChecked(dialog, kGore));
        EXPECT_FALSE(PlatformDialogIsChecked(dialog, kWobbles));
        EXPECT_EQ(PlatformDialogListSelection(dialog, kShadow), 2);
        EXPECT_EQ(PlatformDialogListSelection(dialog, kSlowMotion), 1);
        EXPECT_EQ(PlatformDialogListSelection(dialog, kCpuPriority), 1);
        EXPECT_STREQ(PlatformDialogText(dialog, kMusicFolder), "/srv/music/");
        EXPECT_TRUE(PlatformDialogIsEnabled(dialog, kMusicFolder));
        EXPECT_STREQ(PlatformDialogText(dialog, 1), "OK");
        EXPECT_STREQ(PlatformDialogText(dialog, 2), "Cancel");
        EXPECT_STREQ(PlatformDialogText(dialog, kHelp), "Help");
        EXPECT_TRUE(PlatformDialogPress(dialog, 2));
    });
    EXPECT_EQ(code, 2);
}

TEST_F(SettingsDialogTest, ListsHoldTheirEntriesInOrder)
{
    struct ListCase {
        int id;
        std::vector<std::string> entries;
    };
    const ListCase cases[] = {
        {kShadow, {"Low", "Medium (Recommended)", "High"}},
        {kSlowMotion, {"Never", "Always", "Random"}},
        {kCpuPriority, {"Low", "Below Normal", "Normal"}},
    };
    Run([&](PlatformDialog* dialog) {
        for (const ListCase& list : cases) {
            ASSERT_EQ(PlatformDialogListCount(dialog, list.id), static_cast<int>(list.entries.size()));
            for (size_t i = 0; i < list.entries.size(); ++i)
                EXPECT_EQ(PlatformDialogListEntry(dialog, list.id, static_cast<int>(i)), list.entries[i]);
        }
        // The video list: "No Change", then every usable mode in order.
        std::vector<std::string> modes = {"No Change"};
        DisplayMode mode;
        // Rebuilds the expected entries with the same filter: modes of 8 bits or fewer, or
        // narrower than 640, are left out. A 1024 by 768 mode at 32 bits and 60 Hz reads "1024x768
        // 32bits 60Hz".
        for (int index = 0; PlatformGetDisplayMode(index, &mode); ++index) {
            if (mode.bitsPerPixel <= 8 || mode.width < 640) continue;
            modes.push_back(std::to_string(mode.width) + "x" + std::to_string(mode.height) + " " +
                            std::to_string(mode.bitsPerPixel) + "bits " + std::to_string(mode.refreshRate) + "Hz");
        }
        ASSERT_EQ(PlatformDialogListCount(dialog, kVideoMode), static_cast<int>(modes.size()));
        for (size_t i = 0; i < modes.size(); ++i)
            EXPECT_EQ(PlatformDialogListEntry(dialog, kVideoMode, static_cast<int>(i)), modes[i]);
        PlatformDialogPress(dialog, 2);
    });
}

// Each check box command flips exactly its own value.
TEST_F(SettingsDialogTest, EachCheckBoxFlipsItsOwnValue)
{
    struct ToggleCase {
        int id;
        const char* flipped;
    };
    const ToggleCase cases[] = {
        {kSound, "SS Sound"}, {kPlayMusic, "SS Play Music"}, {kGore, "SS Gore"}, {kWobbles, "SS Want Wobbles"}};
    // What OK stores when nothing was stored before. After the sound box is pressed, the values in
    // this order must be 0, 0, 1, 1.
    const std::vector<StoredNumber> defaults = {{"SS Sound", 1}, {"SS Play Music", 0}, {"SS Gore", 1}, {"SS Want Wobbles", 1}};
    for (const ToggleCase& toggle : cases) {
        SCOPED_TRACE(toggle.flipped);
        // Each round starts without a store, or the value flipped in the round before would be
        // read back as the starting state.
        RemoveSettings();
        int code = Run([&](PlatformDialog* dialog) {
            bool before = PlatformDialogIsChecked(dialog, toggle.id);
            EXPECT_TRUE(PlatformDialogPress(dialog, toggle.id));
            EXPECT_NE(PlatformDialogIsChecked(dialog, toggle.id), before);
            PlatformDialogPress(dialog, 1);
        });
        EXPECT_EQ(code, 1);
        ExpectOnlyFlipped(defaults, toggle.flipped);
    }
}

TEST_F(SettingsDialogTest, OkStoresTheListSelections)
{
    Run([](PlatformDialog* dialog) {
        // Each choice differs from its default (1, 2 and 2), so a selection that was not saved
        // would be noticed.
        EXPECT_TRUE(PlatformDialogChoose(dialog, kShadow, 2));
        EXPECT_TRUE(PlatformDialogChoose(dialog, kSlowMotion, 0));
        EXPECT_TRUE(PlatformDialogChoose(dialog, kCpuPriority, 0));
        PlatformDialogPress(dialog, 1);
    });
    EXPECT_EQ(StoredDword("SS Shadow"), 2);
    EXPECT_EQ(StoredDword("SS SlowMo"), 0);
    EXPECT_EQ(StoredDword("SS CPU Priority"), 0);
}

// OK writes the screensaver set, in its order, and nothing of the game set.
TEST_F(SettingsDialogTest, OkWritesExactlyTheScreensaverSet)
{
    StoreValues({{"Fullscreen", 0}, {"Sound", 0}, {"Gore", 0}});
    EXPECT_EQ(Run([](PlatformDialog* dialog) { PlatformDialogPress(dialog, 1); }), 1);

    std::vector<std::string> expected = {"Fullscreen", "Sound", "Gore"};
    // New names follow those already in the store, so the three game values come first and the
    // nine of the screensaver after them.
    expected.insert(expected.end(), std::begin(kScreensaverSet), std::end(kScreensaverSet));
    EXPECT_EQ(StoredNames(), expected);
    EXPECT_EQ(StoredDword("Fullscreen"), 0);
    EXPECT_EQ(StoredDword("Sound"), 0);
    EXPECT_EQ(StoredDword("Gore"), 0);
    // With nothing stored, the defaults are what OK keeps.
    EXPECT_EQ(StoredDword("SS VideoMode"), 0);  // "No Change" is selected
    EXPECT_EQ(StoredDword("SS Shadow"), 1);
    EXPECT_EQ(StoredDword("SS SlowMo"), 2);
    EXPECT_EQ(StoredDword("SS CPU Priority"), 2);
}

TEST_F(SettingsDialogTest, CancelAfterChangingEverythingWritesNothing)
{
    StoreValues({{"SS Sound", 1}, {"SS Shadow", 1}, {"SS CPU Priority", 2}}, {{"Music Path", "/srv/music/"}});
    const std::string before = FileBytes(SettingsFile());
    chosenFolder = "/tmp/elsewhere";
    PlatformSetChooseFolderHook(ChooseTestFolder);
    int code = Run([](PlatformDialog* dialog) {
        // Play Music has to be pressed before the folder button: music is off by default, and the
        // button refuses a press until it is on.
        for (int id : {kSound, kPlayMusic, kGore, kWobbles}) EXPECT_TRUE(PlatformDialogPress(dialog, id));
        EXPECT_TRUE(PlatformDialogPress(dialog, kMusicFolder));
        for (int id : {kShadow, kSlowMotion, kCpuPriority}) EXPECT_TRUE(PlatformDialogChoose(dialog, id, 0));
        int modes = PlatformDialogListCount(dialog, kVideoMode);
        PlatformDialogChoose(dialog, kVideoMode, modes - 1);
        EXPECT_TRUE(PlatformDialogPress(dialog, 2));
    });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(FileBytes(SettingsFile()), before);
    // The mode list serves the open dialog only, so it must be gone after Cancel as well.
    EXPECT_EQ(videoModeList, nullptr);
}

TEST_F(SettingsDialogTest, CancelWithNoStoreCreatesNone)
{
    Run([](PlatformDialog* dialog) { PlatformDialogPress(dialog, 2); });
    EXPECT_EQ(FileBytes(SettingsFile()), "");
    // Empty contents alone could also mean a file of no length, so opening the store must fail
    // too.
    EXPECT_FALSE(PlatformSettingsOpenRead(kProduct));
}

TEST_F(SettingsDialogTest, NoChangeStoresVideoModeZero)
{
    // A stored mode the list does not offer leaves the selection on
    // "No Change"; OK then stores 0.
    StoreValues({{"SS VideoMode", 9999}});
    Run([](PlatformDialog* dialog) {
        EXPECT_EQ(PlatformDialogListSelection(dialog, kVideoMode), 0);
        int modes = PlatformDialogListCount(dialog, kVideoMode);
        // Moving to another entry first makes the return to "No Change" a real change of
        // selection; with a single entry there is nowhere to move.
        if (modes > 1) PlatformDialogChoose(dialog, kVideoMode, modes - 1);
        PlatformDialogChoose(dialog, kVideoMode, 0);
        PlatformDialogPress(dialog, 1);
    });
    EXPECT_EQ(StoredDword("SS VideoMode"), 0);

    // 0 is also the enumeration index of the first mode: when that mode is
    // usable, the dialog re-opens on its entry rather than on "No Change".
    DisplayMode first;
    bool firstUsable = PlatformGetDisplayMode(0, &first) && first.bitsPerPixel > 8 && first.width >= 640;
    Run([&](PlatformDialog* dialog) {
        EXPECT_EQ(PlatformDialogListSelection(dialog, kVideoMode), firstUsable ? 1 : 0);
        PlatformDialogPress(dialog, 2);
    });
}

TEST_F(SettingsDialogTest, ChosenModeStoresItsEnumerationIndexAndReopensOnIt)
{
    // The stored number is the enumeration index, not the position in the list. If modes 0 and 3
    // are usable and 1 and 2 are not, mode 3 is at position 2 after "No Change" and mode 0, yet 3
    // is stored.
    int lastUsable = -1;
    DisplayMode mode;
    for (int index = 0; PlatformGetDisplayMode(index, &mode); ++index)
        if (mode.bitsPerPixel > 8 && mode.width >= 640) lastUsable = index;
    // Without a usable mode the last entry is "No Change", and choosing it would store 0 instead
    // of a mode's index.
    if (lastUsable < 0) GTEST_SKIP() << "the X server offers no usable display mode";

    Run([](PlatformDialog* dialog) {
        PlatformDialogChoose(dialog, kVideoMode, PlatformDialogListCount(dialog, kVideoMode) - 1);
        PlatformDialogPress(dialog, 1);
    });
    EXPECT_EQ(StoredDword("SS VideoMode"), lastUsable);
    Run([](PlatformDialog* dialog) {
        EXPECT_EQ(PlatformDialogListSelection(dialog, kVideoMode), PlatformDialogListCount(dialog, kVideoMode) - 1);
        PlatformDialogPress(dialog, 2);
    });
}

TEST_F(SettingsDialogTest, MusicFolderButtonIsGreyedWhileMusicIsOff)
{
    chosenFolder = "/tmp/music";
    chooserCalls = 0;
    PlatformSetChooseFolderHook(ChooseTestFolder);
    Run([](PlatformDialog* dialog) {
        EXPECT_FALSE(PlatformDialogIsChecked(dialog, kPlayMusic));
        EXPECT_FALSE(PlatformDialogIsEnabled(dialog, kMusicFolder));
        EXPECT_FALSE(PlatformDialogPress(dialog, kMusicFolder));
        EXPECT_EQ(chooserCalls, 0);

        PlatformDialogPress(dialog, kPlayMusic);
        EXPECT_TRUE(PlatformDialogIsEnabled(dialog, kMusicFolder));
        EXPECT_TRUE(PlatformDialogPress(dialog, kMusicFolder));
        EXPECT_EQ(chooserCalls, 1);
        EXPECT_STREQ(PlatformDialogText(dialog, kMusicFolder), "/tmp/music/");

        // Turning music off again greys the button but keeps the folder, so OK stores the new path
        // along with a 0 for music.
        PlatformDialogPress(dialog, kPlayMusic);
        EXPECT_FALSE(PlatformDialogIsEnabled(dialog, kMusicFolder));
        PlatformDialogPress(dialog, 1);
    });
    EXPECT_EQ(StoredString("Music Path"), "/tmp/music/");
    EXPECT_EQ(StoredDword("SS Play Music"), 0);
}

TEST_F(SettingsDialogTest, FolderChoicesAndCancels)
{
    struct FolderCase {
        const char* chosen;  // empty: the chooser is cancelled
        const char* stored;
    };
    // A final slash is not doubled, so "/" stays "/"; a cancelled chooser leaves the stored folder
    // as it was.
    const FolderCase cases[] = {
        {"/", "/"},
        {"/srv/mp3/", "/srv/mp3/"},
        {"", "/before/"},
    };
    PlatformSetChooseFolderHook(ChooseTestFolder);
    for (const FolderCase& folder : cases) {
        SCOPED_TRACE(folder.chosen);
        // Music must be on, or the folder button would refuse the press; storing again also undoes
        // the previous case.
        StoreValues({{"SS Play Music", 1}}, {{"Music Path", "/before/"}});
        chosenFolder = folder.chosen;
        Run([](PlatformDialog* dialog) {
            PlatformDialogPress(dialog, kMusicFolder);
            PlatformDialogPress(dialog, 1);
        });
        EXPECT_EQ(StoredString("Music Path"), folder.stored);
    }
}

TEST_F(SettingsDialogTest, HelpOpensTheReadmeOfTheInstallFolder)
{
    EXPECT_EQ(DocumentOpenedByHelp(TestFolder(), "/opt/scuffler/doc"), "1\n/opt/scuffler/doc/readme.htm\n");
}

// With no browser to start, Help says so in a box instead of doing nothing.
TEST_F(SettingsDialogTest, HelpWithoutABrowserShowsABox)
{
    std::string folder = TestFolder();
    {
        // The inner block closes the stream, so the script is completely written before it is made
        // executable and started.
        std::ofstream opener(folder + "xdg-open");
        opener << "#!/bin/sh\nexit 3\n";  // xdg-open's "no method available"
    }
    chmod((folder + "xdg-open").c_str(), 0755);
    ScopedPathPrefix path(folder);
    StoreValues({}, {{"Install Path", "/opt/scuffler/doc"}});
    std::string boxText;
    int boxes = 0;
    Run([&](PlatformDialog* dialog) {
        // The callback runs for the message box as well, recognised by its caption. Answering it
        // with OK ends the box, and the settings dialog itself is closed by the Cancel below.
        if (std::string(PlatformDialogCaption(dialog)) == "Help") {
            ++boxes;
            boxText = PlatformDialogText(dialog, kMessageBoxTextId);
            PlatformDialogPress(dialog, 1);
            return;
        }
        EXPECT_TRUE(PlatformDialogPress(dialog, kHelp));
        PlatformDialogPress(dialog, DialogIdCancel);
    });
    EXPECT_EQ(boxes, 1);
    EXPECT_NE(boxText.find("/opt/scuffler/doc/readme.htm"), std::string::npos) << boxText;
    EXPECT_NE(boxText.find("No web browser"), std::string::npos) << boxText;
}

TEST_F(SettingsDialogTest, ShowsTheProductPictureAtTheControlSize)
{
    uint32_t size = 0;
    if (!PlatformFindResource(PlatformProgramModule(), "BITMAP", 199, &size))
        GTEST_SKIP() << "the program has no bitmap 199 yet";
    Run([](PlatformDialog* dialog) {
        int width = 0, height = 0;
        EXPECT_TRUE(PlatformDialogHasPicture(dialog, &width, &height));
        // A horizontal unit is a quarter of the base width and a vertical one an eighth of the
        // base height: 236 * 6 / 4 = 354, and 95 * 13 / 8 = 154.375, which becomes 154.
        EXPECT_EQ(width, 354);  // 236 x 95 dialog units at 6 x 13 base units
        EXPECT_EQ(height, 154);
        PlatformDialogPress(dialog, 2);
    });
}

}  // namespace
