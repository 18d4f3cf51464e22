// Windows and messages on Win32.
//
// Every class registered here shares one real window procedure, which hands
// the messages the program knows to the class's own procedure. Messages
// Windows sends (create, size, close, activation, system commands, cursor)
// reach the program at once, as on Windows; posted input and the program's
// own messages wait in a small queue, so the program peeks and dispatches
// them itself and a peek for one window leaves another's in place.
#include <cstring>

#include "platform/display_mode_change.h"
#include "platform/platform_win32_local.h"
#include "platform/window_list.h"

namespace {

constexpr uintptr_t kSysCommandKeyMenu = 0xF100;  // SC_KEYMENU: Alt alone opens the system menu

// The program names its classes as the Linux desktop knows them; Windows
// knows a screensaver's window by the class name the Screen Saver page and
// the tools around it look for, and the game by its own.
struct WindowsClassName {
    const char* program;
    const char* windows;
};
constexpr WindowsClassName kWindowsClassNames[] = {
    {"scuffler", "OpenGL"},
    {"scuffler-screensaver", "WindowsScreenSaverClass"},
};

const char* WindowsNameOf(const char* className) {
    for (const WindowsClassName& n : kWindowsClassNames)
        if (std::strcmp(n.program, className) == 0) return n.windows;
    return className;
}

struct WindowState {
    WindowList list;
    DWORD threadId;              // the thread that owns the windows, for posts to none
    bool quitRequested;          // the session is ending
    PlatformWindow* creating;    // between CreateWindowEx and its return
    void* createParam;
};

WindowState state;

bool IsLiveWindow(const PlatformWindow* window) { return IsListedWindow(state.list, window); }

PlatformWindow* WindowFromHandle(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    for (PlatformWindow* w : state.list.windows)
        if (w != nullptr && w->hwnd == hwnd) return w;
    if (state.creating != nullptr && state.creating->hwnd == hwnd) return state.creating;
    return nullptr;
}

// The messages the program's procedures read; everything else is Windows'
// own business and goes to its default handling.
bool IsSentToProgram(UINT message) {
    switch (message) {
        case MsgDestroy:
        case MsgSize:
        case MsgClose:
        case MsgActivateApp:
        case MsgSetCursor:
        case MsgSysCommand: return true;
        default: return false;
    }
}

bool IsQueuedForProgram(UINT message) {
    switch (message) {
        case MsgKeyDown:
        case MsgKeyUp:
        case MsgSysKeyDown:
        case MsgMouseMove:
        case MsgLButtonDown:
        case MsgRButtonDown:
        case MsgMButtonDown: return true;
        default: return message >= MsgUser && message < 0x8000;
    }
}

void Queue(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    QueueMessage(state.list, window, message, wParam, lParam);
}

// The session ending: every window is asked to close and a quit follows,
// as the Linux build does for a signal.
void RequestQuit() {
    if (state.quitRequested) return;
    state.quitRequested = true;
    QueueCloseAndQuit(state.list);
}

LRESULT CALLBACK RealWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    PlatformWindow* w = WindowFromHandle(hwnd);
    if (w == nullptr && state.creating != nullptr && state.creating->hwnd == nullptr) {
        state.creating->hwnd = hwnd;
        w = state.creating;
    }
    if (w == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_CREATE: return w->proc(w, MsgCreate, 0, intptr_t(state.createParam)) == -1 ? -1 : 0;
        case WM_ERASEBKGND: return 1;  // GL paints every pixel
        case WM_QUERYENDSESSION: return TRUE;
        case WM_ENDSESSION:
            if (wParam) RequestQuit();
            return 0;
        case WM_DESTROY:
            // A child goes with its parent: the host closed the preview.
            w->hwndGone = true;
            DeliverDestroyOnce(w);
            return 0;
        default: break;
    }
    if (message == MsgSysCommand) wParam &= 0xFFF0;  // the low four bits are Windows' own
    if (IsSentToProgram(message) || IsQueuedForProgram(message)) return w->proc(w, message, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void CheckPreviewParents() {
    uint64_t now = PlatformCounter();
    for (PlatformWindow* w : state.list.windows) {
        if (!ParentCheckDue(w, now)) continue;
        HWND parent = HWND(uintptr_t(w->parentId));
        if (!IsWindow(parent)) {
            QueueParentGone(state.list, w);
            continue;
        }
        RECT r;
        GetClientRect(parent, &r);
        RECT ours;
        GetClientRect(w->hwnd, &ours);
        if (r.right != ours.right || r.bottom != ours.bottom)
            MoveWindow(w->hwnd, 0, 0, r.right, r.bottom, FALSE);  // WM_SIZE follows
    }
}

void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            Queue(nullptr, MsgQuit, m.wParam, 0);
            continue;
        }
        PlatformWindow* w = m.hwnd != nullptr ? WindowFromHandle(m.hwnd) : nullptr;
        if (m.hwnd == nullptr && IsQueuedForProgram(m.message)) {
            Queue(nullptr, m.message, m.wParam, m.lParam);  // posted to no window
            continue;
        }
        if (w != nullptr && IsQueuedForProgram(m.message)) {
            Queue(w, m.message, m.wParam, m.lParam);
            continue;
        }
        DispatchMessageA(&m);
    }
    CheckPreviewParents();
}

struct StyleBits {
    DWORD style, exStyle;
};

StyleBits BitsOf(WindowStyle style) {
    switch (style) {
        case WindowStyleGame: return {WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_APPWINDOW};
        case WindowStyleGameFullscreen: return {WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_APPWINDOW | WS_EX_TOPMOST};
        case WindowStyleScreensaver:
            return {WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_TOPMOST};
        case WindowStylePreview:
        case WindowStyleHosted: return {WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0};
    }
    return {WS_OVERLAPPEDWINDOW, 0};
}

HWND CreateHandle(const char* className, const char* title, WindowStyle style, int width, int height,
                  uint64_t parentId) {
    StyleBits bits = BitsOf(style);
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
    HWND parent = nullptr;
    if (IsForeignChild(style)) {
        parent = HWND(uintptr_t(parentId));
        RECT r;
        if (!IsWindow(parent) || !GetClientRect(parent, &r)) return nullptr;
        x = 0;
        y = 0;
        width = r.right;
        height = r.bottom;
    } else if (style != WindowStyleGame) {
        x = 0;
        y = 0;
        PlatformGetDesktopSize(&width, &height);
    }
    return CreateWindowExA(bits.exStyle, WindowsNameOf(className), title, bits.style, x, y, width, height, parent, nullptr,
                           Win32Instance(), nullptr);
}

}  // namespace

HINSTANCE Win32Instance() { return GetModuleHandleA(nullptr); }

bool PlatformHasDisplay() { return GetDesktopWindow() != nullptr; }

// ---------------------------------------------------------------------------
// Classes and windows
// ---------------------------------------------------------------------------

bool PlatformRegisterWindowClass(const char* className, WindowProc proc) {
    WindowClass* c = FreeWindowClassSlot(state.list, className, proc);
    if (c == nullptr) return false;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC | CS_DBLCLKS;  // a GL window keeps its device context
    wc.lpfnWndProc = RealWindowProc;
    wc.hInstance = Win32Instance();
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    wc.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = WindowsNameOf(className);
    if (!RegisterClassExA(&wc)) return false;
    std::strcpy(c->name, className);
    c->proc = proc;
    return true;
}

void PlatformUnregisterWindowClass(const char* className) {
    if (className == nullptr || FindWindowClass(state.list, className) == nullptr) return;
    UnregisterClassA(WindowsNameOf(className), Win32Instance());
    ForgetWindowClass(state.list, className);
}

PlatformWindow* PlatformCreateWindow(const char* className, const char* title, WindowStyle style, int width,
                                     int height, uint64_t parentWindowId, void* createParam) {
    WindowClass* windowClass = className != nullptr ? FindWindowClass(state.list, className) : nullptr;
    if (windowClass == nullptr) return nullptr;
    int slot = FreeWindowSlot(state.list);
    if (slot < 0) return nullptr;
    state.threadId = GetCurrentThreadId();

    PlatformWindow* window = new PlatformWindow{};
    window->proc = windowClass->proc;
    window->style = style;
    window->parentId = parentWindowId;
    window->lastParentCheck = PlatformCounter();
    // The procedure sees its window from the first message on: the new
    // handle is taken from the first message that names one we do not know.
    state.creating = window;
    state.createParam = createParam;
    HWND hwnd = CreateHandle(className, title != nullptr ? title : "", style, width, height, parentWindowId);
    state.creating = nullptr;
    if (hwnd == nullptr) {
        delete window;
        return nullptr;
    }
    window->hwnd = hwnd;
    window->dc = GetDC(hwnd);
    state.list.windows[slot] = window;
    ApplyHeldDisplayMode(window, style);
    if (style == WindowStyleScreensaver) SetForegroundWindow(hwnd);
    return window;
}

void PlatformDestroyWindow(PlatformWindow* window) {
    if (!IsLiveWindow(window)) return;
    DeliverDestroyOnce(window);
    PlatformDestroyGlContext(window);
    UnlistWindow(state.list, window);
    if (!window->hwndGone) DestroyWindow(window->hwnd);
    if (window->icon != nullptr) DestroyIcon(window->icon);
    delete window;
}

void PlatformAdjustWindowSize(WindowStyle style, int* width, int* height) {
    if (style != WindowStyleGame) return;
    StyleBits bits = BitsOf(style);
    RECT r = {0, 0, *width, *height};
    if (AdjustWindowRectEx(&r, bits.style, FALSE, bits.exStyle)) {
        *width = r.right - r.left;
        *height = r.bottom - r.top;
    }
}

void PlatformShowWindow(PlatformWindow* window) {
    if (!IsLiveWindow(window)) return;
    ShowWindow(window->hwnd, SW_SHOW);
    UpdateWindow(window->hwnd);
}

void PlatformSetWindowIcon(PlatformWindow* window, const uint8_t* rgba, int width, int height) {
    if (!IsLiveWindow(window) || rgba == nullptr || width <= 0 || height <= 0) return;
    Win32SetIcon(window->hwnd, &window->icon, rgba, width, height);
}

void PlatformSetForegroundWindow(PlatformWindow* window) {
    if (IsLiveWindow(window)) SetForegroundWindow(window->hwnd);
}

void PlatformSetWindowUserData(PlatformWindow* window, void* data) {
    if (window != nullptr) window->userData = data;
}

void* PlatformGetWindowUserData(PlatformWindow* window) { return window != nullptr ? window->userData : nullptr; }

void PlatformGetClientSize(PlatformWindow* window, int* width, int* height) {
    RECT r = {0, 0, 0, 0};
    if (IsLiveWindow(window) && !window->hwndGone) GetClientRect(window->hwnd, &r);
    if (width != nullptr) *width = r.right;
    if (height != nullptr) *height = r.bottom;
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
        MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(kWaitSliceMs), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

intptr_t PlatformDispatchMessage(const PlatformMessage* message) {
    if (message == nullptr || !IsLiveWindow(message->window)) return 0;
    return message->window->proc(message->window, message->message, message->wParam, message->lParam);
}

void PlatformPostMessage(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (window != nullptr && IsLiveWindow(window) && !window->hwndGone) {
        PostMessageA(window->hwnd, message, wParam, lParam);
        return;
    }
    if (window == nullptr && state.threadId != 0) {
        PostThreadMessageA(state.threadId, message, wParam, lParam);
        return;
    }
    Queue(window, message, wParam, lParam);  // no window yet: peeked on this thread
}

intptr_t PlatformDefaultWindowProc(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Closing is the program's decision (it destroys the window itself), and
    // Alt alone must not stop the loop in the system menu.
    if (message == MsgClose) return 0;
    if (message == MsgSysCommand && wParam == kSysCommandKeyMenu) return 0;
    if (window == nullptr || !IsLiveWindow(window) || window->hwndGone) return 0;
    return DefWindowProcA(window->hwnd, message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Cursor, desktop, foreign windows
// ---------------------------------------------------------------------------

void PlatformShowCursor(bool show) {
    // Windows counts shows and hides; the program wants a plain on or off.
    if (show) {
        while (ShowCursor(TRUE) < 0) {
        }
    } else {
        while (ShowCursor(FALSE) >= 0) {
        }
    }
}

bool PlatformGetCursorPosition(PlatformWindow* window, int* x, int* y) {
    POINT p = {0, 0};
    bool known = GetCursorPos(&p) != FALSE;
    if (IsLiveWindow(window) && !window->hwndGone) ScreenToClient(window->hwnd, &p);
    if (x != nullptr) *x = p.x;
    if (y != nullptr) *y = p.y;
    return known;
}

void PlatformInhibitScreensaver(bool inhibit) {
    SetThreadExecutionState(inhibit ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED : ES_CONTINUOUS);
}

bool PlatformIsWindow(uint64_t windowId) {
    return windowId != 0 && windowId <= 0xFFFFFFFFull && IsWindow(HWND(uintptr_t(windowId)));
}

uint64_t PlatformRootWindowId() { return uint64_t(uintptr_t(GetDesktopWindow())); }

bool PlatformGetForeignWindowSize(uint64_t windowId, int* width, int* height) {
    RECT r;
    if (!PlatformIsWindow(windowId) || !GetClientRect(HWND(uintptr_t(windowId)), &r)) return false;
    if (width != nullptr) *width = r.right;
    if (height != nullptr) *height = r.bottom;
    return true;
}

bool PlatformRaiseExistingWindow(const char* className, const char* title) {
    if (className == nullptr || title == nullptr) return false;
    HWND found = FindWindowA(WindowsNameOf(className), title);
    if (found == nullptr) return false;
    if (IsIconic(found)) ShowWindow(found, SW_RESTORE);
    SetForegroundWindow(found);
    return true;
}

// ---------------------------------------------------------------------------
// Icons
// ---------------------------------------------------------------------------

// The title bar and the task bar take the same icon and scale it.
void Win32SetIcon(HWND window, HICON* kept, const uint8_t* rgba, int width, int height) {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = width;
    header.bV5Height = -height;  // top row first
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (colour == nullptr) return;
    uint8_t* out = static_cast<uint8_t*>(bits);
    for (size_t i = 0; i < size_t(width) * height; ++i) {  // RGBA to BGRA
        out[4 * i + 0] = rgba[4 * i + 2];
        out[4 * i + 1] = rgba[4 * i + 1];
        out[4 * i + 2] = rgba[4 * i + 0];
        out[4 * i + 3] = rgba[4 * i + 3];
    }
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(colour);
    DeleteObject(mask);
    if (icon == nullptr) return;
    SendMessageA(window, WM_SETICON, ICON_BIG, LPARAM(icon));
    SendMessageA(window, WM_SETICON, ICON_SMALL, LPARAM(icon));
    if (*kept != nullptr) DestroyIcon(*kept);
    *kept = icon;
}

// ---------------------------------------------------------------------------
// Message boxes
// ---------------------------------------------------------------------------

UINT Win32MessageBoxIconStyle(MessageBoxIcon icon) {
    switch (icon) {
        case MessageBoxError: return MB_ICONERROR;
        case MessageBoxExclamation: return MB_ICONEXCLAMATION;
        default: return MB_ICONINFORMATION;
    }
}

void Win32MessageBox(HWND owner, const char* text, const char* caption, MessageBoxIcon icon) {
    UINT flags = MB_OK | MB_SETFOREGROUND | Win32MessageBoxIconStyle(icon);
    MessageBoxA(owner, text != nullptr ? text : "", caption != nullptr ? caption : "", flags);
}

void PlatformMessageBox(PlatformWindow* owner, const char* text, const char* caption, MessageBoxIcon icon) {
    HWND hwnd = IsLiveWindow(owner) && !owner->hwndGone ? owner->hwnd : nullptr;
    // A full-screen window on top would hide the box; it is owned by no one then.
    if (hwnd != nullptr && owner->style != WindowStyleGame) hwnd = nullptr;
    Win32MessageBox(hwnd, text, caption, icon);
}
