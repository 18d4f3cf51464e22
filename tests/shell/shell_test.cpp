// The window procedures and the application states, on a real window and
// GL context of the shell's own window code.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "assets/texture.h"
#include "shell/app_states.h"
#include "shell/app_globals.h"
#include "core/frame_clock.h"
#include "game_window_fixture.h"
#include "core/settings.h"
#include "shell/frame.h"
#include "shell/gl_window.h"
#include "shell/window_procs.h"

namespace fs = std::filesystem;

namespace {

// The application record, the window and the key array outlive the single tests: the suite opens
// one window with them, and every test sends its messages to that window.
Application application;
GlWindow window;
uint32_t keyArray[256];

// Calls the window procedure directly instead of going through the message queue, so its effects
// on the globals can be checked as soon as it returns. A quit that the procedure posts does land
// in the queue and stays there until QueuedQuits drains it.
intptr_t Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    return GameWindowProc(window.window, message, wParam, lParam);
}

// Packs two 16-bit values the way mouse and size messages carry them, x or width in the low half
// and y or height in the high half: (800, 600) gives 0x02580320. The masks keep the sign bits of a
// negative x out of the y half.
intptr_t MousePosition(int x, int y) { return (x & 0xFFFF) | ((y & 0xFFFF) << 16); }

// Empties the whole queue, dropping other messages as it counts, so a second call right after the
// first finds no earlier quit. Several tests call it only for that cleanup.
int QueuedQuits() {
    int quits = 0;
    PlatformMessage message;
    while (PlatformPeekMessage(window.window, &message)) quits += message.message == MsgQuit;
    return quits;
}

// Runs whole frames of the state machine at 60 frames per second.
double clockNow = 0;
// The clock moves before the update so that the state sees a step of 1/60 second, and drawing
// comes last to show the updated state. clockNow carries on between calls, so RunFrames(30) twice
// makes one continuous second.
void RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        clockNow += 1.0 / 60.0;
        AdvanceFrameClock(clockNow);
        UpdateState();
        Draw();
    }
}

class ShellTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        settings = Settings();
        settings.fullscreen = false;
        ASSERT_TRUE(OpenGameWindow(application, window, keyArray));
        glWindow = &window;
        keys = keyArray;
    }
    // The textures belong to the window's GL context, so they are deleted while it still exists,
    // and the window class goes only after its window.
    static void TearDownTestSuite() {
        DeleteTextureTable();
        DestroyGlWindow(&window);
        UnregisterWindowClass(&application);
    }
    // The window and the globals survive from test to test, so whatever a test may change and a
    // later one relies on is put back here. A quit left in the queue would otherwise be counted by
    // the next test.
    void SetUp() override {
        screensaverMode = previewMode = false;
        quitPosted = false;
        isProgramLooping = true;
        appState = Startup;
        transitionStep = 0;
        windowRecreated = false;
        fadeOut = false;
        fadeAlpha = 0;
        hasStencil = false;
        settings.shadowDetail = ShadowMedium;
        QueuedQuits();
        for (uint32_t& key : keyArray) key = 0;
        clockNow = 0;
        StartTimer();
        AdvanceFrameClock(0);
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Window procedures
// ---------------------------------------------------------------------------

TEST_F(ShellTest, GameWindowRecordsKeys) {
    Send(MsgKeyDown, 'A');
    Send(MsgKeyDown, VkEscape);
    EXPECT_EQ(keyArray['A'], 1u);
    EXPECT_EQ(keyArray[VkEscape], 1u);
    Send(MsgKeyUp, 'A');
    EXPECT_EQ(keyArray['A'], 0u);
    Send(MsgKeyDown, 256);  // beyond the array: default handling only
    Send(MsgKeyDown, 70000);
    Send(MsgLButtonDown);
    Send(MsgMouseMove, 0, MousePosition(500, 500));
    EXPECT_FALSE(quitPosted) << "game input never quits";
    EXPECT_EQ(Send(MsgSysCommand, SysCommandScreensave), 0);
    EXPECT_FALSE(quitPosted);
}

// SetUp does not reset the viewport size or the visibility flag, so the order matters: the test
// ends with the window shown again, not minimised.
TEST_F(ShellTest, MinimisingStopsDrawingUntilRestored) {
    Send(MsgSize, SizeMinimised, 0);
    EXPECT_EQ(window.isVisible, 0u);
    Send(MsgSize, SizeRestored, MousePosition(800, 600));
    EXPECT_EQ(window.isVisible, 1u);
    EXPECT_EQ(viewportWidth, 800);
    EXPECT_EQ(viewportHeight, 600);
    Send(MsgSize, SizeMaximised, MousePosition(1024, 768));
    EXPECT_EQ(viewportWidth, 1024);
}

// quitPosted works as a latch: the first close sets it and posts the message, and the later
// requests find it set and post nothing.
TEST_F(ShellTest, QuitIsPostedOnce) {
    Send(MsgClose);
    Send(MsgClose);
    RequestQuit(&window);
    EXPECT_TRUE(quitPosted);
    EXPECT_FALSE(isProgramLooping);
    EXPECT_EQ(QueuedQuits(), 1);
}

// The quit message is queued while quitPosted stays false and isProgramLooping stays true, which
// is what tells a window change from the end of the program. SetUp leaves startFullscreen alone,
// so the test sets it before and after.
TEST_F(ShellTest, FullScreenToggleEndsTheWindowButNotTheProgram) {
    startFullscreen = false;
    Send(MsgToggleFullscreen);
    EXPECT_TRUE(startFullscreen);
    EXPECT_TRUE(isProgramLooping);
    EXPECT_FALSE(quitPosted);
    EXPECT_EQ(QueuedQuits(), 1);
    startFullscreen = false;
}

TEST_F(ShellTest, ScreensaverMouseToleratesSmallSteps) {
    struct Case {
        int dx, dy;
        bool quits;
    } cases[] = {{3, 1, false}, {3, 2, true}, {0, 4, false}, {-4, 0, false}, {-5, 0, true}, {-2, -3, true}};
    // The cases put the limit on the sum of both distances: 3 + 1 = 4 is tolerated, 3 + 2 = 5
    // quits, and -2, -3 also counts as 5. The last position is set back each time so that one case
    // does not shift the next.
    for (const Case& c : cases) {
        screensaverMode = true;
        quitPosted = false;
        lastCursorX = 100;
        lastCursorY = 100;
        Send(MsgMouseMove, 0, MousePosition(100 + c.dx, 100 + c.dy));
        EXPECT_EQ(quitPosted, c.quits) << c.dx << "," << c.dy;
    }
    // Creeping steps that each stay within the tolerance never add up.
    quitPosted = false;
    lastCursorX = lastCursorY = 100;
    // Each step measures 3 + 1 = 4 from the one before. This passes only if the procedure moves
    // the last position along; measured from the fixed start, the second step would already be 6 +
    // 2 = 8.
    for (int step = 1; step <= 20; ++step) Send(MsgMouseMove, 0, MousePosition(100 + 3 * step, 100 + step));
    EXPECT_FALSE(quitPosted);
    QueuedQuits();
}

TEST_F(ShellTest, ScreensaverEndsOnInput) {
    struct Case {
        uint32_t message;
        uintptr_t wParam;
        bool quits;
    } cases[] = {
        {MsgKeyDown, 'A', true},        {MsgSysKeyDown, VkMenu, true},  {MsgLButtonDown, 0, true},
        {MsgRButtonDown, 0, true},      {MsgMButtonDown, 0, true},      {MsgClose, 0, true},
        {MsgActivateApp, 0, true},      {MsgActivateApp, 1, false},     {MsgKeyUp, 'A', false},
        {MsgSysCommand, SysCommandScreensave, false},
    };
    // quitPosted has to be cleared for each case, since it stays set once a message has ended the
    // screensaver. For MsgActivateApp the wParam decides: 0 quits, 1 does not.
    for (const Case& c : cases) {
        screensaverMode = true;
        quitPosted = false;
        Send(c.message, c.wParam);
        EXPECT_EQ(quitPosted, c.quits) << std::hex << c.message;
        EXPECT_EQ(keyArray['A'], 0u) << "the screensaver records no keys";
    }
    QueuedQuits();
}

TEST_F(ShellTest, SpaceTurnsTheScreensaverIntoTheGame) {
    screensaverMode = true;
    appState = ScreensaverDemo;
    gameTimeScale = timeScaleTarget = 0;  // Space in the frozen time of a kill spin
    EXPECT_EQ(Send(MsgKeyDown, VkSpace), 0);
    EXPECT_FALSE(screensaverMode);
    EXPECT_EQ(gameTimeScale, 1.0) << "the front end runs on game time";
    EXPECT_EQ(timeScaleTarget, 1.0);
    EXPECT_FALSE(quitPosted);
    EXPECT_EQ(appState, Transition);
    EXPECT_EQ(pendingState, FrontEnd);

    // From now on the window is a game window.
    Send(MsgKeyDown, VkEscape);
    // A jump this large would end a screensaver, so the missing quit shows that the mouse rule no
    // longer applies.
    Send(MsgMouseMove, 0, MousePosition(900, 10));
    EXPECT_EQ(keyArray[VkEscape], 1u);
    EXPECT_FALSE(quitPosted);
}

// The game swallows the desktop's screensaver and power-saving requests, so
// the platform keeps them away while it runs; a screensaver of ours does
// not, and neither does a preview.
TEST_F(ShellTest, OnlyTheGameInhibitsTheDesktopScreensaver) {
    // The game appears again after the screensaver, so the test also covers the inhibition coming
    // back, not just its first setting.
    struct Case {
        const char* mode;
        bool screensaver, preview, inhibited;
    } cases[] = {
        {"game", false, false, true},
        {"screensaver", true, false, false},
        {"game after Space", false, false, true},
        {"preview", true, true, false},
    };
    for (const Case& c : cases) {
        screensaverMode = c.screensaver;
        previewMode = c.preview;
        PlatformSleep(0.6);  // the platform asks its windows twice a second
        QueuedQuits();       // pumps the queue
        EXPECT_EQ(SDL_IsScreenSaverEnabled(), c.inhibited ? SDL_FALSE : SDL_TRUE) << c.mode;
    }
    EXPECT_FALSE(quitPosted);
}

TEST_F(ShellTest, PreviewIgnoresInputButQuitsWhenDestroyed) {
    screensaverMode = previewMode = true;
    // From (0, 0) the later move to (300, 300) is far beyond the mouse tolerance, so only the
    // preview mode can be what keeps it from quitting.
    lastCursorX = lastCursorY = 0;
    for (uint32_t message : {MsgKeyDown, MsgSysKeyDown, MsgLButtonDown, MsgClose}) Send(message, 'A');
    Send(MsgKeyDown, VkSpace);
    Send(MsgMouseMove, 0, MousePosition(300, 300));
    EXPECT_FALSE(quitPosted);
    EXPECT_TRUE(screensaverMode) << "Space does not start the game in a preview";
    Send(MsgDestroy);
    EXPECT_TRUE(quitPosted);
    QueuedQuits();
}

// ---------------------------------------------------------------------------
// States
// ---------------------------------------------------------------------------

TEST_F(ShellTest, TransitionRunsOneEnterStepPerFrame) {
    RequestState(FrontEnd);
    EXPECT_EQ(appState, Transition);
    // Set beforehand so that the final check proves the way into the front end clears it.
    demoMatch = true;
    RunFrames(1);
    EXPECT_EQ(appState, Transition) << "the enter routine ran, the state waits a frame";
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    // The clear colour is the visible trace of the enter routine, read while appState is still
    // Transition.
    EXPECT_NEAR(clear[0], 0.2f, 1e-6);
    RunFrames(1);
    EXPECT_EQ(appState, FrontEnd);
    EXPECT_FALSE(demoMatch);
}

TEST_F(ShellTest, StartupGoesToTheSplashOrStraightToTheDemo) {
    struct Case {
        bool screensaver, preview, recreated;
        AppState next;
    } cases[] = {
        {false, false, false, Splash},
        {true, false, false, Splash},
        {true, true, false, ScreensaverDemo},
        {false, false, true, FrontEnd},
        {true, false, true, ScreensaverDemo},
    };
    for (const Case& c : cases) {
        screensaverMode = c.screensaver;
        previewMode = c.preview;
        windowRecreated = c.recreated;
        appState = Startup;
        transitionStep = 0;
        // Startup does one step per frame, so the frame count must match its step count. The limit
        // of 100 turns a state that never leaves into a failure instead of an endless loop.
        int frames = 0;
        while (appState == Startup && frames < 100) RunFrames(1), ++frames;
        EXPECT_EQ(frames, StartupStepCount());
        EXPECT_EQ(appState, Transition);
        EXPECT_EQ(pendingState, c.next) << c.screensaver << c.preview << c.recreated;
    }
    EXPECT_NE(TextureTable[SlotSun], 0u);
    EXPECT_NE(TextureTable[SlotShadowBlob], 0u);
}

TEST_F(ShellTest, ShadowVolumesNeedStencilForThisRunOnly) {
    const fs::path config = fs::path(getenv("XDG_CONFIG_HOME")) / "Quernwick";
    fs::create_directories(config);
    std::ofstream(config / "Scuffler3D.reg") << "\"Shadow\"=dword:00000002\n";

    // The stored value 2 reads back as ShadowHigh. Without stencil the first startup frame lowers
    // it to ShadowMedium in memory, and reading the settings again shows that the file kept its
    // value.
    for (bool stencil : {false, true}) {
        ReadSettings(false);
        settings.fullscreen = false;
        hasStencil = stencil;
        appState = Startup;
        transitionStep = 0;
        RunFrames(1);
        EXPECT_EQ(settings.shadowDetail, stencil ? ShadowHigh : ShadowMedium);
        ReadSettings(false);
        EXPECT_EQ(settings.shadowDetail, ShadowHigh) << "the stored setting is unchanged";
    }
    // Removed so that later reads of the settings do not pick up this test's shadow value.
    fs::remove(config / "Scuffler3D.reg");
    settings.fullscreen = false;
}

TEST_F(ShellTest, SplashFadesOutAndMovesOn) {
    struct Case {
        bool screensaver;
        AppState next;
    } cases[] = {{false, FrontEnd}, {true, ScreensaverDemo}};
    for (const Case& c : cases) {
        screensaverMode = c.screensaver;
        // The second case starts with fadeOut and fadeAlpha as the first one left them, so
        // entering the splash has to reset both.
        RequestState(Splash);
        RunFrames(2);  // the enter routine, then the state itself
        ASSERT_EQ(appState, Splash);
        EXPECT_GT(fadeAlpha, 0.9f) << "starts black";
        EXPECT_NE(TextureTable[SlotSplash], 0u);

        int frames = 0;  // in Splash, at 60 per second
        // Stops as soon as the splash asks for the next state, so frames counts splash frames
        // only. The counts passed in are upper limits: 30 and 150 reach the three-second mark at
        // 180, and of the last 600 only about 60 are used.
        auto runSplash = [&](int count) {
            for (int i = 0; i < count && appState != Transition; ++i) RunFrames(1), ++frames;
        };
        runSplash(30);
        EXPECT_EQ(fadeAlpha, 0.0f) << "fades in within half a second";
        runSplash(150);
        EXPECT_EQ(appState, Splash);
        EXPECT_FALSE(fadeOut) << "the logo shows for three seconds";
        runSplash(600);
        EXPECT_TRUE(fadeOut);
        EXPECT_GE(fadeAlpha, 1.0f);
        EXPECT_NEAR(frames, 4 * 60, 3) << "three seconds, then a second of fade to black";
        EXPECT_EQ(appState, Transition);
        EXPECT_EQ(pendingState, c.next);
        EXPECT_EQ(TextureTable[SlotSplash], 0u) << "leaving the splash frees its picture";
    }
}
