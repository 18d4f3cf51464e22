/*
 * Keeps taps apart from the held-key array, so a tap is recorded and answered even while that
 * pointer is null.
 */
#include "core/key_state.h"

uint32_t* keys = nullptr;
bool keyTapped[256] = {};

void RecordKeyTap(uint32_t key) {
    if (key < 256) keyTapped[key] = true;
}

void ClearKeyTaps() {
    for (bool& tapped : keyTapped) tapped = false;
}

bool KeyHeldOrTapped(uint32_t key) {
    if (key >= 256) return false;
    return keyTapped[key] || (keys != nullptr && keys[key] != 0);
}
