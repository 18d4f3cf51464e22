// Program-wide state of the shell that every subsystem may read: the mode
// flags of the command line, the window record with its key-state array,
// the application state and the two quit paths.
#pragma once

#include <cstdint>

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

enum AppState : int32_t {
    Startup = -1,
    Transition = 0,
    FrontEnd = 1,
    Match = 2,
    ScreensaverDemo = 3,
    Splash = 4,
};

constexpr const char* kWindowTitle = "Scuffler 3D";
constexpr const char* kGameClassName = "OpenGL";
constexpr const char* kScreensaverClassName = "WindowsScreenSaverClass";
constexpr const char* kPreviewTitle = "Preview";
constexpr const char* kMakerWebAddress = "www.quernwick.example";

// Mode flags (all false at start).
extern bool screensaverMode;
extern bool previewMode;
extern uint64_t previewParent;
extern bool isProgramLooping;
extern bool startFullscreen;
extern bool quitPosted;

// Set by Initialize for every subsystem.
extern GlWindow* glWindow;
extern uint32_t* keys;

// Screen and viewport values kept by the window code.
extern int screenWidth, screenHeight, screenBits;
extern int viewportWidth, viewportHeight;
extern bool hasStencil;

extern AppState appState;
extern AppState pendingState;
extern int transitionStep;
extern bool demoMatch;
extern bool creditsMatch;
extern float stateTimer;
extern bool fadeOut;
extern float fadeAlpha;

// Fatal errors: a box captioned "Error!" with the error icon, then quit.
// The text of the last error is kept for tests.
void ShowError(const char* text);
extern char lastErrorText[512];
// Ends the program at the next pass of the message pump; safe to repeat.
void RequestQuit(GlWindow* window);
