// Entry and main loop.
//
// The outer loop runs one window lifetime per pass: create the window,
// initialise, pump messages and draw while the window is visible, then
// tear down. Only a quit request ends the loop; the full-screen toggle ends
// one pass and starts the next in the other mode.
#include "shell/entry.h"

#include <cstdio>
#include <cstring>

#include "shell/app_globals.h"
#include "core/error_report.h"
#include "core/settings.h"
#include "shell/command_line.h"
#include "shell/frame.h"
#include "shell/gl_window.h"
#include "shell/lifecycle.h"
#include "shell/run_probe.h"

namespace {

uint32_t keyArray[256];

// Every run that could not do its job ends with this code and a message on
// standard error, so scripts and screensaver hosts see the failure.
constexpr int kExitFailure = 1;

// Previews and hosted runs draw into another program's window, which is an
// X11 window: without an X11 display (a Wayland session with no Xwayland)
// there is none to draw into.
const char* WhyNoForeignWindow() {
    if (PlatformRootWindowId() == 0)
        return "drawing into another program's window needs an X11 display, and none could be opened "
               "(is DISPLAY set? a Wayland session needs Xwayland for this)";
    return previewMode ? "the preview needs the id of an existing X11 window (/p WINDOW)"
                       : "the screensaver host's window does not exist";
}

// A preview or a hosted screensaver draws inside another program's window,
// where a box would stand in the way of the host: the text goes to
// standard error alone, which the host logs.
void ShowStartError(const char* text) {
    if (previewMode || hostedMode) std::fprintf(stderr, "scuffler: %s\n", text);
    else PlatformMessageBox(nullptr, text, "Error", MessageBoxExclamation);
}

// Width and height of the window to create, after the mode decisions.
bool DecideMode(Application* application, GlWindow* window) {
    window->width = screenWidth;
    window->height = screenHeight;
    window->bitsPerPixel = screenBits;

    if (hostedMode) {
        // The host's window at the desktop's mode, with the host's choices.
        if (previewParent == 0) return false;
        ApplyHostChoices(&settings);
        settings.videoModeIndex = 0;
        settings.fullscreen = false;
        PlatformGetForeignWindowSize(previewParent, &window->width, &window->height);
        application->className = kScreensaverClassName;
        window->title = kWindowTitle;
        window->isFullScreen = 0;
        return true;
    }

    if (previewMode) {
        if (previewParent == 0) return false;
        settings.videoModeIndex = 0;
        settings.fullscreen = false;
        settings.soundEffects = false;  // for this run only
        settings.playMusic = false;
        PlatformGetForeignWindowSize(previewParent, &window->width, &window->height);
        application->className = kScreensaverClassName;
        window->title = kPreviewTitle;
        window->isFullScreen = 0;
        return true;
    }

    if (screensaverMode) {
        settings.fullscreen = true;
        application->className = kScreensaverClassName;
    } else {
        if (!settings.fullscreen) settings.videoModeIndex = 0;  // no display-mode change
        application->className = kGameClassName;
    }
    window->title = kWindowTitle;
    if (settings.fullscreen) {
        window->isFullScreen = 1;
        if (settings.videoModeIndex <= 0) PlatformGetDesktopSize(&window->width, &window->height);
    }
    return true;
}

void PumpMessages(GlWindow* window) {
    for (;;) {
        PlatformMessage message;
        if (PlatformPeekMessage(window->window, &message)) {
            if (message.message == MsgQuit) return;
            PlatformDispatchMessage(&message);
        } else if (window->isVisible) {
            RunProbeFrameBegin();
            Update();
            Draw();
            RunProbeFrameDrawn();
            PlatformSwapBuffers(window->window);
            RunProbeFrameEnd(window);
        } else {
            PlatformWaitMessage(window->window);  // a minimised game uses no CPU
        }
    }
}

}  // namespace

void JoinArguments(int argc, char** argv, char* out, int size) {
    if (size <= 0) return;
    out[0] = '\0';
    size_t used = 0;
    for (int i = 1; i < argc; ++i) {
        size_t length = strlen(argv[i]);
        size_t needed = length + (i > 1 ? 1 : 0);
        if (used + needed >= static_cast<size_t>(size)) {
            // A longer line is cut at an argument, so no number is cut short;
            // only a first argument too long for the line is cut itself, as
            // its leading letter still picks the mode.
            if (i == 1) length = static_cast<size_t>(size) - 1;
            else break;
        }
        if (i > 1) out[used++] = ' ';
        memcpy(out + used, argv[i], length);
        used += length;
        out[used] = '\0';
    }
}

int WinMain(const char* commandLine) {
    PlatformKeepHeapSmall();
    InstallErrorHost();
    RunProbeStart();
    int result = ParseCommandLine(commandLine);
    if (result == kDialogNotShown) return kExitFailure;
    if (result >= 0) return PlatformDialogExitCode(result);

    ReadSettings(screensaverMode);

    Application application;
    application.module = PlatformProgramModule();
    GlWindow window;
    window.keys = keyArray;
    window.application = &application;
    if (!DecideMode(&application, &window)) {
        // Said on standard error only: a box would pop up over the host.
        std::fprintf(stderr, "scuffler: %s\n", WhyNoForeignWindow());
        return kExitFailure;
    }
    if (!PlatformHasDisplay()) {
        ShowStartError("Scuffler 3D needs a graphical display, and none was found (is DISPLAY set?).");
        return kExitFailure;
    }
    memset(keyArray, 0, sizeof keyArray);

    // A running copy keeps the display: its window comes to the front (once
    // it has one), and this copy ends. The lock decides even when copies
    // start together, before any of them has a window.
    // A host may run several at once, one per screen.
    if (!previewMode && !hostedMode) {
        bool anotherRuns = !PlatformClaimSingleInstance(application.className);
        if (PlatformRaiseExistingWindow(application.className, window.title) || anotherRuns) return 0;
    }

    if (!RegisterWindowClass(&application)) {
        ShowStartError("Error Registering Window Class!");
        return kExitFailure;
    }

    bool failed = false;
    isProgramLooping = true;
    startFullscreen = window.isFullScreen != 0;
    while (isProgramLooping) {
        window.isFullScreen = startFullscreen ? 1 : 0;
        if (!CreateGlWindow(&window)) {
            ShowStartError("Error Creating OpenGL Window");
            failed = true;
            isProgramLooping = false;
            break;
        }
        if (Initialize(&window, keyArray)) {
            PumpMessages(&window);
        } else {
            RequestQuit(&window);
        }
        Deinitialize();
        DestroyGlWindow(&window);
        if (PlatformQuitRequested()) isProgramLooping = false;  // whatever the window procedure did
    }
    UnregisterWindowClass(&application);
    RunProbeFinish();
    // A fatal error shown during the run (missing data, no memory) ends it
    // as a failure too.
    return failed || lastErrorText[0] != '\0' ? kExitFailure : 0;
}
