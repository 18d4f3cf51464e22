// Program-wide state of the shell: the mode flags of the command line, the
// window record with its key-state array and the screen values. What the
// subsystems share with the shell (application state, errors, quit, keys)
// lives in core.
#pragma once

#include <cstdint>

#include "core/app_state.h"
#include "core/error_report.h"
#include "core/key_state.h"
#include "platform/platform.h"

struct Application {
    PlatformModule* module = nullptr;  // the program's own resources
    const char* className = "";
};

struct GlWindow {
    uint32_t* keys = nullptr;  // 256 entries, index = virtual-key code, 1 = held
    PlatformWindow* window = nullptr;
    bool hasContext = false;
    Application* application = nullptr;
    const char* title = "";
    int32_t width = 0, height = 0;
    int32_t bitsPerPixel = 0;
    uint32_t isFullScreen = 0;
    uint32_t isVisible = 0;
};

constexpr const char* kWindowTitle = "Scuffler 3D";
// Window classes, which window lists and desktop entries know the windows
// by (X11's WM_CLASS); the single-instance search tells the game from the
// screensaver by them.
constexpr const char* kGameClassName = "scuffler";
constexpr const char* kScreensaverClassName = "scuffler-screensaver";
constexpr const char* kPreviewTitle = "Preview";

// Mode flags (all false at start).
extern bool screensaverMode;
extern bool previewMode;
extern uint64_t previewParent;
// Started by a screensaver host (--root, --window-id): the screensaver fills
// the host's window (previewParent) and only the host's signal ends it.
extern bool hostedMode;
extern bool isProgramLooping;
extern bool startFullscreen;

// Set by Initialize (with core's key-state pointer).
extern GlWindow* glWindow;

// Screen and viewport values kept by the window code.
extern int screenWidth, screenHeight, screenBits;
extern int viewportWidth, viewportHeight;
extern bool hasStencil;

// Ends the program at the next pass of the message pump: the quit message
// goes to the window itself, so the pump that filters on the window still
// sees it. Safe to repeat; core's RequestQuit comes here once the shell
// has set itself as the error host.
void RequestQuit(GlWindow* window);
// Makes the shell's window the owner of error boxes and its loop the one
// that a quit request stops.
void InstallErrorHost();
