// Previews in a foreign X11 window and the single-instance search, under a
// private X server.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "platform/platform.h"

namespace {

// Holds message numbers only. SetUp clears it, so the first entry after a test creates its window
// is that window's own.
std::vector<uint32_t> received;

// Sees messages sent directly as well as dispatched ones, which lets the preview test count every
// MsgDestroy.
intptr_t RecordingProc(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    received.push_back(message);
    return PlatformDefaultWindowProc(window, message, wParam, lParam);
}

// The test plays the program that hosts the preview (the screensaver
// host's demo window) with a connection of its own.
class X11Test : public ::testing::Test {
protected:
    // The class name is also what the single-instance test searches for.
    static void SetUpTestSuite() { ASSERT_TRUE(PlatformRegisterWindowClass("Scuffler3DTest", RecordingProc)); }

    void SetUp() override {
        // Windows made over this connection are foreign to the platform layer, which has its own.
        // Closing the connection in TearDown also destroys whatever windows a failed test left
        // behind.
        host = XOpenDisplay(nullptr);
        ASSERT_NE(host, nullptr);
        received.clear();
    }
    void TearDown() override { XCloseDisplay(host); }

    Window MakeHostWindow(int width, int height) {
        Window w = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, unsigned(width), unsigned(height), 0, 0, 0);
        XMapWindow(host, w);
        // Xlib buffers requests. Without waiting for the server here, the platform's connection
        // could ask about the window before it exists; the same goes for each XSync after a change
        // below.
        XSync(host, False);
        return w;
    }

    // Pumps and dispatches until the procedure has seen `message`.
    bool PumpUntil(PlatformWindow* window, uint32_t message, uint64_t* wParamOut = nullptr, intptr_t* lParamOut = nullptr) {
        // Gives up after five seconds, but looks at the clock only between waits, so it relies on
        // PlatformWaitMessage returning now and then even when nothing arrives. Messages behind
        // the one looked for stay queued for the next call.
        uint64_t start = PlatformCounter();
        while (double(PlatformCounter() - start) / double(PlatformCounterFrequency()) < 5.0) {
            PlatformMessage m;
            while (PlatformPeekMessage(window, &m)) {
                // Dispatched before the comparison, so the procedure has already handled the
                // message when this returns true.
                PlatformDispatchMessage(&m);
                if (m.message == message) {
                    if (wParamOut != nullptr) *wParamOut = m.wParam;
                    if (lParamOut != nullptr) *lParamOut = m.lParam;
                    return true;
                }
            }
            PlatformWaitMessage(window);
        }
        return false;
    }

    Display* host = nullptr;
};

TEST_F(X11Test, ForeignWindowsAreSeenAndMeasured) {
    Window w = MakeHostWindow(200, 150);
    EXPECT_TRUE(PlatformIsWindow(w));
    int width = 0, height = 0;
    EXPECT_TRUE(PlatformGetForeignWindowSize(w, &width, &height));
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);
    XDestroyWindow(host, w);
    XSync(host, False);
    // The id was good a moment ago. Xlib's default error handler ends the process on a bad window,
    // so getting false back at all is part of what is checked.
    EXPECT_FALSE(PlatformIsWindow(w));
    EXPECT_FALSE(PlatformGetForeignWindowSize(w, &width, &height));
    // X resource ids use at most 29 bits, so 1 << 40 cannot be one; cut down to 32 bits it would
    // turn into 0.
    for (uint64_t bogus : {uint64_t(0), uint64_t(0x1FFFFFFF), uint64_t(1234), uint64_t(1) << 40})
        EXPECT_FALSE(PlatformIsWindow(bogus)) << bogus;
}

TEST_F(X11Test, PreviewDrawsInsideTheHostWindowAndEndsWithIt) {
    Window parent = MakeHostWindow(152, 112);
    // The size is passed as 0 by 0, so the 152 by 112 expected below can only come from the
    // parent.
    PlatformWindow* preview = PlatformCreateWindow("Scuffler3DTest", "Preview", WindowStylePreview, 0, 0, parent, nullptr);
    ASSERT_NE(preview, nullptr) << SDL_GetError();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received[0], uint32_t(MsgCreate));

    // Our window is a child of the host's, the host's size.
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    // Asked over the host's connection, so it shows the server's view and not the layer's own
    // record. The list of children belongs to the caller and is null when there are none.
    XQueryTree(host, parent, &root, &up, &children, &count);
    EXPECT_EQ(count, 1u);
    if (children != nullptr) XFree(children);
    int width = 0, height = 0;
    PlatformGetClientSize(preview, &width, &height);
    EXPECT_EQ(width, 152);
    EXPECT_EQ(height, 112);

    bool hasStencil = false;
    ASSERT_TRUE(PlatformCreateGlContext(preview, &hasStencil));
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255);
    PlatformSwapBuffers(preview);

    // The host grows its window: the preview follows.
    XResizeWindow(host, parent, 200, 150);
    XSync(host, False);
    intptr_t size = 0;
    ASSERT_TRUE(PumpUntil(preview, MsgSize, nullptr, &size));
    // 200 + 150 * 65536 = 9830600, the same packing as for any other window.
    EXPECT_EQ(size, intptr_t(200 | (150 << 16)));

    // The host closes its window: the preview's procedure hears MsgDestroy,
    // once, and tearing down afterwards is safe.
    XDestroyWindow(host, parent);
    XSync(host, False);
    // Destroying the parent has destroyed the preview's X window along with it, but nothing has
    // been pumped since. Clearing here makes the final count cover both the pumped MsgDestroy and
    // the explicit PlatformDestroyWindow, which must not add a second one.
    received.clear();
    ASSERT_TRUE(PumpUntil(preview, MsgDestroy));
    PlatformSwapBuffers(preview);  // the frame in flight when the host vanished
    PlatformDestroyGlContext(preview);
    PlatformDestroyWindow(preview);
    EXPECT_EQ(std::count(received.begin(), received.end(), uint32_t(MsgDestroy)), 1);
}

// A host that unmaps its window (between runs, or showing another page)
// minimises the hosted screensaver, which then draws nothing, and restores
// it when the window is mapped again.
TEST_F(X11Test, AnUnmappedHostWindowMinimisesUntilItIsMappedAgain) {
    // Both styles live inside a host's window and have to react alike.
    for (WindowStyle style : {WindowStyleHosted, WindowStylePreview}) {
        SCOPED_TRACE(style);
        Window parent = MakeHostWindow(160, 120);
        PlatformWindow* window = PlatformCreateWindow("Scuffler3DTest", "Hosted", style, 0, 0, parent, nullptr);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // Ten rounds of 30 ms let late events from the creation arrive. A MsgSize among them would
        // otherwise be taken for the one that the unmapping causes.
        for (int i = 0; i < 10; ++i) {  // what creating it brought
            PlatformMessage m;
            while (PlatformPeekMessage(window, &m)) PlatformDispatchMessage(&m);
            PlatformSleep(0.03);
        }
        XUnmapWindow(host, parent);
        XSync(host, False);
        uint64_t kind = 99;
        ASSERT_TRUE(PumpUntil(window, MsgSize, &kind));
        EXPECT_EQ(kind, uint64_t(SizeMinimised));
        XMapWindow(host, parent);
        XSync(host, False);
        intptr_t size = 0;
        ASSERT_TRUE(PumpUntil(window, MsgSize, &kind, &size));
        EXPECT_EQ(kind, uint64_t(SizeRestored));
        // Restoring reports the full size again: 160 + 120 * 65536 = 7864480.
        EXPECT_EQ(size, intptr_t(160 | (120 << 16)));
        // Ours goes before the parent, so this is the ordinary teardown and not the vanished host
        // of the preview test.
        PlatformDestroyWindow(window);
        XDestroyWindow(host, parent);
        XSync(host, False);
    }
}

TEST_F(X11Test, PreviewNeedsALiveParent) {
    Window parent = MakeHostWindow(50, 50);
    XDestroyWindow(host, parent);
    XSync(host, False);
    // The parent's id is well formed but its window is gone, so creation has to answer with null.
    EXPECT_EQ(PlatformCreateWindow("Scuffler3DTest", "Preview", WindowStylePreview, 0, 0, parent, nullptr), nullptr);
}

TEST_F(X11Test, RunningCopyIsFoundByClassAndTitleAndActivated) {
    PlatformWindow* game = PlatformCreateWindow("Scuffler3DTest", "Scuffler 3D", WindowStyleGame, 320, 240, 0, nullptr);
    ASSERT_NE(game, nullptr);
    PlatformShowWindow(game);
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads the version from the structure, so it must be filled in before
    // that call.
    SDL_VERSION(&info.version);
    SDL_Window* sdlGame = nullptr;
    // The layer does not hand out its SDL window, so the test looks it up by title to learn the X
    // id that the activation should name.
    for (uint32_t id = 1; id < 64 && sdlGame == nullptr; ++id) {
        SDL_Window* w = SDL_GetWindowFromID(id);
        if (w != nullptr && SDL_strcmp(SDL_GetWindowTitle(w), "Scuffler 3D") == 0) sdlGame = w;
    }
    ASSERT_TRUE(SDL_GetWindowWMInfo(sdlGame, &info));
    Window ours = info.info.x11.window;
    // Pushes the layer's own requests through, so the game's window and its properties are on the
    // server before the search.
    XSync(info.info.x11.display, False);

    // Watch the root the way a window manager does.
    XSelectInput(host, DefaultRootWindow(host), SubstructureNotifyMask);
    XSync(host, False);

    // Class and title must both match; either one alone finds nothing.
    EXPECT_FALSE(PlatformRaiseExistingWindow("Scuffler3DTest", "Another Title"));
    EXPECT_FALSE(PlatformRaiseExistingWindow("OtherClass", "Scuffler 3D"));
    ASSERT_TRUE(PlatformRaiseExistingWindow("Scuffler3DTest", "Scuffler 3D"));

    Atom activeWindow = XInternAtom(host, "_NET_ACTIVE_WINDOW", False);
    bool activated = false;
    // Brings in the events the server has already sent, so the loop can stop at an empty queue.
    // XNextEvent would block there, hence the check with XPending.
    XSync(host, False);
    while (XPending(host) > 0) {
        XEvent e;
        XNextEvent(host, &e);
        // Other changes under the root arrive here too. Only an activation message that names the
        // game's own window counts.
        if (e.type == ClientMessage && e.xclient.message_type == activeWindow && e.xclient.window == ours) activated = true;
    }
    EXPECT_TRUE(activated);
    PlatformDestroyWindow(game);
}

// The numbers are those of the private server's screen, so the test holds only on a server set up
// as 1280 by 1024 with 24 bits. The first mode listed has the size of the desktop.
TEST_F(X11Test, DisplayModesOfTheServer) {
    DisplayMode mode{};
    ASSERT_TRUE(PlatformGetDisplayMode(0, &mode));
    EXPECT_EQ(mode.width, 1280);
    EXPECT_EQ(mode.height, 1024);
    EXPECT_EQ(mode.bitsPerPixel, 24);
    int width = 0, height = 0;
    PlatformGetDesktopSize(&width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 1024);
}

}  // namespace
