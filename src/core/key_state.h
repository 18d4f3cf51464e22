// The key-state array that the menus and the fighters' controls read:
// 256 entries, index = virtual-key code, 1 while the key is held. The
// shell's window keeps it up to date; null until the window exists.
#pragma once

#include <cstdint>

extern uint32_t* keys;
