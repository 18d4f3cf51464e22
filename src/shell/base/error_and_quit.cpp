// The one fatal-error path and the one quit path of the program.
#include <cstdio>

#include "shell/base/app_globals.h"

char lastErrorText[512] = "";

void RequestQuit(GlWindow* window) {
    if (quitPosted) return;
    // The quit message goes to the window itself, so the pump that filters
    // on the window still sees it. Without a window (an error before it
    // exists) the flags alone stop the outer loop.
    if (window != nullptr && window->window != nullptr) {
        PlatformPostMessage(window->window, MsgQuit, 0, 0);
    }
    isProgramLooping = false;
    quitPosted = true;
}

void ShowError(const char* text) {
    snprintf(lastErrorText, sizeof lastErrorText, "%s", text);
    PlatformWindow* owner = glWindow != nullptr ? glWindow->window : nullptr;
    PlatformMessageBox(owner, text, "Error!", MessageBoxError);
    RequestQuit(glWindow);
}
