// GL contexts, frame pacing and display modes on Win32.
#include "platform/display_mode_change.h"
#include "platform/frame_pacing.h"
#include "platform/platform_win32_local.h"

namespace {

// Set once ApplyDisplayMode has switched the display and cleared by PlatformRestoreDisplayMode,
// which leaves the desktop alone while this is false.
bool modeChanged = false;

typedef BOOL(WINAPI* SwapIntervalFn)(int);

// When Windows cannot report the current mode, 0 goes to UsableRefreshRate in place of a rate.
int RefreshRate() {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    return UsableRefreshRate(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) ? int(mode.dmDisplayFrequency) : 0);
}

// Worked out afresh at each swap, so a new display mode or frame rate limit counts from the next
// frame.
uint64_t PeriodOf(const PlatformWindow* window) {
    return FramePeriod(FrameRate(RefreshRate(), window->style == WindowStylePreview, window->frameRateLimit));
}

// ChoosePixelFormat returns the nearest match, not an exact one, so the format is read back into
// *chosen and judged by what it really has. *format may be filled in even when the result is
// false.
bool ChooseFormat(HDC dc, int stencilBits, int* format, PIXELFORMATDESCRIPTOR* chosen) {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cAlphaBits = 8;
    pfd.cDepthBits = 24;
    pfd.cStencilBits = BYTE(stencilBits);
    pfd.iLayerType = PFD_MAIN_PLANE;
    *format = ChoosePixelFormat(dc, &pfd);
    if (*format == 0) return false;
    DescribePixelFormat(dc, *format, sizeof *chosen, chosen);
    // A driver may hand out a format without the stencil asked for.
    return stencilBits == 0 || chosen->cStencilBits > 0;
}

}  // namespace

bool ApplyDisplayMode(PlatformWindow* window, int index) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsA(nullptr, DWORD(index), &mode)) return false;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
    // CDS_FULLSCREEN makes the change temporary: the registry keeps the user's own mode, which
    // PlatformRestoreDisplayMode relies on to get back.
    if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) return false;
    modeChanged = true;
    if (window != nullptr && window->hwnd != nullptr)
        SetWindowPos(window->hwnd, HWND_TOPMOST, 0, 0, int(mode.dmPelsWidth), int(mode.dmPelsHeight), SWP_NOACTIVATE);
    return true;
}

// May be called again on a window that has its context: that context is kept, made current again,
// and *hasStencil is read from the format already set.
bool PlatformCreateGlContext(PlatformWindow* window, bool* hasStencil) {
    if (window == nullptr || window->dc == nullptr) return false;
    if (window->gl == nullptr) {
        int format = 0;
        PIXELFORMATDESCRIPTOR chosen{};
        int current = GetPixelFormat(window->dc);
        if (current != 0) {
            // A window keeps its first pixel format for good.
            format = current;
            DescribePixelFormat(window->dc, format, sizeof chosen, &chosen);
        } else {
            // Eight stencil bits are tried first, then none; the second try overwrites format and
            // chosen, so *hasStencil describes the format finally used.
            if (!ChooseFormat(window->dc, 8, &format, &chosen) && !ChooseFormat(window->dc, 0, &format, &chosen))
                return false;
            if (!SetPixelFormat(window->dc, format, &chosen)) return false;
        }
        window->gl = wglCreateContext(window->dc);
        if (window->gl == nullptr) return false;
        if (hasStencil != nullptr) *hasStencil = chosen.cStencilBits > 0;
    } else if (hasStencil != nullptr) {
        PIXELFORMATDESCRIPTOR chosen{};
        DescribePixelFormat(window->dc, GetPixelFormat(window->dc), sizeof chosen, &chosen);
        *hasStencil = chosen.cStencilBits > 0;
    }
    // On failure the context is deleted even if an earlier call made it, leaving window->gl null
    // so that a later call starts anew.
    if (!wglMakeCurrent(window->dc, window->gl)) {
        PlatformDestroyGlContext(window);
        return false;
    }
    // Where the driver refuses, PlatformSwapBuffers paces by sleeping.
    if (auto swapInterval = reinterpret_cast<SwapIntervalFn>(reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT"))))
        swapInterval(1);
    window->nextFrame = 0;
    return true;
}

void PlatformDestroyGlContext(PlatformWindow* window) {
    if (window == nullptr || window->gl == nullptr) return;
    // Only this window's own context is released; another one current on this thread stays
    // current.
    if (wglGetCurrentContext() == window->gl) wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(window->gl);
    window->gl = nullptr;
}

void PlatformSwapBuffers(PlatformWindow* window) {
    if (window == nullptr || window->gl == nullptr || window->hwndGone) return;
    uint64_t period = PeriodOf(window);
    // The counter is read on both sides of SwapBuffers because the time spent inside it tells
    // SwapWaitedForDisplay whether the display already did the pacing.
    uint64_t before = PlatformCounter();
    SwapBuffers(window->dc);
    uint64_t now = PlatformCounter();
    KeepFrameSchedule(&window->nextFrame, now, period, SwapWaitedForDisplay(before, now, period));
}

void PlatformSetFrameRate(PlatformWindow* window, int hz) {
    if (window == nullptr) return;
    // Zero or less means no limit: -5 is stored as 0, 30 stays 30.
    window->frameRateLimit = hz > 0 ? hz : 0;
    window->nextFrame = 0;  // a fresh schedule at the new rate
}

void PlatformGetDesktopSize(int* width, int* height) {
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    if (w <= 0 || h <= 0) {
        w = 1024;
        h = 768;
    }
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
}

bool PlatformGetDisplayMode(int index, DisplayMode* mode) {
    DEVMODEA m{};
    m.dmSize = sizeof m;
    // A negative index must stop here: as a DWORD, -1 is ENUM_CURRENT_SETTINGS and would return
    // the current mode instead of a list entry.
    if (index < 0 || !EnumDisplaySettingsA(nullptr, DWORD(index), &m)) return false;
    if (m.dmPelsWidth == 0 || m.dmPelsHeight == 0) return false;
    if (mode != nullptr)
        *mode = DisplayMode{int(m.dmPelsWidth), int(m.dmPelsHeight), int(m.dmBitsPerPel), int(m.dmDisplayFrequency)};
    return true;
}

void PlatformRestoreDisplayMode(PlatformWindow*) {
    DropHeldDisplayMode();
    if (!modeChanged) return;
    // A null mode with no flags returns to the mode stored in the registry.
    ChangeDisplaySettingsA(nullptr, 0);
    modeChanged = false;
}
