// Frame pacing, the same on every back end: the rate a window's frames
// follow and the schedule its swaps keep. Where the display waits in the
// swap, the swap sets the schedule and nothing sleeps; elsewhere (no
// vertical sync, a rate below the display's) each swap is followed by a
// sleep to the next slot of the schedule, which keeps frame times steady
// instead of letting sleep overshoot add up.
#pragma once

#include <cstdint>

// The display's reported rate where it is plausible; 60 where it is not
// (0 on Xvfb and offscreen, a driver's guess).
int UsableRefreshRate(int reportedHz);

// The rate a window's frames follow: the display's, a thumbnail's in a
// preview, and no more than the limit asked for (0: none).
int FrameRate(int displayHz, bool preview, int limitHz);

// One frame's length in PlatformCounter ticks.
uint64_t FramePeriod(int hz);

// A swap that took this share of a period waited for the display.
bool SwapWaitedForDisplay(uint64_t before, uint64_t after, uint64_t period);

// After a swap that returned at `now`: sleeps to the next slot of the
// schedule unless the display paced the swap. A frame later than a whole
// period starts the schedule afresh; *nextFrame 0 starts it.
void KeepFrameSchedule(uint64_t* nextFrame, uint64_t now, uint64_t period, bool displayPaced);
