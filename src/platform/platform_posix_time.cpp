// Time and thread priority on Linux: one monotonic clock in nanoseconds, and
// the nice value of the calling thread.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/platform.h"

namespace {

constexpr uint64_t kNanosecondsPerSecond = 1000000000ull;

// Nice values for PriorityLowest, PriorityBelowNormal and PriorityNormal.
constexpr int kNiceForPriority[] = {19, 10, 0};

}  // namespace

uint64_t PlatformCounter() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * kNanosecondsPerSecond + uint64_t(now.tv_nsec);
}

uint64_t PlatformCounterFrequency() { return kNanosecondsPerSecond; }

uint32_t PlatformTickCount() { return uint32_t(PlatformCounter() / 1000000ull); }

void PlatformSleep(double seconds) {
    if (!(seconds > 0.0)) return;
    timespec wait;
    wait.tv_sec = time_t(seconds);
    wait.tv_nsec = long((seconds - double(wait.tv_sec)) * double(kNanosecondsPerSecond));
    if (wait.tv_nsec >= long(kNanosecondsPerSecond)) wait.tv_nsec = long(kNanosecondsPerSecond) - 1;
    // Signals cut the sleep short; carry on with what is left.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

void PlatformSetThreadPriority(int priority) {
    // On Linux the nice value belongs to the thread, so this leaves the
    // audio back end's threads alone. Values outside the enum mean normal.
    int nice = priority >= PriorityLowest && priority <= PriorityNormal ? kNiceForPriority[priority] : 0;
    pid_t thread = pid_t(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, id_t(thread), nice);
}
