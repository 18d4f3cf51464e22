// Fatal errors and the quit request, for every subsystem.
//
// A subsystem that cannot go on shows a box and asks the program to end;
// it never needs to know where the window is or how the message loop
// stops. The shell tells this module both through an ErrorHost when its
// window exists; without a host (tools, tests) the box has no owner and
// the request is only recorded.
#pragma once

#include "platform/platform.h"

// Where error messages send the user for more help.
constexpr const char* kMakerWebAddress = "www.quernwick.example";

// A box captioned "Error!" with the error icon, then RequestQuit.
void ShowError(const char* text);
// The same with another caption (the texture loader's "Error").
void ShowErrorBox(const char* text, const char* caption);

// Ends the program at the next pass of the message pump; safe to repeat.
void RequestQuit();
extern bool quitPosted;  // a quit was requested

// The text of the last error, kept for tests and tools.
extern char lastErrorText[512];

struct ErrorHost {
    PlatformWindow* (*ownerWindow)() = nullptr;  // the window that owns the box, or null
    void (*quit)() = nullptr;                    // stops the message loop
};
void SetErrorHost(const ErrorHost& host);
