// Changing the display mode, the same on every back end: the mode must be
// one of the system's list; asked for before the full-screen window exists,
// it is held and goes to that window as it is made. Each back end supplies
// the switch itself and hands every new window over.
#pragma once

#include "platform/platform.h"

// The back end's own step: the display of `window` to mode `index` of the
// system's list, the window full screen in it. False when refused.
bool ApplyDisplayMode(PlatformWindow* window, int index);

// For the back end, as it makes a window: a held mode goes to a full-screen
// one (a refusal leaves it at the desktop's mode), and is held no longer.
void ApplyHeldDisplayMode(PlatformWindow* window, WindowStyle style);
void DropHeldDisplayMode();
