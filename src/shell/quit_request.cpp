// The shell's half of the quit request: the window hears it and the outer
// loop stops. Core's error path reaches it through the error host.
#include "shell/app_globals.h"

namespace {

PlatformWindow* ErrorOwnerWindow() { return glWindow != nullptr ? glWindow->window : nullptr; }

void QuitProgramWindow() { RequestQuit(glWindow); }

}  // namespace

void RequestQuit(GlWindow* window) {
    if (quitPosted) return;
    // Without a window (an error before it exists) the flags alone stop
    // the outer loop.
    if (window != nullptr && window->window != nullptr) {
        PlatformPostMessage(window->window, MsgQuit, 0, 0);
    }
    isProgramLooping = false;
    quitPosted = true;
}

void InstallErrorHost() {
    ErrorHost host;
    host.ownerWindow = ErrorOwnerWindow;
    host.quit = QuitProgramWindow;
    SetErrorHost(host);
}
