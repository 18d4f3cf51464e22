// The front end driven the way a player drives it: key messages to the
// game window, whole frames of the state machine, on the shipped packs.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/png_writer.h"
#include "frontend/high_scores.h"
#include "game_window_fixture.h"

#include "assets/part_catalogue.h"
#include "core/frame_clock.h"
#include "core/key_state.h"
#include "core/settings.h"
#include "fight/fighter.h"
#include "fight/match.h"
#include "frontend/fonts.h"
#include "frontend/hud.h"
#include "frontend/menu.h"
#include "frontend/player_selection.h"
#include "shell/app_globals.h"
#include "shell/app_states.h"
#include "shell/frame.h"
#include "shell/gl_window.h"
#include "shell/lifecycle.h"
#include "shell/window_procs.h"
#include "world/camera.h"
#include "world/scenery.h"

namespace {

constexpr uint32_t kEnter = 13, kEscape = 27, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

Application application;
GlWindow window;
uint32_t keyArray[256];
double clockNow = 0;
std::string dataFolder;

// A data folder of the suite's own, the build's packs linked into it: the
// high-score table the suite changes is saved there, never beside the
// build's packs, where a later `make run` would show it.
std::string LinkDataFolder() {
    std::string pattern = std::string(::testing::TempDir()) + "frontend-data-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return "";
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(SCUFFLER_DATA_DIR))
        std::filesystem::create_symlink(entry.path(), std::filesystem::path(pattern) / entry.path().filename());
    return pattern + "/";
}

void RunFrames(int count, double step = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) {
        clockNow += step;
        AdvanceFrameClock(clockNow);
        UpdateState();
        Draw();
    }
}

void Press(uint32_t key, int heldFrames = 2) {
    GameWindowProc(window.window, MsgKeyDown, key, 0);
    RunFrames(heldFrames);
    GameWindowProc(window.window, MsgKeyUp, key, 0);
    RunFrames(2);
}

void RunUntilNot(AppState state, int limit = 400) {
    for (int i = 0; i < limit && appState == state; ++i) RunFrames(1);
}

class FrontEndTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        settings = Settings();
        dataFolder = LinkDataFolder();
        ASSERT_FALSE(dataFolder.empty());
        std::snprintf(settings.dataPath, sizeof settings.dataPath, "%s", dataFolder.c_str());
        settings.soundEffects = settings.playMusic = false;
        ASSERT_TRUE(OpenGameWindow(application, window, keyArray));
        StartTimer();
        ready = Initialize(&window, keyArray);
        ASSERT_TRUE(ready);
        RunUntilNot(Startup);
    }
    static void TearDownTestSuite() {
        if (ready) Deinitialize();
        DestroyGlWindow(&window);
        UnregisterWindowClass(&application);
        if (!dataFolder.empty()) std::filesystem::remove_all(dataFolder);
    }
    void SetUp() override {
        if (!ready) GTEST_SKIP();
        for (uint32_t& key : keyArray) key = 0;
        ClearKeyTaps();
        if (appState != FrontEnd) {
            LeaveState();
            RequestState(FrontEnd);
            RunUntilNot(Transition);
        }
        OpenMenu(PageMain, false);
        RunFrames(2);
    }
    static bool ready;
};

bool FrontEndTest::ready = false;

TEST_F(FrontEndTest, RightFromTheLastItemWrapsAndTheViewKeepsTurningTheSameWay) {
    std::vector<float> angles;
    for (int press = 0; press < menuPages[PageMain].itemCount; ++press) {
        Press(kRight);
        for (int frame = 0; frame < 20; ++frame) {
            RunFrames(1);
            angles.push_back(ringAngle);
        }
    }
    EXPECT_EQ(selectedItem, 0);
    // One whole circle the same way round: never back, 360 degrees jumped
    // at the wrap, which lands the angle ahead of its goal again.
    for (size_t i = 1; i < angles.size(); ++i) EXPECT_LE(angles[i], angles[i - 1] + 360.01f) << i;
    int decreasing = 0;
    for (size_t i = 1; i < angles.size(); ++i) decreasing += angles[i] < angles[i - 1];
    EXPECT_GT(decreasing, int(angles.size()) * 3 / 4);
    EXPECT_GT(ringAngle, ringTargetAngle - 0.01f);
}

// A value as long as a pack may make it (a scenery name of 59 characters)
// shrinks, then is cut, to stay on the screen; short ones are left alone.
TEST_F(FrontEndTest, LongOptionValuesAreFittedToTheScreen) {
    const std::string longest(59, 'W');
    const float shareOfOneUnit = 0.9f / Solid3DTextWidth("LOVELY BUNCH OF COCONUTS");  // the longest shipped name fills it
    struct Case {
        std::string text;
        bool cut;
    } cases[] = {{"ON", false}, {"LOVELY BUNCH OF COCONUTS", false}, {"LOVELY BUNCH OF COCONUTS II", false},
                 {longest, true}};
    for (const Case& c : cases) {
        char shown[kFittedTextBytes];
        float scale = FitTextToScreen(c.text.c_str(), shareOfOneUnit, shown, sizeof shown);
        EXPECT_LE(Solid3DTextWidth(shown) * shareOfOneUnit * scale, kFittedScreenShare + 1e-4f) << c.text;
        EXPECT_GE(scale, kSmallestFittedScale) << c.text;
        EXPECT_EQ(std::string(shown) != c.text, c.cut) << c.text << " shown as " << shown;
        if (c.cut) EXPECT_EQ(std::string(shown).substr(std::strlen(shown) - 3), "...") << shown;
    }
}

TEST_F(FrontEndTest, AHeldKeyActsOnce) {
    Press(kLeft, 45);
    EXPECT_EQ(selectedItem, menuPages[PageMain].itemCount - 1);
    Press(kLeft, 45);
    EXPECT_EQ(selectedItem, menuPages[PageMain].itemCount - 2);
}

// Press and release both arriving between two frames: every tap acts, and
// a key let go and pressed again between frames acts again.
TEST_F(FrontEndTest, TapsBetweenFramesAllAct) {
    const int count = menuPages[PageMain].itemCount;
    for (int tap = 0; tap < 3; ++tap) {
        GameWindowProc(window.window, MsgKeyDown, kRight, 0);
        GameWindowProc(window.window, MsgKeyUp, kRight, 0);
        RunFrames(1);
    }
    EXPECT_EQ(selectedItem, 3 % count);
    GameWindowProc(window.window, MsgKeyDown, kLeft, 0);
    RunFrames(1);
    GameWindowProc(window.window, MsgKeyUp, kLeft, 0);
    GameWindowProc(window.window, MsgKeyDown, kLeft, 0);
    RunFrames(1);
    GameWindowProc(window.window, MsgKeyDown, kLeft, 1 << 30);  // an auto-repeat is no new press
    RunFrames(1);
    GameWindowProc(window.window, MsgKeyUp, kLeft, 0);
    RunFrames(1);
    EXPECT_EQ(selectedItem, 1 % count);
}

// The name entry after a lost game takes a key only as a new press: the
// auto-repeats of an Enter or a letter held since the fight go nowhere.
TEST_F(FrontEndTest, TheNameEntryIgnoresKeysHeldOverFromTheFight) {
    const AppState savedState = appState;
    const bool savedDemo = demoMatch;
    appState = Match;
    demoMatch = true;
    InsertHighScore(40000);
    ASSERT_EQ(entrySlot, 0);
    constexpr intptr_t kRepeat = intptr_t(1) << 30;
    GameWindowProc(window.window, MsgKeyDown, kEnter, kRepeat);
    GameWindowProc(window.window, MsgKeyDown, 'K', kRepeat);
    EXPECT_EQ(entrySlot, 0) << "a held Enter does not close the entry";
    EXPECT_EQ(lettersTyped, 0);
    GameWindowProc(window.window, MsgKeyUp, 'K', 0);
    GameWindowProc(window.window, MsgKeyDown, 'K', 0);
    EXPECT_EQ(lettersTyped, 1);
    GameWindowProc(window.window, MsgKeyUp, kEnter, 0);
    GameWindowProc(window.window, MsgKeyDown, kEnter, 0);
    EXPECT_EQ(entrySlot, -1);
    EXPECT_STREQ(highScores[0].name, "K");
    ResetHighScores(highScores);
    for (uint32_t& key : keyArray) key = 0;
    ClearKeyTaps();
    appState = savedState;
    demoMatch = savedDemo;
}

TEST_F(FrontEndTest, EscapeActsAsTheLastItem) {
    Press(kEscape);
    EXPECT_EQ(currentMenuId, PageReallyQuit);
    Press(kEscape);  // "NO"
    EXPECT_EQ(currentMenuId, PageMain);
    EXPECT_FALSE(quitPosted);
}

TEST_F(FrontEndTest, OptionsStepAndWrapWithoutStoringAnything) {
    Press(kRight), Press(kRight), Press(kEnter);
    ASSERT_EQ(currentMenuId, PageOptions);
    struct Case {
        int item;
        uint32_t key;
        const char* before;
        const char* after;
    };
    settings.shadowDetail = ShadowHigh;
    settings.slowMotion = SlowMotionNever;
    settings.gore = true;
    const Case cases[] = {
        {2, kDown, "HIGH", "LOW"},   {2, kUp, "LOW", "HIGH"},    {2, kEnter, "HIGH", "LOW"},
        {3, kUp, "NEVER", "RANDOM"}, {3, kDown, "RANDOM", "NEVER"}, {1, kUp, "ON", "OFF"},
        {1, kEnter, "OFF", "ON"},    {6, kUp, "TO MAIN MENU", "TO MAIN MENU"},
    };
    for (const Case& c : cases) {
        selectedItem = c.item;
        RunFrames(1);
        EXPECT_STREQ(SelectedOptionValue(), c.before) << c.item;
        Press(c.key);
        EXPECT_STREQ(SelectedOptionValue(), c.after) << c.item;
    }
    // The scenery steps through the catalogue in its order, wrapping.
    ASSERT_GT(sceneryCount, 0);
    selectedItem = 0;
    currentScenery = sceneryCount - 1;
    Press(kDown);
    EXPECT_EQ(currentScenery, 0);
    EXPECT_STREQ(SelectedOptionValue(), sceneries[0].name);
    Press(kUp);
    EXPECT_EQ(currentScenery, sceneryCount - 1);
    selectedItem = 6;
    Press(kEnter);
    EXPECT_EQ(currentMenuId, PageMain);
}

TEST_F(FrontEndTest, CustomisingStepsThroughEveryPartAndWraps) {
    Press(kEnter);  // 1 PLAYER GAME
    ASSERT_EQ(currentMenuId, PageCustomizeOnePlayer);
    CharacterSpec& spec = player1Selection->spec;

    // Up from the very last head texture wraps to the first head.
    const int lastPack = headPackCount - 1;
    spec.headPack = lastPack;
    spec.headModel = headPacks[lastPack].modelCount - 1;
    spec.headTexture = headPacks[lastPack].TextureCount(spec.skinTone) - 1;
    selectedItem = 2;
    Press(kUp);
    EXPECT_EQ(spec.headPack, 0);
    EXPECT_EQ(spec.headModel, 0);
    EXPECT_EQ(spec.headTexture, 0);
    Press(kDown);  // and back again
    EXPECT_EQ(spec.headPack, lastPack);
    EXPECT_EQ(spec.headTexture, headPacks[lastPack].TextureCount(spec.skinTone) - 1);

    // A skin tone with fewer textures resets a texture it does not have.
    spec.topTexture = 99;
    selectedItem = 1;
    Press(kUp);
    EXPECT_EQ(spec.topTexture, 0);

    // The weapon's texture follows its model.
    selectedItem = 5;
    for (int i = 0; i < 4; ++i) {
        Press(kUp);
        EXPECT_EQ(spec.weaponTexture, spec.weaponModel);
    }
    EXPECT_NE(previewCharacter, nullptr);
    EXPECT_EQ(previewCharacter->spec.weaponModel, spec.weaponModel) << "the preview shows the change";
}

TEST_F(FrontEndTest, AOnePlayerGamePausesAndResumesInItsPhase) {
    Press(kEnter);  // 1 PLAYER GAME
    Press(kEnter);  // FIGHT!
    RunUntilNot(FrontEnd);
    RunUntilNot(Transition);
    ASSERT_EQ(appState, Match);
    EXPECT_FALSE(demoMatch);
    ASSERT_NE(fighter1, nullptr);
    EXPECT_FALSE(fighter1->isComputer);
    EXPECT_TRUE(fighter2->isComputer);
    RunFrames(10);
    int phase = matchPhase;
    Press(kEscape);
    EXPECT_EQ(matchPhase, Paused);
    EXPECT_EQ(currentMenuId, PagePaused);
    RunFrames(60);
    EXPECT_EQ(matchPhase, Paused);
    Press(kEnter);  // Resume Game
    EXPECT_EQ(matchPhase, phase);
    // Return To Main Menu, then Yes.
    Press(kEscape);
    Press(kDown);
    Press(kEnter);
    EXPECT_EQ(currentMenuId, PageAreYouSure);
    Press(kEnter);
    RunUntilNot(Transition);
    EXPECT_EQ(appState, FrontEnd);
    EXPECT_EQ(fighter1, nullptr);
}

TEST_F(FrontEndTest, AMinuteWithoutKeysStartsADemoMatch) {
    // Frames of a tenth of a second, the longest the clock takes.
    RunFrames(590, 0.1);
    EXPECT_EQ(appState, FrontEnd);
    Press(kLeft);  // any key action restarts the count
    RunFrames(590, 0.1);
    EXPECT_EQ(appState, FrontEnd);
    RunFrames(20, 0.1);
    RunUntilNot(Transition);
    EXPECT_EQ(appState, Match);
    EXPECT_TRUE(demoMatch);
    ASSERT_NE(fighter1, nullptr);
    EXPECT_TRUE(fighter1->isComputer && fighter2->isComputer);
}

TEST_F(FrontEndTest, HealthBarsHaveTheirLengthsAtAnyWindowSize) {
    Fighter one, two;
    one.health = 6, two.health = 12;
    one.displayedHealthBar = 100, two.displayedHealthBar = 200;
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{1024, 768}, Case{800, 600}}) {
        glViewport(0, 0, c.width, c.height);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, c.width, 0, c.height, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glScalef(c.width / 1024.0f, c.height / 768.0f, 0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_CULL_FACE);  // as in a frame's overlay
        DrawHud(one, two, false, 1, 0);
        glDisable(GL_CULL_FACE);
        std::vector<uint8_t> row(size_t(c.width) * 3);
        int y = int(748.0f * c.height / 768);  // through the bars, below the names
        glReadPixels(0, y, c.width, 1, GL_RGB, GL_UNSIGNED_BYTE, row.data());
        auto barPixel = [&](int x) {
            const uint8_t* p = &row[size_t(x) * 3];
            return p[2] < 40 && (p[0] > 100 || p[1] > 100);  // red to green, no blue
        };
        float sx = c.width / 1024.0f;
        EXPECT_TRUE(barPixel(int(8 * sx)));
        EXPECT_TRUE(barPixel(int(100 * sx)));
        EXPECT_FALSE(barPixel(int(112 * sx))) << "half health: 100 of 200 units";
        EXPECT_TRUE(barPixel(int(824 * sx)));
        EXPECT_TRUE(barPixel(int(1015 * sx)));
        EXPECT_FALSE(barPixel(int(810 * sx)));
    }
    ReshapeViewport(1024, 768);

    // Health below zero eases to an empty bar, never to one reaching the
    // other way out of its frame.
    one.health = -6, two.health = -30;
    for (int frame = 0; frame < 60; ++frame) DrawHud(one, two, false, 1, 0.1);
    for (const Fighter* f : {&one, &two}) {
        EXPECT_GE(f->displayedHealthBar, 0.0f);
        EXPECT_LT(f->displayedHealthBar, 0.5f);
    }
}

// The frame just drawn, as the player saw it, into the test's own folder
// (`make review` keeps these in <build>/review).
void SaveFrame(const char* name) {
    std::vector<uint8_t> rgb(size_t(viewportWidth) * viewportHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, viewportWidth, viewportHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    RgbImage image(viewportWidth, viewportHeight);
    for (int y = 0; y < viewportHeight; ++y)
        for (int x = 0; x < viewportWidth; ++x) {
            const uint8_t* p = &rgb[(size_t(viewportHeight - 1 - y) * viewportWidth + x) * 3];
            image.Set(x, y, p[0], p[1], p[2]);
        }
    // Kept only where the test has a folder of its own to write in.
    const char* own = std::getenv("SCUFFLER_TEST_FOLDER");
    if (own != nullptr) EXPECT_TRUE(WritePng(std::string(own) + "/" + name + ".png", image));
}

// Review pictures of the front end (`make review` keeps them): the main page,
// a customise page, the options, a fight with the HUD, the pause list and
// the high-score table of a demo.
TEST_F(FrontEndTest, ReviewScreens) {
    RunFrames(90);
    SaveFrame("frontend_main");
    Press(kEnter);
    RunFrames(90);
    SaveFrame("frontend_customize");
    Press(kEscape);  // BACK
    Press(kRight), Press(kRight), Press(kEnter);
    Press(kRight), Press(kRight);  // SHADOW DETAIL
    RunFrames(90);
    SaveFrame("frontend_options");
    Press(kEscape);
    Press(kEnter);  // 1 PLAYER GAME
    Press(kEnter);  // FIGHT!
    RunUntilNot(FrontEnd);
    RunUntilNot(Transition);
    RunFrames(240);
    SaveFrame("frontend_fight_hud");
    Press(kEscape);
    RunFrames(40);
    SaveFrame("frontend_pause");
    Press(kDown), Press(kEnter), Press(kEnter);  // Return To Main Menu, Yes
    RunUntilNot(Transition);
    // A demo after a lost game: the table with a name being entered.
    InsertHighScore(21000);
    Press(kLeft);
    RunFrames(600, 0.1);
    RunUntilNot(FrontEnd);
    RunUntilNot(Transition);
    ASSERT_TRUE(demoMatch);
    RunFrames(115, 0.1);  // the table shows ten seconds into a demo
    RunFrames(30);
    SaveFrame("frontend_high_scores");
    CloseNameEntry();
}

}  // namespace
