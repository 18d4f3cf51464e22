// Settings store, frame clock and the error path of core.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/error_report.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own settings folder and a fresh Settings record.
class SettingsTest : public ::testing::Test {
  protected:
    // The process id and test name in the path keep parallel runs and neighbouring tests apart.
    // XDG_CONFIG_HOME has to point here before a test calls ReadSettings or WriteSettings, or they
    // would work on the user's own settings. The settings record is global, so it is reset too.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / ("scuffler-settings-" + std::to_string(getpid())) / info->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        settings = Settings();
    }
    void TearDown() override { fs::remove_all(folder); }

    // The place below XDG_CONFIG_HOME where the settings code keeps its store; the tests plant and
    // inspect the file there directly.
    fs::path File() const { return folder / "Quernwick" / "Scuffler3D.reg"; }
    // Replaces the whole file, so entries from an earlier call are gone. The stream is a temporary
    // that closes at the end of its statement, which puts the text on disk before the next
    // ReadSettings.
    void WriteFile(const std::string& text) const {
        fs::create_directories(File().parent_path());
        std::ofstream(File(), std::ios::binary) << text;
    }
    // A file that does not exist reads as an empty string.
    std::string ReadFile() const {
        std::ifstream in(File(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Root of this test's settings and the value of XDG_CONFIG_HOME; SetUp creates it and TearDown
    // deletes it.
    fs::path folder;
};

// Turns a platform query that fills a buffer into a string, so that comparing it with a path field
// compares text rather than addresses.
std::string Folder(void (*query)(char*, size_t)) {
    char path[kMaxPath];
    query(path, sizeof path);
    return path;
}

// Builds one string entry of the store. Without the NUL the value gets a bytes: prefix, as in
// "Music Path"=bytes:"/srv". The value goes in as it is, with no escaping.
std::string Quoted(const std::string& name, const std::string& value, bool withNul = true) {
    return "\"" + name + "\"=" + (withNul ? "" : "bytes:") + "\"" + value + "\"\n";
}

// Builds one number entry with eight hex digits: VideoMode and 3 give "VideoMode"=dword:00000003.
std::string Dword(const std::string& name, uint32_t value) {
    char line[128];
    snprintf(line, sizeof line, "\"%s\"=dword:%08x\n", name.c_str(), value);
    return line;
}

}  // namespace

TEST_F(SettingsTest, NoFileGivesTheDefaultsOfEitherSet) {
    for (bool screensaver : {false, true}) {
        // A fresh record for each pass, so the second set can't pass on values left by the first.
        settings = Settings();
        ReadSettings(screensaver);
        EXPECT_TRUE(settings.fullscreen);
        EXPECT_EQ(settings.videoModeIndex, -1);
        EXPECT_TRUE(settings.soundEffects);
        EXPECT_EQ(settings.shadowDetail, ShadowMedium);
        EXPECT_FALSE(settings.playMusic);
        EXPECT_TRUE(settings.gore);
        EXPECT_EQ(settings.slowMotion, SlowMotionRandom);
        EXPECT_TRUE(settings.wobbles);
        EXPECT_EQ(settings.cpuPriority, PriorityNormal);
        EXPECT_EQ(settings.musicPath, Folder(PlatformDefaultMusicFolder));
        EXPECT_EQ(settings.dataPath, Folder(PlatformDefaultDataFolder));
        EXPECT_EQ(settings.installPath, Folder(PlatformDefaultInstallFolder));
    }
}

TEST_F(SettingsTest, PathsGetOneTrailingSeparator) {
    // A separator is added only where the stored path lacks one. An empty stored path counts as
    // present: it becomes "/" and does not fall back to the default folder.
    struct Case {
        std::string stored;
        bool withNul;
        std::string expected;
    } cases[] = {
        {"/srv/music", true, "/srv/music/"},
        {"/srv/music/", true, "/srv/music/"},
        {"/old/install/without/nul", false, "/old/install/without/nul/"},  // older installers
        {"", true, "/"},
    };
    for (const Case& c : cases) {
        WriteFile(Quoted("Music Path", c.stored, c.withNul));
        ReadSettings(false);
        EXPECT_EQ(settings.musicPath, c.expected) << c.stored;
    }
}

TEST_F(SettingsTest, StringsOf259BytesOrMoreReadAsMissing) {
    const std::string fallback = Folder(PlatformDefaultDataFolder);
    // The limit counts stored bytes, including the NUL if there is one. So 257 characters plus NUL
    // make 258 bytes and are read, 258 plus NUL make 259 and are refused, while 258 without a NUL
    // still fit.
    struct Case {
        size_t characters;
        bool withNul;
        bool read;
    } cases[] = {
        {257, true, true},    // 258 bytes stored
        {258, true, false},   // 259 bytes
        {258, false, true},   // 258 bytes, no NUL
        {259, false, false},  // 259 bytes, no NUL
        {400, true, false},
    };
    for (const Case& c : cases) {
        // The leading slash is one of the counted characters, hence the minus one.
        std::string path = "/" + std::string(c.characters - 1, 'd');
        WriteFile(Quoted("Data Path", path, c.withNul));
        ReadSettings(true);
        // A path that is read also gains its separator, so the longest one, 258 characters, ends
        // up as 259 in dataPath.
        EXPECT_EQ(settings.dataPath, c.read ? path + "/" : fallback) << c.characters << " characters";
    }
}

TEST_F(SettingsTest, GameAndScreensaverSetsAreIndependent) {
    // One file holds both sets with differing values under the paired names, such as Gore 0 beside
    // SS Gore 1, so a read that picks the wrong name shows up.
    WriteFile(Dword("Fullscreen", 0) + Dword("VideoMode", 3) + Dword("Sound", 0) + Dword("Shadow", 0) +
              Dword("Play Music", 1) + Dword("Gore", 0) + Dword("SlowMo", 1) + Dword("Want Wobbles", 0) +
              Dword("SS VideoMode", 5) + Dword("SS Sound", 1) + Dword("SS Shadow", 2) + Dword("SS Play Music", 0) +
              Dword("SS Gore", 1) + Dword("SS SlowMo", 0) + Dword("SS Want Wobbles", 1) +
              Dword("SS CPU Priority", 0));

    ReadSettings(false);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_EQ(settings.videoModeIndex, 3);
    EXPECT_FALSE(settings.soundEffects);
    EXPECT_EQ(settings.shadowDetail, ShadowLow);
    EXPECT_TRUE(settings.playMusic);
    EXPECT_FALSE(settings.gore);
    EXPECT_EQ(settings.slowMotion, SlowMotionAlways);
    EXPECT_FALSE(settings.wobbles);
    EXPECT_EQ(settings.cpuPriority, PriorityNormal) << "game mode never reads the CPU priority";

    // Cleared so that the results below come from the screensaver read and not from the game read
    // before it.
    settings = Settings();
    ReadSettings(true);
    EXPECT_TRUE(settings.fullscreen) << "the screensaver always runs full screen";
    EXPECT_EQ(settings.videoModeIndex, 5);
    EXPECT_TRUE(settings.soundEffects);
    EXPECT_EQ(settings.shadowDetail, ShadowHigh);
    EXPECT_FALSE(settings.playMusic);
    EXPECT_TRUE(settings.gore);
    EXPECT_EQ(settings.slowMotion, SlowMotionNever);
    EXPECT_TRUE(settings.wobbles);
    EXPECT_EQ(settings.cpuPriority, PriorityLowest);
}

TEST_F(SettingsTest, WritingOneSetLeavesTheOtherAndThePathsAlone) {
    WriteFile(Quoted("Data Path", "/opt/data/") + Quoted("Install Path", "/opt/doc/") + Dword("Gore", 0) +
              Dword("SS Gore", 0));
    // Loads the stored paths into the record first, so that the write carries them along and only
    // the three fields changed below differ from what was read.
    ReadSettings(true);
    settings.gore = true;
    settings.shadowDetail = ShadowLow;
    strcpy(settings.musicPath, "/home/me/mp3/");
    WriteSettings(true);

    std::string text = ReadFile();
    // The opening quote is part of the search, so a name with the SS prefix would not match. A
    // screensaver write must not add entries of the game set.
    EXPECT_EQ(text.find("\"Fullscreen\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"SS CPU Priority\""), std::string::npos) << text;

    // The record is emptied so that the values checked next must come from the file. The paths
    // have no SS variant, so a music path written by the screensaver side is visible to the game
    // side.
    settings = Settings();
    ReadSettings(false);
    EXPECT_FALSE(settings.gore) << "the game set keeps its value";
    EXPECT_STREQ(settings.dataPath, "/opt/data/");
    EXPECT_STREQ(settings.installPath, "/opt/doc/");
    EXPECT_STREQ(settings.musicPath, "/home/me/mp3/");

    settings = Settings();
    ReadSettings(true);
    EXPECT_TRUE(settings.gore);
    EXPECT_EQ(settings.shadowDetail, ShadowLow);
}

TEST_F(SettingsTest, BrokenValuesFallBackOneByOne) {
    // Each entry is broken in its own way: bytes that form no entry, a number that isn't hex, a
    // choice above its list, one that is -1 as a signed number, an open quote, text for a number,
    // and a 5000-character line. Gore is the intact one.
    WriteFile(std::string("\x01\x02garbage line\n") + "\"Sound\"=dword:zz\n" + "\"Gore\"=dword:00000000\n" +
              "\"Shadow\"=dword:00000007\n" + "\"SlowMo\"=dword:ffffffff\n" + "\"Want Wobbles\"=dword:00000005\n" +
              "\"Music Path\"=\"unterminated\n" + "\"VideoMode\"=\"text where a number belongs\"\n" +
              std::string(5000, 'x') + "\n");
    ReadSettings(false);
    EXPECT_TRUE(settings.soundEffects);
    EXPECT_FALSE(settings.gore) << "a good line among broken ones still reads";
    EXPECT_EQ(settings.shadowDetail, ShadowMedium) << "out-of-range choices take the default";
    EXPECT_EQ(settings.slowMotion, SlowMotionRandom);
    EXPECT_TRUE(settings.wobbles) << "any non-zero number is true";
    EXPECT_EQ(settings.videoModeIndex, -1);
    EXPECT_EQ(settings.musicPath, Folder(PlatformDefaultMusicFolder));
}

// The last entry of each list reads as itself; one past it is the default.
TEST_F(SettingsTest, AChoiceOnePastTheEndOfItsListTakesTheDefault) {
    struct Case {
        const char* name;
        bool screensaver;
        // A pointer to member lets each row name the field it checks, so one loop serves all the
        // rows.
        int32_t Settings::*field;
        int32_t last, fallback;
    } cases[] = {
        {"Shadow", false, &Settings::shadowDetail, ShadowHigh, ShadowMedium},
        {"SlowMo", false, &Settings::slowMotion, SlowMotionRandom, SlowMotionRandom},
        {"SS Shadow", true, &Settings::shadowDetail, ShadowHigh, ShadowMedium},
        {"SS SlowMo", true, &Settings::slowMotion, SlowMotionRandom, SlowMotionRandom},
        {"SS CPU Priority", true, &Settings::cpuPriority, 2, PriorityNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Dword(c.name, uint32_t(c.last)));
        settings = Settings();
        // The -7 shows whether ReadSettings really assigns the field. Where the fallback equals
        // the constructor's default, a read that skipped the field would otherwise go unnoticed.
        settings.*c.field = -7;
        ReadSettings(c.screensaver);
        EXPECT_EQ(settings.*c.field, c.last);
        // For SS CPU Priority, for example, 2 was read back as 2, and the 3 written here must give
        // PriorityNormal.
        WriteFile(Dword(c.name, uint32_t(c.last + 1)));
        settings = Settings();
        settings.*c.field = -7;
        ReadSettings(c.screensaver);
        EXPECT_EQ(settings.*c.field, c.fallback);
    }
}

TEST_F(SettingsTest, DialogListFollowsTheVideoModeRead) {
    // Mode 3 appears twice on purpose: the expected position is 3, not 1, so the last match wins.
    // Mode 5 is found at position 2. Mode 7 isn't in the list, so the position stays at its
    // starting value of 1.
    int list[] = {-1, 3, 5, 3};
    videoModeList = list;
    videoModeCount = 4;
    struct Case {
        uint32_t stored;
        int start, expected;
    } cases[] = {{3, 0, 3}, {5, 0, 2}, {7, 1, 1}};
    for (const Case& c : cases) {
        WriteFile(Dword("SS VideoMode", c.stored));
        videoModeListPosition = c.start;
        ReadSettings(true);
        EXPECT_EQ(videoModeListPosition, c.expected) << c.stored;
    }
    // The global pointer refers to a local array, so it must be cleared before this function
    // returns.
    videoModeList = nullptr;
    videoModeCount = 0;
}

// ---------------------------------------------------------------------------
// Frame clock
// ---------------------------------------------------------------------------

namespace {

// Puts the global clock state at a known start. The advance to time 0 comes last and gives the
// next call a point to measure from, whatever time an earlier test ended at.
void ResetClock(double scale, double target) {
    StartTimer();
    gameTimeScale = scale;
    timeScaleTarget = target;
    gameClock = 0;
    AdvanceFrameClock(0.0);
}

}  // namespace

// The jump of 7 seconds is cut to 0.1, and at a scale of 0.5 the game clock moves by 0.05. Scale
// and target are equal, so no ramp disturbs the numbers.
TEST(FrameClock, AStallAdvancesTheWorldByAtMostATenth) {
    ResetClock(0.5, 0.5);
    AdvanceFrameClock(7.0);
    EXPECT_DOUBLE_EQ(frameDelta, 0.1);
    EXPECT_DOUBLE_EQ(scaledDelta, 0.05);
    EXPECT_DOUBLE_EQ(gameClock, 0.05);
    AdvanceFrameClock(6.0);  // a clock running backwards moves nothing
    EXPECT_DOUBLE_EQ(frameDelta, 0.0);
}

// The scale moves by 2.5 per second, which is 1/24 per frame at 60 frames a second, so it covers
// the distance from 1 to 0 in 0.4 seconds. It must never rise or overshoot on the way.
TEST(FrameClock, SlowMotionFromOneToZeroTakes24FramesAt60) {
    ResetClock(1.0, 0.0);
    double previous = 1.0;
    for (int frame = 1; frame <= 30; ++frame) {
        AdvanceFrameClock(frame / 60.0);
        EXPECT_GE(gameTimeScale, 0.0);
        EXPECT_LE(gameTimeScale, previous);
        // After frame 23 about 0.042 is still left. From frame 24 on, a tiny rounding remainder is
        // tolerated, but by frame 30 the scale must be exactly 0.
        if (frame < 24) {
            EXPECT_GT(gameTimeScale, 0.0) << frame;
        } else {
            EXPECT_NEAR(gameTimeScale, 0.0, 1e-12) << frame;
        }
        previous = gameTimeScale;
    }
    EXPECT_EQ(gameTimeScale, 0.0) << "the scale settles exactly on its target";
}

TEST(FrameClock, GameTimeRampsUpOverTheFirstFrames) {
    ResetClock(0.0, 1.0);
    AdvanceFrameClock(0.2);  // clamped to 0.1
    // The clamped step of 0.1 seconds times 2.5 per second gives 0.25.
    EXPECT_DOUBLE_EQ(gameTimeScale, 0.25);
    // Times 0.3 to 0.7, five more steps of 0.25 each. Three of them reach 1.0, and the other two
    // show that the scale stops there.
    for (int i = 0; i < 5; ++i) AdvanceFrameClock(0.2 + (i + 1) * 0.1);
    EXPECT_DOUBLE_EQ(gameTimeScale, 1.0);
}

TEST(FrameClock, ReadTimerCountsFromStartTimer) {
    StartTimer();
    double first = ReadTimer();
    // The pause guarantees a measurable gap; two immediate readings could be equal.
    PlatformSleep(0.01);
    double second = ReadTimer();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 1.0);
    EXPECT_GT(second, first);
}

// ---------------------------------------------------------------------------
// Error box and quit
// ---------------------------------------------------------------------------

int hostQuits = 0;
// The counters are globals because the host's lambdas capture nothing.
int hostOwnerQueries = 0;

TEST(ErrorAndQuit, ShowErrorKeepsTheTextAndQuitsThroughTheHostOnce) {
    ErrorHost host;
    host.ownerWindow = [] { ++hostOwnerQueries; return static_cast<PlatformWindow*>(nullptr); };
    host.quit = [] { ++hostQuits; };
    SetErrorHost(host);
    // The flag is global and suppresses repeated quits, so it has to be clear for the first
    // request to reach the host.
    quitPosted = false;
    ShowError("Unable to allocate memory!");
    EXPECT_STREQ(lastErrorText, "Unable to allocate memory!");
    EXPECT_TRUE(quitPosted);
    EXPECT_EQ(hostOwnerQueries, 1) << "the box is owned by the host's window";
    EXPECT_EQ(hostQuits, 1);

    RequestQuit();  // a second request changes nothing
    // The box alone replaces the recorded text but asks for no quit, so the count stays at 1.
    ShowErrorBox("Error allocating texture memory!!", "Error");
    EXPECT_STREQ(lastErrorText, "Error allocating texture memory!!");
    EXPECT_EQ(hostQuits, 1);

    // An empty host removes the counting lambdas, and the flag is cleared again because it would
    // block the next request.
    SetErrorHost(ErrorHost());
    quitPosted = false;
    RequestQuit();  // without a host the request is only recorded
    EXPECT_TRUE(quitPosted);
    // Leaves no pending quit behind for tests that run later in the same process.
    quitPosted = false;
}
