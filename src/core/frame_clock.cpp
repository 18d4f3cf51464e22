// The frame clock: real time from the high-resolution counter (or the
// millisecond tick when there is none), the clamped frame delta, and the
// game time scale that eases toward its target so that slow motion starts
// and ends smoothly.
#include "core/frame_clock.h"

#include <cstdint>

#include "platform/platform.h"

double frameDelta = 0.0;
double gameTimeScale = 0.0;  // ramps up to full speed over the first 0.4 s
double timeScaleTarget = 1.0;
double scaledDelta = 0.0;
double gameClock = 0.0;

namespace {

struct FrameTimer {
    bool usePerformanceCounter = false;
    double resolution = 0.001;  // seconds per tick
    uint64_t performanceStart = 0;
    uint32_t multimediaStart = 0;
};

FrameTimer timer;
double previousNow = 0.0;

}  // namespace

void StartTimer() {
    uint64_t frequency = PlatformCounterFrequency();
    timer.usePerformanceCounter = frequency != 0;
    if (timer.usePerformanceCounter) {
        timer.resolution = 1.0 / static_cast<double>(frequency);
        timer.performanceStart = PlatformCounter();
    } else {
        timer.resolution = 0.001;
        timer.multimediaStart = PlatformTickCount();
    }
    previousNow = 0.0;
}

double ReadTimer() {
    if (timer.usePerformanceCounter) {
        return static_cast<double>(PlatformCounter() - timer.performanceStart) * timer.resolution;
    }
    uint32_t elapsed = PlatformTickCount() - timer.multimediaStart;  // wraps correctly in 32 bits
    return static_cast<double>(elapsed) * timer.resolution;
}

void AdvanceFrameClock(double now) {
    // A stall (window drag, disk access) never moves the world by more than
    // a tenth of a second; a clock that ran backwards moves it not at all.
    frameDelta = now - previousNow;
    previousNow = now;
    if (frameDelta > kMaxFrameDelta) frameDelta = kMaxFrameDelta;
    if (frameDelta < 0.0) frameDelta = 0.0;

    double step = kTimeScaleRate * frameDelta;
    if (gameTimeScale < timeScaleTarget) {
        gameTimeScale += step;
        if (gameTimeScale > timeScaleTarget) gameTimeScale = timeScaleTarget;
    } else if (gameTimeScale > timeScaleTarget) {
        gameTimeScale -= step;
        if (gameTimeScale < timeScaleTarget) gameTimeScale = timeScaleTarget;
    }

    scaledDelta = gameTimeScale * frameDelta;
    gameClock += scaledDelta;
}
