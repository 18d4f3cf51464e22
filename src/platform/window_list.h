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
