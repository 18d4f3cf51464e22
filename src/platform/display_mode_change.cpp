// A display mode asked for, applied now or held for the full-screen window.
#include "platform/display_mode_change.h"

namespace {

// -1 means nothing is held, since 0 is a valid index.
int heldModeIndex = -1;

bool IsFullScreen(WindowStyle style) { return style == WindowStyleGameFullscreen || style == WindowStyleScreensaver; }

}  // namespace

bool PlatformChangeDisplayMode(PlatformWindow* window, int index) {
    // Checked before holding, so an index past the list is refused at once and an earlier held one
    // stays.
    if (!PlatformGetDisplayMode(index, nullptr)) return false;
    if (window == nullptr) {
        heldModeIndex = index;
        return true;
    }
    return ApplyDisplayMode(window, index);
}

void ApplyHeldDisplayMode(PlatformWindow* window, WindowStyle style) {
    if (heldModeIndex < 0) return;
    if (IsFullScreen(style)) ApplyDisplayMode(window, heldModeIndex);
    // Cleared even for a framed window or after a refusal, so no later window inherits it.
    heldModeIndex = -1;
}

void DropHeldDisplayMode() { heldModeIndex = -1; }
