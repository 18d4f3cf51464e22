// Window classes, windows and the queue of waiting messages, for every
// back end alike.
#include "platform/window_list.h"

#include <cstring>

namespace {

// A message without a window passes every filter, which is how the quit from QueueCloseAndQuit
// reaches a loop that peeks for one window only.
bool IsFor(const PlatformMessage& m, const PlatformWindow* window) {
    return window == nullptr || m.window == nullptr || m.window == window;
}

}  // namespace

WindowClass* FindWindowClass(WindowList& list, const char* name) {
    for (WindowClass& c : list.classes)
        if (c.proc != nullptr && std::strcmp(c.name, name) == 0) return &c;
    return nullptr;
}

// The slot is not reserved: until the caller sets its proc, a second call can return the same one.
// Names may have at most 63 characters, leaving room for the NUL.
WindowClass* FreeWindowClassSlot(WindowList& list, const char* name, WindowProc proc) {
    if (name == nullptr || proc == nullptr || std::strlen(name) >= size_t(kWindowClassNameLength)) return nullptr;
    if (FindWindowClass(list, name) != nullptr) return nullptr;
    for (WindowClass& c : list.classes)
        if (c.proc == nullptr) return &c;
    return nullptr;
}

void ForgetWindowClass(WindowList& list, const char* name) {
    if (name == nullptr) return;
    // Clearing the record nulls its proc, which is what marks the slot as free.
    if (WindowClass* c = FindWindowClass(list, name)) *c = WindowClass{};
}

int FreeWindowSlot(const WindowList& list) {
    for (int slot = 0; slot < kMaxWindows; ++slot)
        if (list.windows[slot] == nullptr) return slot;
    return -1;
}

bool IsListedWindow(const WindowList& list, const PlatformWindow* window) {
    if (window == nullptr) return false;
    for (PlatformWindow* w : list.windows)
        if (w == window) return true;
    return false;
}

void UnlistWindow(WindowList& list, PlatformWindow* window) {
    // The slot is emptied and not closed up, so the other windows keep their indexes.
    for (PlatformWindow*& w : list.windows)
        if (w == window) w = nullptr;
    // Dropping the messages keeps the queue from handing out a pointer to a window that has gone.
    // Those with a null window stay.
    for (auto it = list.queue.begin(); it != list.queue.end();)
        it = it->window == window ? list.queue.erase(it) : it + 1;
}

void QueueMessage(WindowList& list, PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    list.queue.push_back(PlatformMessage{window, message, wParam, lParam});
}

void QueueCloseAndQuit(WindowList& list) {
    // The closes go in ahead of the quit, and messages are taken oldest first. With two windows
    // the queue gains close, close, quit; a peek for the second window takes its own close, then
    // the quit.
    for (PlatformWindow* w : list.windows)
        if (w != nullptr) QueueMessage(list, w, MsgClose, 0, 0);
    QueueMessage(list, nullptr, MsgQuit, 0, 0);
}

bool HasQueuedMessage(const WindowList& list, const PlatformWindow* window) {
    for (const PlatformMessage& m : list.queue)
        if (IsFor(m, window)) return true;
    return false;
}

bool TakeQueuedMessage(WindowList& list, PlatformWindow* window, PlatformMessage* message) {
    for (auto it = list.queue.begin(); it != list.queue.end(); ++it) {
        if (!IsFor(*it, window)) continue;
        *message = *it;
        // Erasing invalidates the iterator, so the message is copied out first. When nothing
        // matches, *message is left as it was.
        list.queue.erase(it);
        return true;
    }
    return false;
}

bool IsForeignChild(WindowStyle style) { return style == WindowStylePreview || style == WindowStyleHosted; }
