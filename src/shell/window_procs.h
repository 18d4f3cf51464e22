// The window procedures: the game procedure keeps the key-state array, the
// screensaver procedures decide when the screensaver closes.
#pragma once

#include <cstdint>

#include "platform/platform.h"

intptr_t GameWindowProc(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t ScreensaverWindowProc(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t ScreensaverDefaultProc(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Screensaver: the cursor position against which mouse movement is measured.
extern int lastCursorX, lastCursorY;
// False until the system has told where the pointer is (Wayland tells only
// once it enters the window): the first move message is then the start.
extern bool cursorKnown;
// Summed movement (both axes) a single mouse message may make without
// ending the screensaver.
constexpr int kMouseMoveTolerance = 4;
