// The program's own game window and GL context for tests that drive the
// shell: the window record, the class, the key-state array wired in.
#pragma once

#include <cstdint>

#include "shell/app_globals.h"

// Registers the game class and opens a 1024 x 768 window with a GL
// context; false when either fails.
bool OpenGameWindow(Application& application, GlWindow& window, uint32_t keyArray[256]);
