// What the Win32 files of the platform layer share among themselves.
// Nothing outside src/platform/ includes this.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

struct PlatformWindow {
    HWND hwnd;
    HDC dc;
    HGLRC gl;
    HICON icon;
    WindowProc proc;
    WindowStyle style;
    void* userData;
    uint64_t parentId;          // preview and hosted: the foreign parent
    uint64_t nextFrame;         // PlatformCounter when the next frame is due
    int frameRateLimit;         // most frames a second; 0: the display's rate
    uint64_t lastParentCheck;   // PlatformCounter at the last look at the parent
    bool destroyDelivered;      // MsgDestroy already went to the procedure
    bool hwndGone;              // Windows destroyed it (its parent went away)
};

// platform_win32_window.cpp: the process-wide module instance.
HINSTANCE Win32Instance();
// platform_win32_files.cpp
std::string Win32WithBackslash(std::string path);
std::string Win32ModuleFolder(HMODULE module);
// platform_win32_process.cpp: argv joined the way the C runtime splits it.
std::string Win32CommandLine(const char* const* argv);
// platform_win32_window.cpp: a window's icon made from rows of RGBA pixels,
// top first; the one it replaces, kept in *kept, is destroyed.
void Win32SetIcon(HWND window, HICON* kept, const uint8_t* rgba, int width, int height);
// platform_win32_window.cpp: the MB_ICON* flag a message box shows for `icon`.
UINT Win32MessageBoxIconStyle(MessageBoxIcon icon);
// platform_win32_window.cpp: Windows' own message box, owned by a window or by none.
void Win32MessageBox(HWND owner, const char* text, const char* caption, MessageBoxIcon icon);
