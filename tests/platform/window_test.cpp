// Windows, messages and GL on SDL's offscreen driver.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <GL/gl.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace {

// One call of the window procedure, kept so that a test can check its arguments after the call has
// returned.
struct Received {
    PlatformWindow* window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// Shared by all window tests, so a test clears it right before the call whose messages it wants to
// count.
std::vector<Received> sent;  // messages the procedure saw outside dispatch

// Records first and then passes the message on, so the default handling still takes place and its
// result is what the caller gets.
intptr_t RecordingProc(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    sent.push_back({window, message, wParam, lParam});
    return PlatformDefaultWindowProc(window, message, wParam, lParam);
}

// Registers the class once for the whole suite, because a second registration under the same name
// is refused, and gives each test a new window with its creation messages already taken. Tests
// push SDL events or post messages, then read back what the layer made of them through Messages().
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PlatformRegisterWindowClass("PlatformTestClass", RecordingProc)); }
    static void TearDownTestSuite() { PlatformUnregisterWindowClass("PlatformTestClass"); }

    void SetUp() override {
        sent.clear();
        window = PlatformCreateWindow("PlatformTestClass", "Test", WindowStyleGame, 320, 240, 0, &createParam);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // The lookup finds a live SDL window, so it has to follow the creation.
        sdlWindow = SDL_GetWindowFromID(WindowId());
        // Several tests expect an exact number of messages, which leftovers from creating the
        // window would upset.
        Drain();
    }
    void TearDown() override { PlatformDestroyWindow(window); }

    // Tries the ids in turn, since the fixture holds only the layer's own handle. SDL counts ids
    // upwards as windows are made, so a later test's window need not be number 1. The result is 0,
    // which SDL gives to no window, when nothing is found below 64.
    uint32_t WindowId() {
        // The only SDL window of the test is ours.
        for (uint32_t id = 1; id < 64; ++id)
            if (SDL_GetWindowFromID(id) != nullptr) return id;
        return 0;
    }
    // Takes the messages without dispatching them, so they do not reach RecordingProc from here.
    void Drain() {
        PlatformMessage m;
        while (PlatformPeekMessage(window, &m)) {
        }
    }
    // Takes everything waiting for the window, in order, and dispatches none of it; a test that
    // wants the procedure called does that itself.
    std::vector<PlatformMessage> Messages() {
        std::vector<PlatformMessage> out;
        PlatformMessage m;
        while (PlatformPeekMessage(window, &m)) out.push_back(m);
        return out;
    }
    // The event starts out zeroed and carries the window's id, which ties it to the window under
    // test. Modifiers have to travel in the event itself, because pushing an event does not change
    // SDL's own keyboard state.
    void PushKey(uint32_t type, SDL_Keycode key, uint16_t mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = WindowId();
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    int createParam = 0;
    PlatformWindow* window = nullptr;
    SDL_Window* sdlWindow = nullptr;
};

TEST_F(WindowTest, CreateIsSentWithTheCreationParameter) {
    // SetUp's window has already left its messages here; without this, sent[0] would belong to
    // that one.
    sent.clear();
    // The address of `sent` serves only as a value that can be recognised when it comes back.
    PlatformWindow* second = PlatformCreateWindow("PlatformTestClass", "Second", WindowStyleGame, 64, 64, 0, &sent);
    ASSERT_NE(second, nullptr);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].message, uint32_t(MsgCreate));
    EXPECT_EQ(sent[0].window, second);
    // The parameter arrives as lParam itself, unlike on Windows, where lParam points to a
    // structure that holds it.
    EXPECT_EQ(sent[0].lParam, intptr_t(&sent));
    PlatformSetWindowUserData(second, &createParam);
    EXPECT_EQ(PlatformGetWindowUserData(second), &createParam);
    sent.clear();
    PlatformDestroyWindow(second);
    // The message reaches the procedure during the destroying call, with no peek or dispatch in
    // between, and nothing else is sent along with it.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, uint32_t(MsgDestroy));
    EXPECT_EQ(PlatformCreateWindow("NoSuchClass", "x", WindowStyleGame, 64, 64, 0, nullptr), nullptr);
    EXPECT_FALSE(PlatformRegisterWindowClass("PlatformTestClass", RecordingProc));  // taken
}

// Every key the window reports, with the code Windows documents for it
// (written out as numbers, not taken from the code under test). Runs of
// keys are listed by their first key and length.
struct KeyCase {
    SDL_Keycode key;
    uint32_t virtualKey;
    // A run needs both codes to rise by one per key: {SDLK_a, 0x41, 26} stands for A to Z, 0x41 to
    // 0x5A.
    int run = 1;
};

// Left and right Shift, Ctrl and Alt share one code per pair, while the two GUI keys have a code
// each. Keypad 0 has its own entry because SDL numbers it after keypad 9, and F13 starts a new run
// because SDL's codes do not follow on from F12.
const KeyCase kDocumentedKeys[] = {
    {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09}, {SDLK_RETURN, 0x0D}, {SDLK_KP_ENTER, 0x0D},
    {SDLK_LSHIFT, 0x10}, {SDLK_RSHIFT, 0x10}, {SDLK_LCTRL, 0x11}, {SDLK_RCTRL, 0x11},
    {SDLK_LALT, 0x12}, {SDLK_RALT, 0x12}, {SDLK_PAUSE, 0x13}, {SDLK_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, 0x1B}, {SDLK_SPACE, 0x20}, {SDLK_PAGEUP, 0x21}, {SDLK_PAGEDOWN, 0x22},
    {SDLK_END, 0x23}, {SDLK_HOME, 0x24}, {SDLK_LEFT, 0x25}, {SDLK_UP, 0x26},
    {SDLK_RIGHT, 0x27}, {SDLK_DOWN, 0x28}, {SDLK_PRINTSCREEN, 0x2C}, {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E}, {SDLK_0, 0x30, 10}, {SDLK_a, 0x41, 26}, {SDLK_LGUI, 0x5B},
    {SDLK_RGUI, 0x5C}, {SDLK_APPLICATION, 0x5D}, {SDLK_KP_0, 0x60}, {SDLK_KP_1, 0x61, 9},
    {SDLK_KP_MULTIPLY, 0x6A}, {SDLK_KP_PLUS, 0x6B}, {SDLK_KP_MINUS, 0x6D}, {SDLK_KP_PERIOD, 0x6E},
    {SDLK_KP_DIVIDE, 0x6F}, {SDLK_F1, 0x70, 12}, {SDLK_F13, 0x7C, 12}, {SDLK_NUMLOCKCLEAR, 0x90},
    {SDLK_SCROLLLOCK, 0x91}, {SDLK_SEMICOLON, 0xBA}, {SDLK_EQUALS, 0xBB}, {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD}, {SDLK_PERIOD, 0xBE}, {SDLK_SLASH, 0xBF}, {SDLK_BACKQUOTE, 0xC0},
    {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC}, {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
};

TEST_F(WindowTest, KeysArriveAsVirtualKeyCodes) {
    struct Case {
        SDL_Keycode key;
        uint32_t virtualKey;
    };
    std::vector<Case> cases;
    // Spells the runs out, so that each key is pressed and named on its own when a check fails:
    // {SDLK_0, 0x30, 10} becomes ten cases, 0x30 to 0x39.
    for (const KeyCase& k : kDocumentedKeys)
        for (int i = 0; i < k.run; ++i) cases.push_back({k.key + i, k.virtualKey + uint32_t(i)});
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        PushKey(SDL_KEYDOWN, c.key);
        PushKey(SDL_KEYUP, c.key);
        std::vector<PlatformMessage> m = Messages();
        // A fatal check, because the lines below index both messages.
        ASSERT_EQ(m.size(), 2u);
        const bool alt = c.virtualKey == 0x12;  // Alt on its own is a system key, as on Windows
        EXPECT_EQ(m[0].message, uint32_t(alt ? MsgSysKeyDown : MsgKeyDown));
        EXPECT_EQ(m[0].wParam, c.virtualKey);
        EXPECT_EQ(m[0].window, window);
        // Releases are expected as plain MsgKeyUp for every key, Alt included, although its press
        // was a system key.
        EXPECT_EQ(m[1].message, uint32_t(MsgKeyUp));
        EXPECT_EQ(m[1].wParam, c.virtualKey);
    }
    // Keys without a code send nothing.
    PushKey(SDL_KEYDOWN, SDLK_AUDIOPLAY);
    EXPECT_TRUE(Messages().empty());
}

// Return becomes a system key when the event's modifiers hold Alt, but not with Ctrl. Its release
// stays MsgKeyUp even with Alt held, so only presses are told apart.
TEST_F(WindowTest, AltMakesSystemKeys) {
    PushKey(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    PushKey(SDL_KEYUP, SDLK_RETURN, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LCTRL);
    std::vector<PlatformMessage> m = Messages();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].message, uint32_t(MsgSysKeyDown));
    EXPECT_EQ(m[0].wParam, uintptr_t(VkMenu));
    EXPECT_EQ(m[1].message, uint32_t(MsgSysKeyDown));
    EXPECT_EQ(m[1].wParam, uintptr_t(VkReturn));
    EXPECT_EQ(m[2].message, uint32_t(MsgKeyUp));
    EXPECT_EQ(m[3].message, uint32_t(MsgKeyDown));
}

TEST_F(WindowTest, MouseWindowAndFocusEvents) {
    // One motion, four buttons and three window events go in, and eight messages are expected: the
    // motion makes two of them and the X1 button none.
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WindowId();
    e.motion.x = 300;
    e.motion.y = 7;
    SDL_PushEvent(&e);
    for (uint8_t button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1}) {
        // Clears the fields of the event before. The motion and button data share a union, so an
        // old position could otherwise show up in the button's lParam.
        e = SDL_Event{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = WindowId();
        e.button.button = button;
        SDL_PushEvent(&e);
    }
    for (uint8_t windowEvent : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_CLOSE}) {
        e = SDL_Event{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = WindowId();
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }
    // Positions are packed with x in the low 16 bits and y above them, so (300, 7) gives 300 + 7 *
    // 65536 = 459052. Each button message carries only its own bit in wParam, although no release
    // was pushed in between.
    struct Expected {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    } expected[] = {
        {MsgSetCursor, uintptr_t(WindowId()), 1 | (MsgMouseMove << 16)},  // before the move, as on Windows
        {MsgMouseMove, 0, 300 | (7 << 16)},
        {MsgLButtonDown, 0x0001, 0},
        {MsgRButtonDown, 0x0002, 0},
        {MsgMButtonDown, 0x0010, 0},
        {MsgActivateApp, 0, 0},  // another application became active
        {MsgSize, SizeMinimised, 0},
        {MsgClose, 0, 0},
    };
    std::vector<PlatformMessage> m = Messages();
    // Has to stop the test when it fails, as the loop would otherwise read past the end of
    // `expected`.
    ASSERT_EQ(m.size(), std::size(expected));
    for (size_t i = 0; i < m.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m[i].message, expected[i].message);
        EXPECT_EQ(m[i].wParam, expected[i].wParam);
        EXPECT_EQ(m[i].lParam, expected[i].lParam);
    }
}

// SDL may report the resize by itself as well, so the test accepts any number of MsgSize messages
// above none, but each has to be right.
TEST_F(WindowTest, ResizeReportsTheNewClientSize) {
    SDL_SetWindowSize(sdlWindow, 400, 300);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    // The event's own size fields stay 0, so a size of 400 by 300 in the answer must come from the
    // window and not from this event.
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    SDL_PushEvent(&e);
    bool seen = false;
    for (const PlatformMessage& m : Messages()) {
        if (m.message != MsgSize) continue;
        seen = true;
        EXPECT_EQ(m.wParam, uintptr_t(SizeRestored));
        // Width in the low 16 bits and height above: 400 + 300 * 65536 = 19661200.
        EXPECT_EQ(m.lParam, intptr_t(400 | (300 << 16)));
    }
    EXPECT_TRUE(seen);
    int width = 0, height = 0;
    PlatformGetClientSize(window, &width, &height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
}

// Keys come through SDL's queue and posts through the platform's own call, so alternating them
// shows that one order holds across both.
TEST_F(WindowTest, PostedMessagesKeepTheirOrderAndDispatchToTheProcedure) {
    PushKey(SDL_KEYDOWN, SDLK_a);
    PlatformPostMessage(window, MsgToggleFullscreen, 5, -6);
    PushKey(SDL_KEYDOWN, SDLK_b);
    PlatformPostMessage(window, MsgQuit, 0, 0);
    std::vector<PlatformMessage> m = Messages();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].wParam, uintptr_t('A'));
    EXPECT_EQ(m[1].message, uint32_t(MsgToggleFullscreen));
    EXPECT_EQ(m[1].wParam, 5u);
    // A negative lParam has to come back with its sign.
    EXPECT_EQ(m[1].lParam, -6);
    EXPECT_EQ(m[2].wParam, uintptr_t('B'));
    EXPECT_EQ(m[3].message, uint32_t(MsgQuit));

    // From here on only the dispatch may add to the record; the peeks above did not call the
    // procedure for these messages.
    sent.clear();
    EXPECT_EQ(PlatformDispatchMessage(&m[1]), 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, uint32_t(MsgToggleFullscreen));
}

TEST_F(WindowTest, MessagesForADestroyedWindowAreDropped) {
    PlatformWindow* other = PlatformCreateWindow("PlatformTestClass", "Other", WindowStyleGame, 64, 64, 0, nullptr);
    ASSERT_NE(other, nullptr);
    PlatformPostMessage(other, MsgQuit, 0, 0);
    PlatformDestroyWindow(other);
    PlatformMessage m;
    // Peeks for any window, since the destroyed handle can no longer be asked about. Nothing may
    // turn up, neither the posted quit nor anything left from creating the other window.
    EXPECT_FALSE(PlatformPeekMessage(nullptr, &m));
}

TEST_F(WindowTest, WaitReturnsWhenAnotherThreadPosts) {
    // The pause gives the main thread time to be waiting already when the message is posted.
    std::thread poster([this] {
        PlatformSleep(0.05);
        PlatformPostMessage(window, MsgUser + 7, 0, 0);
    });
    PlatformWaitMessage(window);
    // Joining before the peek makes sure the message has been posted, even if the wait came back
    // early for some other reason.
    poster.join();
    PlatformMessage m;
    ASSERT_TRUE(PlatformPeekMessage(window, &m));
    EXPECT_EQ(m.message, uint32_t(MsgUser + 7));
}

// A terminal closing or a login ending (SIGHUP) asks the program to end
// the way SIGTERM does, so it leaves through its quit path and saves what
// is due instead of dying at once.
TEST(HangUp, EndsTheProgramThroughItsQuitPath) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh video start in the child
    // The child leaves with 0 when the quit arrived, 1 when it did not and 2 when it got no
    // window. Dying of the signal itself fails too, because that is not an exit with a code.
    // std::_Exit ends the child without running static destructors.
    EXPECT_EXIT(
        {
            PlatformRegisterWindowClass("HangUpClass", RecordingProc);
            PlatformWindow* window = PlatformCreateWindow("HangUpClass", "Test", WindowStyleGame, 64, 64, 0, nullptr);
            if (window == nullptr) std::_Exit(2);
            raise(SIGHUP);
            bool quit = false;
            for (int i = 0; i < 200 && !quit; ++i) {
                // Peeks for any window, as the quit need not be addressed to this one.
                PlatformMessage m;
                while (PlatformPeekMessage(nullptr, &m)) quit = quit || m.message == MsgQuit;
                // With 200 rounds of 10 ms the child gives up after about two seconds instead of
                // hanging.
                if (!quit) PlatformSleep(0.01);
            }
            std::_Exit(quit && PlatformQuitRequested() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WindowTest, GlContextClearsAndReadsBack) {
    bool hasStencil = false;
    ASSERT_TRUE(PlatformCreateGlContext(window, &hasStencil));
    // Starts at a value that no real answer has. The stencil is optional, so the test only asks
    // that the flag agrees with what GL reports.
    GLint stencilBits = -1;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_EQ(hasStencil, stencilBits > 0);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 24);

    // Clearing and reading back come before any swap, because the back buffer's content is
    // undefined after one.
    glViewport(0, 0, 320, 240);
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    // 0.5 * 255 is 127.5, which may be rounded either way.
    EXPECT_NEAR(pixel[1], 128, 1);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The offscreen driver has no vertical sync: swaps are paced by sleeping
    // so that a loop of swaps cannot spin a core, both while the first frames
    // find that out and after.
    uint64_t start = PlatformCounter();
    // The first swap may return at once, so 16 swaps guarantee only 15 intervals: 15 / 60 = 0.25
    // s.
    for (int i = 0; i < 16; ++i) PlatformSwapBuffers(window);
    // Both counters are converted before the division; as integers, anything under a second would
    // come out as 0.
    double elapsed = double(PlatformCounter() - start) / double(PlatformCounterFrequency());
    EXPECT_GE(elapsed, 15.0 / 60.0);
    // A lower rate asked for holds too, and 0 gives the display's back.
    PlatformSetFrameRate(window, 20);
    start = PlatformCounter();
    // Six swaps at 20 a second leave five intervals, again 0.25 s. At 60 a second they would take
    // about 0.08 s, so the check tells the two rates apart.
    for (int i = 0; i < 6; ++i) PlatformSwapBuffers(window);
    elapsed = double(PlatformCounter() - start) / double(PlatformCounterFrequency());
    EXPECT_GE(elapsed, 5.0 / 20.0);
    PlatformSetFrameRate(window, 0);
    PlatformDestroyGlContext(window);
    PlatformDestroyGlContext(window);  // twice is harmless
}

TEST(Display, ModesAndDesktop) {
    int width = 0, height = 0;
    PlatformGetDesktopSize(&width, &height);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    // The offscreen driver may list no usable mode at all; whatever is
    // listed must be a real one.
    DisplayMode mode{};
    int count = 0;
    // Modes are numbered from 0 without gaps up to the first refusal, so `count` ends as the first
    // index past the list, which the last check uses. With no modes at all it stays 0.
    for (; PlatformGetDisplayMode(count, &mode); ++count) {
        EXPECT_GT(mode.width, 0);
        EXPECT_GT(mode.height, 0);
        EXPECT_GE(mode.bitsPerPixel, 15);
    }
    EXPECT_FALSE(PlatformGetDisplayMode(-1, &mode));
    EXPECT_FALSE(PlatformChangeDisplayMode(nullptr, count));  // past the last mode
}

TEST(MessageBox, WithoutAScreenTheTextGoesToStandardError) {
    ::testing::internal::CaptureStderr();
    // The box's title comes first in the output, then a colon, the text and a line break.
    PlatformMessageBox(nullptr, "Error Creating OpenGL Window", "Error", MessageBoxError);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: Error Creating OpenGL Window\n");
}

TEST(ForeignWindows, NoneWithoutX) {
    // The layer's X connection opens on first use; without a display there
    // is no window to find and no running copy to raise.
    unsetenv("DISPLAY");
    EXPECT_FALSE(PlatformRaiseExistingWindow("Scuffler3D", "Scuffler 3D"));
    EXPECT_FALSE(PlatformIsWindow(0x200001));
    int width = 0, height = 0;
    EXPECT_FALSE(PlatformGetForeignWindowSize(0, &width, &height));
}

}  // namespace
