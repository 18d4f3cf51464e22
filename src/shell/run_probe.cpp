// Run probe: frame limits, per-state frame timing and frame capture.
#include "shell/run_probe.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/frame_clock.h"

namespace {

constexpr int kStateCount = 6;           // Startup .. Splash
constexpr int kMaxSamples = 4096;        // per state; later frames are not timed
// Frame-clock seconds into a state: the clock's steps are clamped, so the
// frame taken then shows the same picture however slowly frames come.
constexpr double kCaptureDelay = 1.0;
// Both axes are capped, so one RGB picture takes at most 4096 x 4096 x 3 bytes, about 50 million.
// A larger viewport is cropped to its lower left part, not scaled.
constexpr int kMaxCaptureSize = 4096;

// The slot at index `frames` is filled in two halves: RunProbeFrameDrawn stores the work, then
// RunProbeFrameEnd stores the period and raises `frames`. Times in the arrays are milliseconds,
// while `seconds` keeps adding up after the arrays are full.
struct StateTiming {
    int frames = 0;
    double seconds = 0;  // from the end of the frame before its first to the end of its last
    float work[kMaxSamples];
    float period[kMaxSamples];
};

// Until `written` is set, `pixels` holds the state's latest frame, so a state that ends early
// still has a picture to save. The buffer comes from malloc and is released by WriteCapture.
struct StateCapture {
    bool seen = false;
    bool written = false;
    double clockInState = 0;  // frame-clock seconds drawn in the state
    int everySaved = 0;       // frames saved at SCUFFLER_CAPTURE_EVERY's steps
    int width = 0, height = 0;
    unsigned char* pixels = nullptr;
};

struct Probe {
    bool enabled = false;
    long frameLimit = 0;
    double secondsLimit = 0;
    const char* captureFolder = nullptr;
    double captureEvery = 0;  // seconds of a state's clock between extra frames; 0: none
    int exitState = -1;  // index of the state that ends the run, or -1
    double fixedStep = 0;  // seconds per frame for the frame clock; 0: real time
    long clockSteps = 0;
    double exitStateClock = 0;
    double start = 0;
    double firstFrameAt = -1;
    double frameBegin = 0;
    // Negative until a first frame has ended, as for firstFrameAt.
    double previousFrameEnd = -1;
    long frames = 0;
    int previousState = -1;
    int drawnState = -1;  // of the frame between drawn and swapped
    StateTiming timing[kStateCount];
    StateCapture capture[kStateCount];
};

// Static storage, because the sample arrays alone take 6 x 2 x 4096 floats, nearly 200 KB.
Probe probeState;
Probe* probe = nullptr;  // points at probeState while the probe runs

double Now() {
    return static_cast<double>(PlatformCounter()) / static_cast<double>(PlatformCounterFrequency());
}

// Shifts the state by one so that the value -1 lands on slot 0; code going back from a slot to its
// state subtracts the one again.
int StateIndex(AppState state) { return static_cast<int>(state) + 1; }

// Rows come bottom first from GL.
void WritePpmFile(const std::string& path, const unsigned char* pixels, int width, int height) {
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    fprintf(file, "P6\n%d %d\n255\n", width, height);
    // Expects rows packed without padding. For a 2 x 2 picture, row 1 at byte 6 goes out first,
    // then row 0, which puts the top row first as PPM wants it.
    for (int row = height - 1; row >= 0; --row) fwrite(pixels + row * width * 3, 1, width * 3, file);
    fclose(file);
}

// With folder "out", the slot of Match and suffix "-2" this gives "out/Match-2.ppm". Needs
// captureFolder to be set.
std::string CapturePath(int index, const std::string& suffix) {
    return std::string(probe->captureFolder) + "/" + AppStateName(static_cast<AppState>(index - 1)) + suffix + ".ppm";
}

// `suffix` tells the state's first frame from the one its name stands for.
void WritePpm(int index, const char* suffix) {
    const StateCapture& c = probe->capture[index];
    WritePpmFile(CapturePath(index, suffix), c.pixels, c.width, c.height);
}

void WriteCapture(int index) {
    StateCapture& c = probe->capture[index];
    // Set before the buffer is looked at, so a state without pixels is finished too and is not
    // tried again.
    c.written = true;
    if (c.pixels == nullptr) return;
    WritePpm(index, "");
    free(c.pixels);
    c.pixels = nullptr;
}

// The frames at every SCUFFLER_CAPTURE_EVERY seconds of the state's clock,
// as <State>-1.ppm, <State>-2.ppm and on.
void CaptureEvery(int index) {
    StateCapture& c = probe->capture[index];
    // At 0.5 the thresholds are 0.5, 1.0, 1.5 and so on; the small tolerance keeps a rounded sum
    // just below one from slipping to the next frame. At most one picture is taken per frame, so
    // steps longer than the interval leave the numbers behind the clock.
    if (probe->captureEvery <= 0 || c.clockInState + 1e-9 < (c.everySaved + 1) * probe->captureEvery) return;
    ++c.everySaved;
    const int width = std::min(viewportWidth, kMaxCaptureSize), height = std::min(viewportHeight, kMaxCaptureSize);
    unsigned char* pixels = static_cast<unsigned char*>(malloc(static_cast<size_t>(width) * height * 3));
    if (pixels == nullptr) return;
    // GL's default alignment of 4 would pad rows: at width 5 a row is 15 bytes but would take 16,
    // overrunning the buffer and slanting the picture.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    WritePpmFile(CapturePath(index, "-" + std::to_string(c.everySaved)), pixels, width, height);
    free(pixels);
}

void CaptureFrame(int index) {
    StateCapture& c = probe->capture[index];
    bool first = !c.seen;
    // The state's first frame stands at clock 0, since its delta led up to the state. The clock is
    // not reset when the state is entered again.
    if (c.seen) c.clockInState += frameDelta;
    c.seen = true;
    // Comes before the check of `written`, so the numbered frames go on after the main picture is
    // saved.
    CaptureEvery(index);
    if (c.written) return;
    int width = std::min(viewportWidth, kMaxCaptureSize), height = std::min(viewportHeight, kMaxCaptureSize);
    // The buffer is reused from frame to frame and replaced when the viewport size changes.
    if (c.pixels == nullptr || c.width != width || c.height != height) {
        free(c.pixels);
        c.pixels = static_cast<unsigned char*>(malloc(static_cast<size_t>(width) * height * 3));
        c.width = width;
        c.height = height;
        if (c.pixels == nullptr) return;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, c.pixels);
    if (first) WritePpm(index, "-first");
    if (c.clockInState >= kCaptureDelay) WriteCapture(index);
}

// The match is exact, including case. An unknown name gives -1, which as exitState means that no
// state ends the run.
int StateIndexNamed(const char* name) {
    for (int i = 0; i < kStateCount; ++i)
        if (std::strcmp(name, AppStateName(static_cast<AppState>(i - 1))) == 0) return i;
    return -1;
}

// Sorts the caller's array in place, so the order of frames is lost. For 4, 1, 3, 2 the result is
// 2.5, the mean of the middle two.
float Median(float* values, int count) {
    if (count == 0) return 0;
    std::sort(values, values + count);
    return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

}  // namespace

const char* AppStateName(AppState state) {
    switch (state) {
    case Startup: return "Startup";
    case Transition: return "Transition";
    case FrontEnd: return "FrontEnd";
    case Match: return "Match";
    case ScreensaverDemo: return "ScreensaverDemo";
    case Splash: return "Splash";
    }
    return "Unknown";
}

uint32_t RunProbeSeed(uint32_t clockSeed) {
    const char* seed = getenv("SCUFFLER_SEED");
    if (seed == nullptr || seed[0] == '\0') return clockSeed;
    char* end = nullptr;
    unsigned long value = strtoul(seed, &end, 10);
    // The whole text must be a decimal number: "12" is taken, "12x" falls back to the clock's
    // seed.
    return end != nullptr && *end == '\0' ? uint32_t(value) : clockSeed;
}

void RunProbeStart() {
    const char* frames = getenv("SCUFFLER_EXIT_AFTER_FRAMES");
    const char* seconds = getenv("SCUFFLER_EXIT_AFTER_SECONDS");
    const char* capture = getenv("SCUFFLER_CAPTURE");
    const char* exitState = getenv("SCUFFLER_EXIT_IN_STATE");
    const char* fixedStep = getenv("SCUFFLER_FIXED_STEP");
    if (frames == nullptr && seconds == nullptr && capture == nullptr && exitState == nullptr && fixedStep == nullptr)
        return;
    probe = &probeState;
    const double step = fixedStep != nullptr ? atof(fixedStep) : 0;
    // A step beyond kMaxFrameDelta is refused, as the frame clock would clamp it; zero, negative
    // or unreadable values also leave real time in use.
    probe->fixedStep = step > 0 && step <= kMaxFrameDelta ? step : 0;
    // Governs the printed report only. Capture or a fixed step alone still runs the probe,
    // silently.
    probe->enabled = frames != nullptr || seconds != nullptr || exitState != nullptr;
    probe->exitState = exitState != nullptr ? StateIndexNamed(exitState) : -1;
    probe->frameLimit = frames != nullptr ? atol(frames) : 0;
    probe->secondsLimit = seconds != nullptr ? atof(seconds) : 0;
    probe->captureFolder = capture != nullptr && capture[0] != '\0' ? capture : nullptr;
    const char* every = getenv("SCUFFLER_CAPTURE_EVERY");
    probe->captureEvery = every != nullptr ? atof(every) : 0;
    probe->start = Now();
}

double RunProbeClock(double now) {
    if (probe == nullptr || probe->fixedStep == 0) return now;
    // Each call moves the clock on, so it must be called once per frame. A step of 0.02 yields 0,
    // 0.02, 0.04; multiplying the count keeps rounding errors from adding up.
    return double(probe->clockSteps++) * probe->fixedStep;
}

void RunProbeFrameBegin() {
    if (probe != nullptr) probe->frameBegin = Now();
}

void RunProbeFrameDrawn() {
    if (probe == nullptr) return;
    glFinish();  // count the GL work in the frame it belongs to
    double now = Now();
    int index = StateIndex(appState);
    if (index < 0 || index >= kStateCount) return;

    StateTiming& t = probe->timing[index];
    if (t.frames < kMaxSamples) t.work[t.frames] = static_cast<float>((now - probe->frameBegin) * 1000.0);
    probe->drawnState = index;

    if (probe->captureFolder != nullptr) {
        int previous = probe->previousState;
        // The state has just changed, and the old state's buffer still holds its last frame.
        if (previous >= 0 && previous != index && !probe->capture[previous].written) WriteCapture(previous);
        CaptureFrame(index);
    }
    // Counts from the second frame in a row, as the first one's delta belongs to the state before.
    if (index == probe->exitState && probe->previousState == index) probe->exitStateClock += frameDelta;
    probe->previousState = index;
}

void RunProbeFrameEnd(GlWindow* window) {
    if (probe == nullptr) return;
    double now = Now();
    if (probe->drawnState >= 0) {
        // The period runs from swap to swap, so it holds the pacing's wait.
        StateTiming& t = probe->timing[probe->drawnState];
        // The first frame has no earlier end to measure from, so its own beginning serves.
        double period = probe->previousFrameEnd < 0 ? now - probe->frameBegin : now - probe->previousFrameEnd;
        if (t.frames < kMaxSamples) t.period[t.frames] = static_cast<float>(period * 1000.0);
        t.seconds += period;
        ++t.frames;
        // Cleared so that a frame end with no drawn frame before it is not timed.
        probe->drawnState = -1;
    }
    probe->previousFrameEnd = now;
    ++probe->frames;
    if (probe->firstFrameAt < 0) {
        probe->firstFrameAt = now;
        if (probe->enabled) {
            printf("scuffler-probe first-frame %.1f ms\n", (now - probe->start) * 1000.0);
            fflush(stdout);
        }
    }
    bool framesDone = probe->frameLimit > 0 && probe->frames >= probe->frameLimit;
    // Measured from the end of the first frame, which leaves start-up time out of the limit.
    bool timeDone = probe->secondsLimit > 0 && now - probe->firstFrameAt >= probe->secondsLimit;
    // By then CaptureFrame has reached the same delay and saved its picture, as drawing comes
    // before this check.
    bool stateDone = probe->exitState >= 0 && probe->exitStateClock >= kCaptureDelay;
    // The condition stays true on later frames; RequestQuit ignores the repeats once a quit is
    // posted.
    if (framesDone || timeDone || stateDone) RequestQuit(window);
}

void RunProbeFinish() {
    if (probe == nullptr) return;
    for (int i = 0; i < kStateCount; ++i) {
        if (probe->captureFolder != nullptr && probe->capture[i].seen && !probe->capture[i].written) WriteCapture(i);
        StateTiming& t = probe->timing[i];
        if (!probe->enabled || t.frames == 0) continue;
        // With 5000 frames the medians cover the first 4096, while the frame count and seconds
        // cover all 5000.
        int samples = std::min(t.frames, kMaxSamples);
        printf("scuffler-probe state %s frames %d work-median %.2f ms period-median %.2f ms seconds %.2f\n",
               AppStateName(static_cast<AppState>(i - 1)), t.frames, Median(t.work, samples),
               Median(t.period, samples), t.seconds);
    }
    fflush(stdout);
    // Later calls to the frame hooks now return at once, and RunProbeClock passes real time
    // through.
    probe = nullptr;
}
