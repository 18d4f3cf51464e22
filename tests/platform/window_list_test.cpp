// The window list every back end shares: which waiting message a peek
// takes, what unlisting a window drops, and the class table's refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/window_list.h"

namespace {

// The list never looks inside a window; two distinct addresses will do.
PlatformWindow* const kFirst = reinterpret_cast<PlatformWindow*>(0x1000);
// Must differ from kFirst, since the tests tell the two windows apart by address alone.
PlatformWindow* const kSecond = reinterpret_cast<PlatformWindow*>(0x2000);

// Gives the class table a procedure address that isn't null; a null one is among the refusals
// checked in the last test.
intptr_t NoProc(PlatformWindow*, uint32_t, uintptr_t, intptr_t) { return 0; }

// Each successful peek removes its message, so the result shows both what was waiting for the
// window and in which order. A second call sees only what the first one left.
std::vector<uint32_t> TakeAll(WindowList& list, PlatformWindow* window) {
    std::vector<uint32_t> taken;
    PlatformMessage m;
    while (TakeQueuedMessage(list, window, &m)) taken.push_back(m.message);
    return taken;
}

TEST(WindowList, APeekTakesItsWindowsAndWindowlessMessagesInOrder) {
    struct Case {
        const char* what;
        PlatformWindow* peekFor;
        std::vector<uint32_t> taken;
        std::vector<uint32_t> left;  // what a peek for any window finds after
    };
    // With 1 for the first window, 2 for none, 3 for the second and 4 for the first, a peek for
    // the first window passes over 3 and takes 1, 2, 4. The windowless 2 goes to whichever window
    // peeks first, so it is never in `left`.
    const Case cases[] = {
        {"the first window", kFirst, {MsgUser + 1, MsgUser + 2, MsgUser + 4}, {MsgUser + 3}},
        {"the second window", kSecond, {MsgUser + 2, MsgUser + 3}, {MsgUser + 1, MsgUser + 4}},
        {"any window", nullptr, {MsgUser + 1, MsgUser + 2, MsgUser + 3, MsgUser + 4}, {}},
    };
    for (const Case& c : cases) {
        // TakeAll empties the list, so each case queues its messages afresh.
        WindowList list;
        QueueMessage(list, kFirst, MsgUser + 1, 0, 0);
        QueueMessage(list, nullptr, MsgUser + 2, 0, 0);
        QueueMessage(list, kSecond, MsgUser + 3, 0, 0);
        QueueMessage(list, kFirst, MsgUser + 4, 0, 0);
        EXPECT_TRUE(HasQueuedMessage(list, c.peekFor)) << c.what;
        EXPECT_EQ(TakeAll(list, c.peekFor), c.taken) << c.what;
        // Must agree with the peek: messages still waiting for the other window don't count.
        EXPECT_FALSE(HasQueuedMessage(list, c.peekFor)) << c.what;
        EXPECT_EQ(TakeAll(list, nullptr), c.left) << c.what;
    }
}

TEST(WindowList, AnUnlistedWindowLeavesItsSlotAndItsMessages) {
    WindowList list;
    list.windows[FreeWindowSlot(list)] = kFirst;
    list.windows[FreeWindowSlot(list)] = kSecond;
    // Queued before the first window is unlisted, so that there is a close message of its own to
    // drop. What remains is the second window's close and then the quit, which belongs to no
    // single window.
    QueueCloseAndQuit(list);
    UnlistWindow(list, kFirst);
    EXPECT_FALSE(IsListedWindow(list, kFirst));
    EXPECT_TRUE(IsListedWindow(list, kSecond));
    EXPECT_FALSE(IsListedWindow(list, nullptr));
    // Slot 0 is open again while the second window stays listed.
    EXPECT_EQ(FreeWindowSlot(list), 0);
    PlatformMessage m;
    ASSERT_TRUE(TakeQueuedMessage(list, nullptr, &m));
    EXPECT_EQ(m.window, kSecond);
    EXPECT_EQ(m.message, uint32_t(MsgClose));
    EXPECT_EQ(TakeAll(list, nullptr), std::vector<uint32_t>{MsgQuit});

    // The same pointer in every slot is enough to fill the table, and -1 is the answer when it is
    // full.
    for (PlatformWindow*& w : list.windows) w = kFirst;
    EXPECT_EQ(FreeWindowSlot(list), -1);
}

TEST(WindowList, ClassSlotsRefuseWhatWindowsWouldRefuse) {
    WindowList list;
    WindowClass* taken = FreeWindowClassSlot(list, "Taken", NoProc);
    ASSERT_NE(taken, nullptr);
    // Asking for a slot does not claim it: the name and procedure are written by the caller, and
    // the lookups and the duplicate check below depend on them.
    std::snprintf(taken->name, sizeof taken->name, "Taken");
    taken->proc = NoProc;
    EXPECT_EQ(FindWindowClass(list, "Taken"), taken);

    // The length counts the terminating zero, so a name of length - 1 characters just fits and one
    // more is refused.
    const std::string longest(kWindowClassNameLength - 1, 'x');
    const std::string tooLong(kWindowClassNameLength, 'x');
    EXPECT_EQ(FreeWindowClassSlot(list, "Taken", NoProc), nullptr);
    EXPECT_EQ(FreeWindowClassSlot(list, nullptr, NoProc), nullptr);
    EXPECT_EQ(FreeWindowClassSlot(list, "NoProcedure", nullptr), nullptr);
    EXPECT_EQ(FreeWindowClassSlot(list, tooLong.c_str(), NoProc), nullptr);
    EXPECT_NE(FreeWindowClassSlot(list, longest.c_str(), NoProc), nullptr);

    ForgetWindowClass(list, "Taken");
    EXPECT_EQ(FindWindowClass(list, "Taken"), nullptr);
    // Once forgotten, the name is accepted again and the same slot is handed out.
    EXPECT_EQ(FreeWindowClassSlot(list, "Taken", NoProc), taken);
}

}  // namespace
