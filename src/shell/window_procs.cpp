// Window procedures, one table of messages each.
//
// The game procedure records keys and swallows the desktop screensaver; in
// screensaver mode every message goes to the screensaver procedure, which
// ends the run on input (after the quit, messages only get default
// handling) and turns the screensaver into the game on Space.
#include "shell/window_procs.h"

#include <cstdlib>

#include "frontend/high_scores.h"
#include "shell/app_states.h"
#include "shell/app_globals.h"
#include "core/frame_clock.h"
#include "core/key_state.h"
#include "core/settings.h"
#include "shell/gl_window.h"

int lastCursorX = 0, lastCursorY = 0;

namespace {

GlWindow* WindowRecord(PlatformWindow* window) {
    return static_cast<GlWindow*>(PlatformGetWindowUserData(window));
}

int LowWord(intptr_t value) { return static_cast<int16_t>(value & 0xFFFF); }
int HighWord(intptr_t value) { return static_cast<int16_t>((value >> 16) & 0xFFFF); }

// Bit 30 of a key message's lParam: the key was already down.
bool IsKeyRepeat(intptr_t lParam) { return (lParam & (intptr_t(1) << 30)) != 0; }

void RequestQuitFor(PlatformWindow* window) {
    GlWindow* record = WindowRecord(window);
    if (record != nullptr) RequestQuit(record);
}

void SetThreadPriorityFromSettings() {
    switch (settings.cpuPriority) {
    case 0: PlatformSetThreadPriority(PriorityLowest); break;
    case 1: PlatformSetThreadPriority(PriorityBelowNormal); break;
    default: PlatformSetThreadPriority(PriorityNormal); break;
    }
}

// The screensaver becomes the game in the same window, at the display's rate.
void SwitchToGame(PlatformWindow* window) {
    screensaverMode = false;
    PlatformSetFrameRate(window, 0);
    // Space may come during a kill spin's frozen time; the front end's
    // preview and banners run on game time.
    gameTimeScale = 1;
    timeScaleTarget = 1;
    LeaveState();
    RequestState(FrontEnd);
}

bool IsInputMessage(uint32_t message) {
    switch (message) {
    case MsgKeyDown:
    case MsgSysKeyDown:
    case MsgMouseMove:
    case MsgLButtonDown:
    case MsgRButtonDown:
    case MsgMButtonDown:
        return true;
    default:
        return false;
    }
}

}  // namespace

intptr_t GameWindowProc(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (screensaverMode) return ScreensaverWindowProc(window, message, wParam, lParam);

    GlWindow* record = WindowRecord(window);
    switch (message) {
    case MsgCreate:
        PlatformSetWindowUserData(window, reinterpret_cast<void*>(lParam));
        return 0;
    case MsgSize:
        if (record == nullptr) break;
        if (wParam == SizeMinimised) {
            record->isVisible = 0;
        } else {
            record->isVisible = 1;
            ReshapeViewport(LowWord(lParam), HighWord(lParam));
        }
        return 0;
    case MsgClose:
        if (record != nullptr) RequestQuit(record);
        return 0;
    case MsgKeyDown: {
        if (record == nullptr || wParam >= 256) break;
        record->keys[wParam] = 1;
        // Auto-repeats of a held key are no new press: a key held since the
        // fight must be let go and pressed again before it counts.
        if (IsKeyRepeat(lParam)) return 0;
        RecordKeyTap(uint32_t(wParam));
        // The demo after a lost game shows the table; a name being entered
        // there takes the key too.
        if (appState == Match && demoMatch && entrySlot >= 0) EnterNameKey(uint32_t(wParam));
        return 0;
    }
    case MsgKeyUp:
        if (record == nullptr || wParam >= 256) break;
        record->keys[wParam] = 0;
        return 0;
    case MsgSysCommand:
        if (wParam == SysCommandScreensave || wParam == SysCommandMonitorPower) return 0;
        break;
    case MsgToggleFullscreen:
        // The outer loop re-creates the window in the other mode.
        startFullscreen = !startFullscreen;
        PlatformPostMessage(window, MsgQuit, 0, 0);
        break;
    default:
        break;
    }
    return PlatformDefaultWindowProc(window, message, wParam, lParam);
}

intptr_t ScreensaverWindowProc(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case MsgCreate:
        PlatformSetWindowUserData(window, reinterpret_cast<void*>(lParam));
        PlatformGetCursorPosition(window, &lastCursorX, &lastCursorY);
        if (!previewMode) PlatformShowCursor(false);
        SetThreadPriorityFromSettings();
        break;
    case MsgDestroy:
        // The preview's host closing or switching screensaver ends here.
        RequestQuitFor(window);
        break;
    case MsgSysCommand:
        if (!previewMode && (wParam == SysCommandNextWindow || wParam == SysCommandPrevWindow ||
                             wParam == SysCommandScreensave)) {
            return 0;
        }
        break;
    case MsgKeyDown:
        if (!previewMode && !hostedMode && wParam == VkSpace) {
            SwitchToGame(window);
            return 0;
        }
        break;
    default:
        break;
    }
    if (IsInputMessage(message) && quitPosted) return PlatformDefaultWindowProc(window, message, wParam, lParam);
    return ScreensaverDefaultProc(window, message, wParam, lParam);
}

intptr_t ScreensaverDefaultProc(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Previews and hosted screensavers are ended by their host, never by input.
    if (previewMode || hostedMode || quitPosted) return PlatformDefaultWindowProc(window, message, wParam, lParam);

    switch (message) {
    case MsgClose:
    case MsgKeyDown:
    case MsgSysKeyDown:
    case MsgLButtonDown:
    case MsgRButtonDown:
    case MsgMButtonDown:
        RequestQuitFor(window);
        break;
    case MsgActivateApp:
        if (wParam == 0) RequestQuitFor(window);  // another application became active
        break;
    case MsgMouseMove: {
        // The last position follows every small step, so a mouse creeping
        // a few pixels per message never closes the screensaver.
        int x = LowWord(lParam), y = HighWord(lParam);
        if (std::abs(lastCursorX - x) + std::abs(lastCursorY - y) > kMouseMoveTolerance) {
            RequestQuitFor(window);
        } else {
            lastCursorX = x;
            lastCursorY = y;
        }
        break;
    }
    case MsgSetCursor:
        PlatformShowCursor(false);
        return 1;
    default:
        if (wParam != 0) PlatformShowCursor(false);
        break;
    }
    return PlatformDefaultWindowProc(window, message, wParam, lParam);
}
