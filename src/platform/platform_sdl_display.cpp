// GL contexts, buffer swaps, the cursor, display modes, the desktop's
// screensaver and message boxes, on SDL2.
#include <GL/gl.h>

#include <cstdio>

#include "platform/display_mode_change.h"
#include "platform/frame_pacing.h"
#include "platform/platform_sdl_local.h"
#include "platform/termination_guard.h"

namespace {

// The swap is timed apart from the drawing over these frames of a context,
// after the first ones (mapping the window, first uploads), and the display
// is trusted to pace when most of them waited.
constexpr int kUnprobedFrames = 2;
constexpr int kProbedFrames = 8;

int RefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode;
    int rate = 0;
    if (window != nullptr && SDL_GetWindowDisplayMode(window, &mode) == 0) rate = mode.refresh_rate;
    if (rate <= 0 && SDL_GetDesktopDisplayMode(0, &mode) == 0) rate = mode.refresh_rate;
    return UsableRefreshRate(rate);
}

int WindowFrameRate(const PlatformWindow* window) {
    return FrameRate(RefreshRate(window->sdl), window->style == WindowStylePreview, window->frameRateLimit);
}

// Below the display's rate the schedule paces, even where the display waits.
bool BelowDisplayRate(const PlatformWindow* window) { return WindowFrameRate(window) < RefreshRate(window->sdl); }

}  // namespace

bool ApplyDisplayMode(PlatformWindow* window, int index) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, index, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return false;
    if (SDL_SetWindowDisplayMode(window->sdl, &mode) != 0) return false;
    return SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN) == 0;
}

// ---------------------------------------------------------------------------
// GL context
// ---------------------------------------------------------------------------

bool PlatformCreateGlContext(PlatformWindow* window, bool* hasStencil) {
    if (window == nullptr || window->sdl == nullptr) return false;
    if (window->gl == nullptr) {
        window->gl = SDL_GL_CreateContext(window->sdl);
        if (window->gl == nullptr) return false;
    }
    if (SDL_GL_MakeCurrent(window->sdl, window->gl) != 0) {
        PlatformDestroyGlContext(window);
        return false;
    }
    // The window's visual was picked with stencil when the server had one;
    // report what the context really has.
    int stencilBits = 0;
    if (SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencilBits) != 0) stencilBits = 0;
    if (hasStencil != nullptr) *hasStencil = stencilBits > 0;
    SDL_GL_SetSwapInterval(1);  // where refused, PlatformSwapBuffers paces by sleeping
    window->nextFrame = 0;
    window->lastSwap = 0;
    window->pacingFrames = 0;
    window->pacingWaits = 0;
    window->displayPaces = false;
    return true;
}

void PlatformDestroyGlContext(PlatformWindow* window) {
    if (window == nullptr || window->gl == nullptr) return;
    if (SDL_GL_GetCurrentContext() == window->gl) SDL_GL_MakeCurrent(window->sdl, nullptr);
    SDL_GL_DeleteContext(window->gl);
    window->gl = nullptr;
}

// Frames follow a schedule one period apart (KeepFrameSchedule). Whether
// the swap waits for the display is found out once, over the first frames
// of the context: a software renderer does its rasterising inside the swap,
// which can look like a wait, so those frames finish the drawing first and
// time the swap alone. Where the display paces, nothing sleeps; elsewhere
// (Xvfb, offscreen, drivers that ignore the swap interval) the schedule
// sleeps. A display that stops waiting (a frame shorter than half a period)
// is found out again.
void PlatformSwapBuffers(PlatformWindow* window) {
    if (window == nullptr || window->gl == nullptr) return;
    const uint64_t period = FramePeriod(WindowFrameRate(window));
    const bool probing = window->pacingFrames < kUnprobedFrames + kProbedFrames;
    if (probing && window->pacingFrames >= kUnprobedFrames) glFinish();
    const uint64_t before = PlatformCounter();
    SDL_GL_SwapWindow(window->sdl);
    const uint64_t now = PlatformCounter();
    const bool waited = SwapWaitedForDisplay(before, now, period);
    if (probing) {
        if (window->pacingFrames >= kUnprobedFrames && waited) ++window->pacingWaits;
        if (++window->pacingFrames == kUnprobedFrames + kProbedFrames)
            window->displayPaces = 2 * window->pacingWaits > kProbedFrames;
    } else if (window->displayPaces && now - window->lastSwap < period / 2) {
        window->displayPaces = false;
        window->pacingFrames = kUnprobedFrames;
        window->pacingWaits = 0;
    }
    window->lastSwap = now;
    const bool displayPaced = (probing ? waited : window->displayPaces) && !BelowDisplayRate(window);
    KeepFrameSchedule(&window->nextFrame, now, period, displayPaced);
}

void PlatformSetFrameRate(PlatformWindow* window, int hz) {
    if (window == nullptr) return;
    window->frameRateLimit = hz > 0 ? hz : 0;
    window->nextFrame = 0;  // a fresh schedule at the new rate
}

// ---------------------------------------------------------------------------
// Cursor
// ---------------------------------------------------------------------------

void PlatformShowCursor(bool show) {
    if (EnsureVideo()) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool PlatformGetCursorPosition(PlatformWindow* window, int* x, int* y) {
    int cx = 0, cy = 0;
    bool known = false;
    if (EnsureVideo()) {
        // A Wayland compositor tells a client where the pointer is only
        // while it is over one of the client's surfaces.
        const char* driver = SDL_GetCurrentVideoDriver();
        bool globalKnown = driver == nullptr || SDL_strcmp(driver, "wayland") != 0;
        if (window != nullptr && SDL_GetMouseFocus() == window->sdl) {
            SDL_GetMouseState(&cx, &cy);
            known = true;
        } else if (globalKnown) {
            known = true;
            SDL_GetGlobalMouseState(&cx, &cy);
            if (window != nullptr) {
                int wx = 0, wy = 0;
                SDL_GetWindowPosition(window->sdl, &wx, &wy);
                cx -= wx;
                cy -= wy;
            }
        }
    }
    if (x != nullptr) *x = cx;
    if (y != nullptr) *y = cy;
    return known;
}

// ---------------------------------------------------------------------------
// Desktop and display modes
// ---------------------------------------------------------------------------

void PlatformGetDesktopSize(int* width, int* height) {
    SDL_DisplayMode mode{};
    if (!EnsureVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
        mode.w = 1024;  // the game's own window size when nothing better is known
        mode.h = 768;
    }
    if (width != nullptr) *width = mode.w;
    if (height != nullptr) *height = mode.h;
}

bool PlatformGetDisplayMode(int index, DisplayMode* mode) {
    SDL_DisplayMode m;
    if (index < 0 || !EnsureVideo() || SDL_GetDisplayMode(0, index, &m) != 0) return false;
    if (m.w <= 0 || m.h <= 0) return false;  // drivers without a screen list an empty mode
    if (mode != nullptr) *mode = DisplayMode{m.w, m.h, int(SDL_BITSPERPIXEL(m.format)), m.refresh_rate};
    return true;
}

void PlatformRestoreDisplayMode(PlatformWindow* window) {
    DropHeldDisplayMode();
    if (window == nullptr || window->sdl == nullptr) return;
    // Back to the desktop's own mode; a full-screen window stays full screen.
    bool fullScreenStyle = window->style == WindowStyleGameFullscreen || window->style == WindowStyleScreensaver;
    SDL_SetWindowFullscreen(window->sdl, fullScreenStyle ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void PlatformInhibitScreensaver(bool inhibit) {
    if (!EnsureVideo()) return;
    if (inhibit) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

// ---------------------------------------------------------------------------
// Message boxes
// ---------------------------------------------------------------------------

void PlatformMessageBox(PlatformWindow* owner, const char* text, const char* caption, MessageBoxIcon icon) {
    if (text == nullptr) text = "";
    if (caption == nullptr) caption = "";
    uint32_t flags = icon == MessageBoxError         ? SDL_MESSAGEBOX_ERROR
                     : icon == MessageBoxExclamation ? SDL_MESSAGEBOX_WARNING
                                                     : SDL_MESSAGEBOX_INFORMATION;
    // No video driver with a screen (no X display, the offscreen driver):
    // the text still reaches whoever started the program.
    const char* driver = VideoIsUp() ? SDL_GetCurrentVideoDriver() : nullptr;
    bool hasScreen = (driver != nullptr && SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0) ||
                     (driver == nullptr && SDL_getenv("DISPLAY") != nullptr);
    // Errors and warnings reach standard error as well, for logs and the
    // screensaver host's output, where nobody may see the box.
    bool logged = icon != MessageBoxInformation;
    if (logged) std::fprintf(stderr, "%s: %s\n", caption, text);
    TerminationGuard guard;  // a box up must not keep the program from ending
    if (hasScreen && SDL_ShowSimpleMessageBox(flags, caption, text, owner != nullptr ? owner->sdl : nullptr) == 0)
        return;
    if (!logged) std::fprintf(stderr, "%s: %s\n", caption, text);
}
