// Time and thread priority on Win32: the performance counter, the
// multimedia tick count, and the calling thread's priority class.
// windows.h comes before the other system headers, which build on it.
#include "platform/platform_win32_local.h"

#include <mmsystem.h>


namespace {

constexpr int kThreadPriority[] = {THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL};

uint64_t Frequency() {
    static uint64_t frequency = [] {
        LARGE_INTEGER f;
        return QueryPerformanceFrequency(&f) && f.QuadPart > 0 ? uint64_t(f.QuadPart) : uint64_t(1000);
    }();
    return frequency;
}

}  // namespace

uint64_t PlatformCounter() {
    LARGE_INTEGER c;
    if (QueryPerformanceCounter(&c)) return uint64_t(c.QuadPart);
    return uint64_t(timeGetTime());
}

uint64_t PlatformCounterFrequency() { return Frequency(); }

uint32_t PlatformTickCount() { return uint32_t(timeGetTime()); }

void PlatformSleep(double seconds) {
    if (!(seconds > 0)) return;
    // Sleep counts in the scheduler's ticks unless asked for milliseconds.
    static bool fineTimer = timeBeginPeriod(1) == TIMERR_NOERROR;
    (void)fineTimer;
    double ms = seconds * 1000.0;
    Sleep(ms > 4.0e9 ? DWORD(4000000000u) : DWORD(ms + 0.5));
}

void PlatformSetThreadPriority(int priority) {
    if (priority < PriorityLowest || priority > PriorityNormal) priority = PriorityNormal;
    SetThreadPriority(GetCurrentThread(), kThreadPriority[priority]);
}
