// Frame rates and the swap schedule of every back end.
#include "platform/frame_pacing.h"

#include "platform/platform.h"

namespace {

constexpr int kFallbackRefreshHz = 60;
constexpr int kLowestRefreshHz = 30;
constexpr int kHighestRefreshHz = 240;
constexpr int kPreviewHz = 30;  // a thumbnail in another program's window
// At 60 Hz a period is about 16.7 ms, so a swap of about 4.2 ms or longer counts as having waited.
constexpr double kVsyncShare = 0.25;

}  // namespace

int UsableRefreshRate(int reportedHz) {
    return reportedHz >= kLowestRefreshHz && reportedHz <= kHighestRefreshHz ? reportedHz : kFallbackRefreshHz;
}

int FrameRate(int displayHz, bool preview, int limitHz) {
    // On a 144 Hz display a preview gets 30, and a limit of 20 lowers that to 20.
    int rate = preview && kPreviewHz < displayHz ? kPreviewHz : displayHz;
    return limitHz > 0 && limitHz < rate ? limitHz : rate;
}

// The division drops any remainder; hz must not be 0.
uint64_t FramePeriod(int hz) { return PlatformCounterFrequency() / uint64_t(hz); }

bool SwapWaitedForDisplay(uint64_t before, uint64_t after, uint64_t period) {
    return double(after - before) >= kVsyncShare * double(period);
}

void KeepFrameSchedule(uint64_t* nextFrame, uint64_t now, uint64_t period, bool displayPaced) {
    // With a period of 10 and a slot at 100, a swap returning at 110 restarts at 120, while one at
    // 105 skips the sleep and keeps slot 110.
    if (displayPaced || *nextFrame == 0 || now >= *nextFrame + period) {
        *nextFrame = now + period;
        return;
    }
    if (now < *nextFrame) PlatformSleep(double(*nextFrame - now) / double(PlatformCounterFrequency()));
    *nextFrame += period;
}
