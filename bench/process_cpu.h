// The processor time this process has used, every thread together (the GL
// driver's rasterising threads included), in milliseconds: a busy shared
// machine disturbs it far less than the wall clock.
#pragma once

#include <ctime>

inline double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
