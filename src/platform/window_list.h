// The window classes and windows a back end has made, and the messages
// waiting to be peeked: the part of windows and messages that is the same
// on every system. Each back end keeps one list and fills its queue from
// its own system's events; what a window is on that system stays there.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/platform.h"

constexpr int kMaxWindowClasses = 8;
constexpr int kMaxWindows = 8;
constexpr int kWindowClassNameLength = 64;

struct WindowClass {
    char name[kWindowClassNameLength];
    WindowProc proc;  // null: the slot is free
};

struct WindowList {
    WindowClass classes[kMaxWindowClasses] = {};
    PlatformWindow* windows[kMaxWindows] = {};
    std::deque<PlatformMessage> queue;
};

WindowClass* FindWindowClass(WindowList& list, const char* name);
// The free slot a new class of that name would take: null when the name is
// missing, too long or already registered (as on Windows), or every slot
// is taken. The caller fills it in once the system has the class too.
WindowClass* FreeWindowClassSlot(WindowList& list, const char* name, WindowProc proc);
void ForgetWindowClass(WindowList& list, const char* name);

// The index a new window takes in the list, -1 when it is full.
int FreeWindowSlot(const WindowList& list);
bool IsListedWindow(const WindowList& list, const PlatformWindow* window);
// A window leaves the list with every message still waiting for it.
void UnlistWindow(WindowList& list, PlatformWindow* window);

void QueueMessage(WindowList& list, PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The session ending: every window is asked to close, and a quit follows
// for the loops whose procedure leaves closing to someone else.
void QueueCloseAndQuit(WindowList& list);
// Whether a peek for `window` would find a message: one for that window or
// for none (a null window takes any).
bool HasQueuedMessage(const WindowList& list, const PlatformWindow* window);
// Takes the first such message out of the queue; a peek for one window
// leaves another's in place.
bool TakeQueuedMessage(WindowList& list, PlatformWindow* window, PlatformMessage* message);

// Previews and hosted screensavers draw in a child of another program's
// window, which ends them by going away.
bool IsForeignChild(WindowStyle style);

// The longest single wait for a message, so that previews notice a
// vanished parent.
constexpr int kWaitSliceMs = 100;

// What follows reads the parts every back end's window record has alike:
// the procedure, the style, whether MsgDestroy has gone out, and when the
// parent was last looked at (PlatformCounter).

// MsgDestroy reaches a window's procedure once, however the window goes.
template <typename Window>
void DeliverDestroyOnce(Window* window) {
    if (window->destroyDelivered) return;
    window->destroyDelivered = true;
    window->proc(window, MsgDestroy, 0, 0);
}

// Whether a foreign child's parent is due for a look (and the look taken
// as done): a few times a second at most, since a look may cost a round
// trip to the display server.
constexpr double kParentCheckSeconds = 0.25;

template <typename Window>
bool ParentCheckDue(Window* window, uint64_t now) {
    if (window == nullptr || !IsForeignChild(window->style) || window->destroyDelivered) return false;
    uint64_t interval = uint64_t(kParentCheckSeconds * double(PlatformCounterFrequency()));
    if (now - window->lastParentCheck < interval) return false;
    window->lastParentCheck = now;
    return true;
}

// The parent went away: the child's MsgDestroy comes through the queue.
template <typename Window>
void QueueParentGone(WindowList& list, Window* window) {
    QueueMessage(list, window, MsgDestroy, 0, 0);
    window->destroyDelivered = true;
}
