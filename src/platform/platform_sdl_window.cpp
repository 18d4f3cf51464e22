// Windows and messages on SDL2.
//
// Each window belongs to a registered class, whose procedure receives the
// window's messages. SDL events are turned into those messages (Windows
// numbering, virtual-key codes) when the queue is pumped; messages posted by
// the program travel through SDL's own queue as user events, so they keep
// their order with input and may be posted from any thread.
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/display_mode_change.h"
#include "platform/platform_sdl_local.h"
#include "platform/window_list.h"

namespace {

// ---------------------------------------------------------------------------
// Types and state
// ---------------------------------------------------------------------------

// How often the windows are asked whether the desktop may blank the screen.
constexpr double kScreensaverAskSeconds = 0.5;

struct WindowState {
    WindowList list;                    // messages translated and waiting to be peeked
    uint32_t postedEventType;           // SDL user event type of posted messages
    bool videoUp;
    bool videoFailed;
    uint64_t lastScreensaverAsk;        // PlatformCounter; 0 asks at the next pump
    bool defaultSawSysCommand;          // a system command reached default handling
    bool screensaverInhibited;
    bool quitRequested;                 // SIGTERM, SIGINT or the session ending
};

WindowState state;

// A posted message rides in an SDL user event: code = message, data1 =
// wParam, data2 = lParam, windowID = the window (0 for none).
static_assert(sizeof(void*) >= sizeof(uintptr_t), "a pointer holds a message parameter");

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

PlatformWindow* WindowFromSdlId(uint32_t id) {
    for (PlatformWindow* w : state.list.windows)
        if (w != nullptr && w->sdlId == id) return w;
    for (PlatformWindow* w : state.list.windows)
        for (int i = 0; w != nullptr && i < w->blankCount; ++i)
            if (SDL_GetWindowID(w->blanks[i]) == id) return w;
    return nullptr;
}

bool IsOwnSdlWindow(SDL_Window* sdl) { return sdl != nullptr && WindowFromSdlId(SDL_GetWindowID(sdl)) != nullptr; }

// A point on one of the window's blank displays, in the window's own
// coordinates, so moves over every display measure alike.
void ToWindowCoordinates(PlatformWindow* w, uint32_t sdlId, int* x, int* y) {
    if (sdlId == w->sdlId) return;
    SDL_Window* from = SDL_GetWindowFromID(sdlId);
    if (from == nullptr) return;
    int fromX = 0, fromY = 0, toX = 0, toY = 0;
    SDL_GetWindowPosition(from, &fromX, &fromY);
    SDL_GetWindowPosition(w->sdl, &toX, &toY);
    *x += fromX - toX;
    *y += fromY - toY;
}

// Where the system has no plain window surfaces (Wayland), SDL draws one
// with a GL renderer of its own, which takes the current GL context: the
// fight's is made current again.
void PaintBlank(PlatformWindow* owner, SDL_Window* blank) {
    if (SDL_Surface* surface = SDL_GetWindowSurface(blank)) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(blank);
    }
    if (owner->gl != nullptr) SDL_GL_MakeCurrent(owner->sdl, owner->gl);
}

bool IsLiveWindow(const PlatformWindow* window) { return IsListedWindow(state.list, window); }

intptr_t PackPoint(int x, int y) { return intptr_t((uint32_t(x) & 0xFFFFu) | ((uint32_t(y) & 0xFFFFu) << 16)); }

void Queue(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    QueueMessage(state.list, window, message, wParam, lParam);
}

void QueueSize(PlatformWindow* window, uintptr_t kind) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    Queue(window, MsgSize, kind, PackPoint(width, height));
}

// MK_LBUTTON, MK_RBUTTON and MK_MBUTTON of the mouse messages' wParam.
uintptr_t ButtonFlags(uint32_t sdlButtons) {
    uintptr_t flags = 0;
    if (sdlButtons & SDL_BUTTON_LMASK) flags |= 0x0001;
    if (sdlButtons & SDL_BUTTON_RMASK) flags |= 0x0002;
    if (sdlButtons & SDL_BUTTON_MMASK) flags |= 0x0010;
    return flags;
}

void TranslateWindowEvent(PlatformWindow* w, const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            QueueSize(w, (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_MAXIMIZED) ? SizeMaximised : SizeRestored);
            break;
        case SDL_WINDOWEVENT_MINIMIZED: Queue(w, MsgSize, SizeMinimised, 0); break;
        case SDL_WINDOWEVENT_MAXIMIZED: QueueSize(w, SizeMaximised); break;
        case SDL_WINDOWEVENT_RESTORED: QueueSize(w, SizeRestored); break;
        case SDL_WINDOWEVENT_CLOSE: Queue(w, MsgClose, 0, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Queue(w, MsgActivateApp, 1, 0); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Focus passing to a blank display of the screensaver stays in
            // the program; only another application taking it counts.
            if (!IsOwnSdlWindow(SDL_GetKeyboardFocus())) Queue(w, MsgActivateApp, 0, 0);
            break;
        default: break;
    }
}

void TranslateKey(PlatformWindow* w, const SDL_KeyboardEvent& e) {
    uint32_t vk = VirtualKeyFromSdl(e.keysym.sym);
    if (vk == 0) return;  // a key the game has no code for
    // Keys pressed with Alt held, and Alt itself, are system keys, as on
    // Windows; Alt+Enter and friends arrive as MsgSysKeyDown.
    bool system = vk == VkMenu || (e.keysym.mod & KMOD_ALT) != 0;
    uint32_t message = e.type == SDL_KEYUP ? MsgKeyUp : system ? MsgSysKeyDown : MsgKeyDown;
    // lParam: repeat count 1, bit 30 set for a repeat of a held key.
    intptr_t lParam = 1 | (e.repeat ? intptr_t(1) << 30 : 0);
    Queue(w, message, vk, lParam);
}

void TranslateEvent(const SDL_Event& e) {
    if (e.type == state.postedEventType) {
        PlatformWindow* w = e.user.windowID == 0 ? nullptr : WindowFromSdlId(e.user.windowID);
        if (e.user.windowID != 0 && w == nullptr) return;  // posted to a window that is gone
        Queue(w, uint32_t(e.user.code), uintptr_t(e.user.data1), intptr_t(uintptr_t(e.user.data2)));
        return;
    }
    switch (e.type) {
        case SDL_QUIT:
            // A signal (the screensaver host's SIGTERM) or the desktop
            // ending the session: every window is asked to close, and a
            // quit follows for the loops whose procedure ignores closing
            // (a preview leaves that to its host).
            state.quitRequested = true;
            QueueCloseAndQuit(state.list);
            break;
        case SDL_WINDOWEVENT:
            if (PlatformWindow* w = WindowFromSdlId(e.window.windowID)) {
                if (e.window.windowID == w->sdlId) TranslateWindowEvent(w, e.window);
                else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) PaintBlank(w, SDL_GetWindowFromID(e.window.windowID));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (PlatformWindow* w = WindowFromSdlId(e.key.windowID)) TranslateKey(w, e.key);
            break;
        case SDL_MOUSEMOTION:
            if (PlatformWindow* w = WindowFromSdlId(e.motion.windowID)) {
                int x = e.motion.x, y = e.motion.y;
                ToWindowCoordinates(w, e.motion.windowID, &x, &y);
                // HTCLIENT in the low word, the mouse message in the high word.
                Queue(w, MsgSetCursor, uintptr_t(w->sdlId), intptr_t(1 | (MsgMouseMove << 16)));
                Queue(w, MsgMouseMove, ButtonFlags(e.motion.state), PackPoint(x, y));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (PlatformWindow* w = WindowFromSdlId(e.button.windowID)) {
                uint32_t message = e.button.button == SDL_BUTTON_LEFT    ? MsgLButtonDown
                                   : e.button.button == SDL_BUTTON_RIGHT ? MsgRButtonDown
                                   : e.button.button == SDL_BUTTON_MIDDLE ? MsgMButtonDown
                                                                          : 0u;
                if (message != 0) Queue(w, message, ButtonFlags(SDL_BUTTON(e.button.button)), PackPoint(e.button.x, e.button.y));
            }
            break;
        default: break;
    }
}

// A preview ends when the program that owns its parent closes that window.
// Looking costs a round trip to the X server, so it happens a few times a
// second at most.
void CheckPreviewParents() {
    uint64_t now = PlatformCounter();
    for (PlatformWindow* w : state.list.windows) {
        if (!ParentCheckDue(w, now)) continue;
        int width = 0, height = 0;
        bool viewable = true;
        if (!X11ParentAlive(w->parentId, &width, &height, &viewable)) {
            QueueParentGone(state.list, w);
            continue;
        }
        // A host that unmaps its window (a screensaver host between runs, a
        // settings page showing another preview) gets it minimised, as
        // Windows would: nothing is drawn until it can be seen again.
        if (viewable == w->parentHidden) {
            w->parentHidden = !viewable;
            if (w->parentHidden) {
                Queue(w, MsgSize, SizeMinimised, 0);
                continue;
            }
            Queue(w, MsgSize, SizeRestored, PackPoint(width, height));
        }
        if (w->parentHidden) continue;
        int ourWidth = 0, ourHeight = 0;
        SDL_GetWindowSize(w->sdl, &ourWidth, &ourHeight);
        if (width != ourWidth || height != ourHeight) {
            X11ResizeChild(w->childId, width, height);
            SDL_SetWindowSize(w->sdl, width, height);
            Queue(w, MsgSize, SizeRestored, PackPoint(width, height));
        }
    }
}

// On Windows the system asks the foreground window before it starts the
// screensaver or powers the monitor down, and a window that swallows the
// request keeps them away. Here every window is asked a few times a
// second; while one swallows both requests, the desktop's screensaver and
// power saving are inhibited (SDL's inhibition covers both at once).
bool SwallowsSysCommand(PlatformWindow* w, uintptr_t command) {
    state.defaultSawSysCommand = false;
    w->proc(w, MsgSysCommand, command, 0);
    return !state.defaultSawSysCommand;
}

void AskWindowsAboutScreensaver() {
    uint64_t now = PlatformCounter();
    uint64_t interval = uint64_t(kScreensaverAskSeconds * double(PlatformCounterFrequency()));
    if (state.lastScreensaverAsk != 0 && now - state.lastScreensaverAsk < interval) return;
    state.lastScreensaverAsk = now;
    bool inhibit = false;
    for (PlatformWindow* w : state.list.windows) {
        if (w == nullptr || w->destroyDelivered) continue;
        if (SwallowsSysCommand(w, SysCommandScreensave) && SwallowsSysCommand(w, SysCommandMonitorPower)) inhibit = true;
    }
    if (inhibit == state.screensaverInhibited) return;
    state.screensaverInhibited = inhibit;
    PlatformInhibitScreensaver(inhibit);
}

void Pump() {
    if (!state.videoUp) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) TranslateEvent(e);
    CheckPreviewParents();
    AskWindowsAboutScreensaver();
}

// Mesa's software rasteriser starts one thread per core; for the few
// full-screen passes of a frame their hand-offs cost more CPU than they
// save. The count is fitted to the window before the GL driver loads:
//  - the game, at the display's rate: two helpers keep a full-screen fight
//    near 60 frames a second;
//  - the screensaver, at 30 frames a second on such a renderer: up to
//    1024 x 768 the program's own thread rasterises a fight within the
//    frame, for two fifths less CPU than with two helpers (one helper costs
//    more than none: the program waits for it at every swap anyway); a
//    larger screen keeps the two helpers;
//  - a preview's thumbnail: the program's own thread.
// A user's own LP_NUM_THREADS wins; other drivers ignore the variable.
constexpr long kSoloRasterPixels = 1024L * 768L;

void FitSoftwareRasteriser(WindowStyle style) {
    bool solo = style == WindowStylePreview;
    if (style == WindowStyleScreensaver || style == WindowStyleHosted) {
        int width = 0, height = 0;
        PlatformGetDesktopSize(&width, &height);  // the screensaver fills it; a host's window is no larger
        solo = long(width) * long(height) <= kSoloRasterPixels;
    }
    setenv("LP_NUM_THREADS", solo ? "0" : "2", 0);
}

// ---------------------------------------------------------------------------
// Creation by style
// ---------------------------------------------------------------------------

void SetGlAttributes(int stencilBits) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencilBits);
}

// On X11 full screen is a request to the window manager, and SDL waits
// 100 ms to see it granted, in vain where no manager runs (a bare X server,
// a screensaver's own session). There a borderless window over the
// display's bounds is already all of the screen.
uint32_t FullScreenFlag() {
    return X11UsedBySdl() && !X11HasWindowManager() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
}

SDL_Window* CreateSdlWindow(const char* title, WindowStyle style, int width, int height) {
    uint32_t flags = SDL_WINDOW_OPENGL;
    switch (style) {
        case WindowStyleGame: flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN; break;
        case WindowStyleGameFullscreen:
            flags |= FullScreenFlag() | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP;
            break;
        case WindowStyleScreensaver:
            flags |= FullScreenFlag() | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP;
            break;
        case WindowStylePreview:
        case WindowStyleHosted: return nullptr;
    }
    if (style != WindowStyleGame) PlatformGetDesktopSize(&width, &height);
    // Full screen goes to the primary display, wherever it lies.
    SDL_Rect primary = {0, 0, width, height};
    if (style != WindowStyleGame) SDL_GetDisplayBounds(0, &primary);
    // A visual with stencil first; some servers have none.
    for (int stencilBits : {8, 0}) {
        SetGlAttributes(stencilBits);
        SDL_Window* w = SDL_CreateWindow(title, primary.x, primary.y, width, height, flags);
        if (w != nullptr) return w;
    }
    return nullptr;
}

// A screensaver covers every display: the fight on the primary one, where
// its camera and lettering are framed for one screen's shape, and the
// others black (spread over displays of different sizes the fight would
// be cut by the bezels and cost a software rasteriser a frame each). Input
// on a blank display ends the screensaver like input on the fight's.
void CoverOtherDisplays(PlatformWindow* window) {
    int displays = SDL_GetNumVideoDisplays();
    for (int i = 1; i < displays && window->blankCount < kMaxBlankDisplays; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        SDL_Window* blank = SDL_CreateWindow("", bounds.x, bounds.y, bounds.w, bounds.h,
                                             FullScreenFlag() | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                                                 SDL_WINDOW_SKIP_TASKBAR);
        if (blank == nullptr) continue;  // that display stays as it is; the fight still runs
        PaintBlank(window, blank);
        window->blanks[window->blankCount++] = blank;
    }
    if (window->blankCount > 0) SDL_RaiseWindow(window->sdl);  // the keyboard stays with the fight
}

SDL_Window* CreatePreviewWindow(PlatformWindow* window, uint64_t parentId) {
    int width = 0, height = 0;
    window->childId = X11CreatePreviewChild(parentId, &width, &height);
    if (window->childId == 0) return nullptr;
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    SDL_Window* w = SDL_CreateWindowFrom(reinterpret_cast<void*>(uintptr_t(window->childId)));
    if (w == nullptr) {
        X11DestroyPreviewChild(window->childId);
        window->childId = 0;
        return nullptr;
    }
    SDL_SetWindowSize(w, width, height);
    return w;
}

}  // namespace

// ---------------------------------------------------------------------------
// Video start-up (shared with the other files)
// ---------------------------------------------------------------------------

namespace {

// A terminal closing or a login ending sends SIGHUP. It ends the program
// the way SIGTERM does, through the quit path that saves what is due; an
// inherited "ignore" (nohup) stays.
void RaiseTerminate(int) {
    int savedErrno = errno;
    raise(SIGTERM);
    errno = savedErrno;
}

void EndOnHangUpAsOnTerminate() {
    struct sigaction current = {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
    struct sigaction hangUp = {};
    hangUp.sa_handler = RaiseTerminate;
    sigemptyset(&hangUp.sa_mask);
    sigaction(SIGHUP, &hangUp, nullptr);
}

}  // namespace

bool EnsureVideo() {
    if (state.videoUp) return true;
    if (state.videoFailed) return false;
    // The desktop's screensaver stays allowed until a window swallows its
    // request (AskWindowsAboutScreensaver); closing a window is the
    // program's business, not a reason to quit.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // SDL lists the displays of every X screen and, where no output is
    // marked primary, those of the first screen first; a window on a later
    // screen is then taken to be on the first, and its GL context is asked
    // of the wrong screen and refused. Without XRandR SDL knows the screen
    // the display names alone, which is the one to draw on (display modes
    // cannot be switched there then).
    if (X11OnLaterScreen()) SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.videoFailed = true;
        return false;
    }
    // With no display SDL falls back to drivers that draw into memory. They
    // serve tests that ask for them by name; chosen on its own, such a
    // driver would run the program where nobody can see it.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool invisible = driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        state.videoFailed = true;
        return false;
    }
    state.postedEventType = SDL_RegisterEvents(1);
    state.videoUp = true;
    EndOnHangUpAsOnTerminate();
    return true;
}

bool VideoIsUp() { return state.videoUp; }

bool PlatformHasDisplay() { return EnsureVideo(); }

// ---------------------------------------------------------------------------
// Classes and windows
// ---------------------------------------------------------------------------

bool PlatformRegisterWindowClass(const char* className, WindowProc proc) {
    WindowClass* c = FreeWindowClassSlot(state.list, className, proc);
    if (c == nullptr) return false;
    std::strcpy(c->name, className);
    c->proc = proc;
    // SDL reads the X11 class of its windows once, when video starts.
    if (!state.videoUp) setenv("SDL_VIDEO_X11_WMCLASS", className, 1);
    return true;
}

void PlatformUnregisterWindowClass(const char* className) { ForgetWindowClass(state.list, className); }

PlatformWindow* PlatformCreateWindow(const char* className, const char* title, WindowStyle style, int width,
                                     int height, uint64_t parentWindowId, void* createParam) {
    WindowClass* windowClass = className != nullptr ? FindWindowClass(state.list, className) : nullptr;
    if (windowClass == nullptr || !EnsureVideo()) return nullptr;
    int slot = FreeWindowSlot(state.list);
    if (slot < 0) return nullptr;

    FitSoftwareRasteriser(style);
    PlatformWindow* window = new PlatformWindow{};
    window->proc = windowClass->proc;
    window->style = style;
    window->parentId = parentWindowId;
    window->sdl = IsForeignChild(style) ? CreatePreviewWindow(window, parentWindowId)
                                              : CreateSdlWindow(title != nullptr ? title : "", style, width, height);
    if (window->sdl == nullptr) {
        delete window;
        return nullptr;
    }
    window->sdlId = SDL_GetWindowID(window->sdl);
    if (style == WindowStyleScreensaver) CoverOtherDisplays(window);
    window->lastParentCheck = PlatformCounter();
    if (!IsForeignChild(style)) X11SetWindowClass(window->sdl, className);
    ApplyHeldDisplayMode(window, style);
    state.list.windows[slot] = window;
    state.lastScreensaverAsk = 0;  // the new window is asked at the next pump
    // Sent, not posted: the procedure sees its window before creation returns.
    window->proc(window, MsgCreate, 0, intptr_t(createParam));
    return window;
}

void PlatformDestroyWindow(PlatformWindow* window) {
    if (!IsLiveWindow(window)) return;
    DeliverDestroyOnce(window);
    PlatformDestroyGlContext(window);
    UnlistWindow(state.list, window);
    // When the program is ending, the X server removes the window with the
    // connection; SDL's own teardown would first wait for a window manager
    // to acknowledge leaving full screen (100 ms where there is none).
    if (!state.quitRequested) {
        for (int i = 0; i < window->blankCount; ++i) SDL_DestroyWindow(window->blanks[i]);
        SDL_DestroyWindow(window->sdl);
    }
    if (window->childId != 0) X11DestroyPreviewChild(window->childId);
    delete window;
    // The remaining windows are asked at the next pump; with none left the
    // desktop gets its screensaver back at once.
    state.lastScreensaverAsk = 0;
    bool anyLeft = false;
    for (PlatformWindow* w : state.list.windows) anyLeft |= w != nullptr;
    if (!anyLeft && state.screensaverInhibited) {
        state.screensaverInhibited = false;
        PlatformInhibitScreensaver(false);
    }
}

void PlatformAdjustWindowSize(WindowStyle, int*, int*) {
    // SDL sizes the client area and the window manager adds its frame
    // outside it, so client and window sizes are the same here.
}

void PlatformShowWindow(PlatformWindow* window) {
    if (IsLiveWindow(window)) SDL_ShowWindow(window->sdl);
}

void PlatformSetWindowIcon(PlatformWindow* window, const uint8_t* rgba, int width, int height) {
    if (!IsLiveWindow(window) || rgba == nullptr || width <= 0 || height <= 0) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, width * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window->sdl, icon);  // SDL keeps its own copy
    SDL_FreeSurface(icon);
}

void PlatformSetForegroundWindow(PlatformWindow* window) {
    if (IsLiveWindow(window)) SDL_RaiseWindow(window->sdl);
}

void PlatformSetWindowUserData(PlatformWindow* window, void* data) {
    if (window != nullptr) window->userData = data;
}

void* PlatformGetWindowUserData(PlatformWindow* window) { return window != nullptr ? window->userData : nullptr; }

void PlatformGetClientSize(PlatformWindow* window, int* width, int* height) {
    int w = 0, h = 0;
    if (IsLiveWindow(window)) SDL_GetWindowSize(window->sdl, &w, &h);
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

bool PlatformQuitRequested() { return state.quitRequested; }

bool PlatformPeekMessage(PlatformWindow* window, PlatformMessage* message) {
    Pump();
    return TakeQueuedMessage(state.list, window, message);
}

void PlatformWaitMessage(PlatformWindow* window) {
    for (;;) {
        Pump();
        if (HasQueuedMessage(state.list, window)) return;
        if (!state.videoUp) return;  // nothing could ever arrive
        SDL_WaitEventTimeout(nullptr, kWaitSliceMs);
    }
}

intptr_t PlatformDispatchMessage(const PlatformMessage* message) {
    if (message == nullptr || !IsLiveWindow(message->window)) return 0;
    return message->window->proc(message->window, message->message, message->wParam, message->lParam);
}

void PlatformPostMessage(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!EnsureVideo()) {
        // No video at all: the message can still be peeked on this thread.
        Queue(window, message, wParam, lParam);
        return;
    }
    SDL_Event e{};
    e.type = state.postedEventType;
    e.user.windowID = window != nullptr ? window->sdlId : 0;
    e.user.code = int32_t(message);
    e.user.data1 = reinterpret_cast<void*>(wParam);
    e.user.data2 = reinterpret_cast<void*>(uintptr_t(lParam));
    SDL_PushEvent(&e);
}

intptr_t PlatformDefaultWindowProc(PlatformWindow*, uint32_t message, uintptr_t, intptr_t) {
    // Closing is the program's decision (it destroys the window itself), so
    // MsgClose does nothing here. MsgSetCursor answers "not handled". A
    // system command that arrives here was not swallowed: the desktop's
    // screensaver may start.
    if (message == MsgSysCommand) state.defaultSawSysCommand = true;
    return 0;
}
