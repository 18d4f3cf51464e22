// The key-state array that the menus and the fighters' controls read:
// 256 entries, index = virtual-key code, 1 while the key is held. The
// shell's window keeps it up to date; null until the window exists.
//
// A press and its release can both arrive between two frames; the array
// alone would never show such a tap. So a key that went down since the
// frame's update began also counts as pressed for that update, whether or
// not it is still held.
#pragma once

#include <cstdint>

extern uint32_t* keys;
extern bool keyTapped[256];  // went down since the last ClearKeyTaps

// A key message's press, not its auto-repeat: remembered as a tap.
void RecordKeyTap(uint32_t key);
// Once per frame, after everything that reads the keys has had its turn.
void ClearKeyTaps();
// Held now, or pressed since the frame's update began.
bool KeyHeldOrTapped(uint32_t key);
