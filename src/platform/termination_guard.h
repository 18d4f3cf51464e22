// While a modal dialog or message box runs its own event loop, nothing reads
// the video library's queue, so the handlers it installed for SIGINT and
// SIGTERM (which turn them into quit events) would swallow a request to end
// the program. For the guard's lifetime the default action holds instead:
// the program ends at once, and nothing is being written while a box is up.
#pragma once

#include <csignal>

struct TerminationGuard {
    struct sigaction savedInterrupt, savedTerminate;
    TerminationGuard() {
        struct sigaction byDefault = {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        sigaction(SIGINT, nullptr, &savedInterrupt);
        sigaction(SIGTERM, nullptr, &savedTerminate);
        // An inherited "ignore" is the caller's choice and stays.
        if (savedInterrupt.sa_handler != SIG_IGN) sigaction(SIGINT, &byDefault, nullptr);
        if (savedTerminate.sa_handler != SIG_IGN) sigaction(SIGTERM, &byDefault, nullptr);
    }
    ~TerminationGuard() {
        sigaction(SIGINT, &savedInterrupt, nullptr);
        sigaction(SIGTERM, &savedTerminate, nullptr);
    }
    TerminationGuard(const TerminationGuard&) = delete;
    TerminationGuard& operator=(const TerminationGuard&) = delete;
};
