// Window and GL context.
//
// The display mode can only be switched once the window exists on this
// platform, so a full-screen window is made in its full-screen style first
// and re-made windowed when the display refuses the mode.
#include "shell/gl_window.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>

#include "core/settings.h"
#include "shell/dialog_kit.h"
#include "shell/window_procs.h"

namespace {

constexpr int kProgramIconId = 100;
// Where the processor draws every pixel, the screensaver, which nobody is
// playing, keeps to the frame rate of common screensaver hacks and leaves
// the rest of the machine to its work; the game keeps the display's rate.
constexpr int kSoftwareScreensaverHz = 30;

bool IsSoftwareRenderer() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer == nullptr) return false;
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "GDI Generic"})
        if (strstr(renderer, name) != nullptr) return true;
    return false;
}

WindowStyle ChooseStyle(const GlWindow* window) {
    if (previewMode) return WindowStylePreview;
    if (hostedMode) return WindowStyleHosted;
    if (screensaverMode) return WindowStyleScreensaver;
    return window->isFullScreen ? WindowStyleGameFullscreen : WindowStyleGame;
}

bool WantsModeChange() { return settings.fullscreen && settings.videoModeIndex >= 1; }

PlatformWindow* MakeWindow(GlWindow* window, WindowStyle style, int width, int height) {
    return PlatformCreateWindow(window->application->className, window->title, style, width, height,
                                previewMode || hostedMode ? previewParent : 0, window);
}

}  // namespace

bool RegisterWindowClass(const Application* application) {
    if (PlatformRegisterWindowClass(application->className, GameWindowProc)) return true;
    PlatformMessageBox(nullptr, "RegisterClassEx Failed!", "Error", MessageBoxExclamation);
    return false;
}

void UnregisterWindowClass(const Application* application) {
    PlatformUnregisterWindowClass(application->className);
}

bool ChangeScreenResolution(GlWindow* window) {
    if (!WantsModeChange()) return true;  // keep the desktop mode
    DisplayMode mode;
    if (!PlatformGetDisplayMode(settings.videoModeIndex, &mode)) return false;
    if (!PlatformChangeDisplayMode(window->window, settings.videoModeIndex)) return false;
    screenWidth = mode.width;
    screenHeight = mode.height;
    screenBits = mode.bitsPerPixel;
    window->width = mode.width;
    window->height = mode.height;
    window->bitsPerPixel = mode.bitsPerPixel;
    return true;
}

bool CreateGlWindow(GlWindow* window) {
    int width = window->width;
    int height = window->height;

    if (window->isFullScreen) {
        DisplayMode mode;
        if (WantsModeChange() && PlatformGetDisplayMode(settings.videoModeIndex, &mode)) {
            width = mode.width;  // make the window the size the mode will have
            height = mode.height;
        }
        window->window = MakeWindow(window, ChooseStyle(window), width, height);
        if (window->window == nullptr) return false;
        if (ChangeScreenResolution(window)) {
            PlatformShowCursor(false);
            width = window->width;
            height = window->height;
        } else {
            PlatformMessageBox(window->window, "Mode Switch Failed.\nRunning In Windowed Mode.", "Error",
                               MessageBoxExclamation);
            window->isFullScreen = 0;
            // Detached first, so that the screensaver procedure does not take
            // this destruction for the end of the run.
            PlatformSetWindowUserData(window->window, nullptr);
            PlatformDestroyWindow(window->window);
            window->window = nullptr;
        }
    }

    if (!window->isFullScreen) {
        WindowStyle style = ChooseStyle(window);
        PlatformAdjustWindowSize(style, &width, &height);
        window->window = MakeWindow(window, style, width, height);
        if (window->window == nullptr) return false;
    }

    bool stencil = false;
    if (!PlatformCreateGlContext(window->window, &stencil)) {
        PlatformDestroyWindow(window->window);
        window->window = nullptr;
        return false;
    }
    window->hasContext = true;
    hasStencil = stencil;
    if (screensaverMode && !previewMode && IsSoftwareRenderer())
        PlatformSetFrameRate(window->window, kSoftwareScreensaverHz);

    std::vector<uint8_t> icon;
    int iconWidth = 0, iconHeight = 0;
    if (!previewMode && LoadResourceIcon(kProgramIconId, &icon, &iconWidth, &iconHeight))
        PlatformSetWindowIcon(window->window, icon.data(), iconWidth, iconHeight);
    PlatformShowWindow(window->window);
    window->isVisible = 1;
    PlatformGetClientSize(window->window, &width, &height);
    ReshapeViewport(width, height);
    for (int i = 0; i < 256; ++i) window->keys[i] = 0;
    if (!previewMode && !hostedMode) PlatformSetForegroundWindow(window->window);
    return true;
}

void DestroyGlWindow(GlWindow* window) {
    if (window->window != nullptr) {
        if (window->isFullScreen && settings.videoModeIndex > 0) PlatformRestoreDisplayMode(window->window);
        if (window->hasContext) PlatformDestroyGlContext(window->window);
        window->hasContext = false;
        PlatformDestroyWindow(window->window);
        window->window = nullptr;
    }
    if (window->isFullScreen) PlatformShowCursor(true);
}

void ReshapeViewport(int width, int height) {
    if (height <= 0) height = 1;  // a collapsed window must not divide by zero
    viewportWidth = width;
    viewportHeight = height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, static_cast<double>(width) / height, kNearPlane, kFarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
