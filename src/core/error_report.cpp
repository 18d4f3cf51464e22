// The one fatal-error path and the one quit request of the program.
#include "core/error_report.h"

#include <cstdio>

bool quitPosted = false;
char lastErrorText[512] = "";

namespace {

ErrorHost errorHost;

}  // namespace

void SetErrorHost(const ErrorHost& host) { errorHost = host; }

void RequestQuit() {
    if (quitPosted) return;
    if (errorHost.quit != nullptr) errorHost.quit();
    // Set even when no host is installed, so a host installed afterwards is not told to quit.
    quitPosted = true;
}

void ShowErrorBox(const char* text, const char* caption) {
    // Cut to 511 characters here, while the box gets the whole text; the %s keeps percent signs in
    // it literal.
    snprintf(lastErrorText, sizeof lastErrorText, "%s", text);
    PlatformWindow* owner = errorHost.ownerWindow != nullptr ? errorHost.ownerWindow() : nullptr;
    PlatformMessageBox(owner, text, caption, MessageBoxError);
    RequestQuit();
}

void ShowError(const char* text) { ShowErrorBox(text, "Error!"); }
