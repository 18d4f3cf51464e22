// Start-up of the real program: `scuffler /R` windowed at 1024 x 768 on the
// offscreen driver. Measures the time from starting the process to its first
// drawn frame, the median frame times of the title (Startup) and splash
// states as the program's run probe reports them, and the peak resident
// memory of the process.
//
// The screensaver's start-up is measured on a private Xvfb, the way a
// screensaver host starts it (no window manager), beside a bare SDL program
// that shows one GL frame on the whole screen, in alternating runs: the
// time from starting the process to its first frame, and the ratio.
//   SCUFFLER_BENCH_BASELINE=P    also start the program at path P
#include <benchmark/benchmark.h>

#include "private_x_server.h"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct RunFigures {
    bool ok = false;
    double firstFrameMs = 0;  // seen from outside: spawn to the probe's first-frame line
    double startupWorkMs = 0, startupPeriodMs = 0;
    double splashWorkMs = 0, splashPeriodMs = 0;
    double peakResidentMb = 0;
};

void ParseStateLine(const char* line, RunFigures* figures) {
    char state[32];
    int frames = 0;
    double work = 0, period = 0;
    if (sscanf(line, "scuffler-probe state %31s frames %d work-median %lf ms period-median %lf ms", state, &frames,
               &work, &period) != 4) {
        return;
    }
    if (strcmp(state, "Startup") == 0) figures->startupWorkMs = work, figures->startupPeriodMs = period;
    if (strcmp(state, "Splash") == 0) figures->splashWorkMs = work, figures->splashPeriodMs = period;
}

RunFigures RunProgram() {
    RunFigures figures;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return figures;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);

    const std::string program = SCUFFLER_BUILD_DIR "/scuffler";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("/R"), nullptr};
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return figures;
    }

    FILE* output = fdopen(pipeEnds[0], "r");
    char line[512];
    while (output != nullptr && fgets(line, sizeof line, output) != nullptr) {
        if (strncmp(line, "scuffler-probe first-frame", 26) == 0) {
            figures.firstFrameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        ParseStateLine(line, &figures);
    }
    if (output != nullptr) fclose(output);

    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        figures.ok = figures.firstFrameMs > 0;
        figures.peakResidentMb = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
    }
    return figures;
}

void BM_StartupToSplash(benchmark::State& state) {
    const fs::path work = fs::temp_directory_path() / ("scuffler-bench-" + std::to_string(getpid()));
    fs::create_directories(work / "Quernwick");
    std::ofstream(work / "Quernwick" / "Scuffler3D.reg") << "\"Fullscreen\"=dword:00000000\n";
    setenv("XDG_CONFIG_HOME", work.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SCUFFLER_EXIT_AFTER_SECONDS", "2.5", 1);  // long enough for a second of splash

    RunFigures total;
    int runs = 0;
    for (auto _ : state) {
        RunFigures run = RunProgram();
        if (!run.ok) {
            state.SkipWithError("scuffler /R did not run to the end");
            break;
        }
        state.SetIterationTime(run.firstFrameMs / 1000.0);
        total.firstFrameMs += run.firstFrameMs;
        total.startupWorkMs += run.startupWorkMs;
        total.startupPeriodMs += run.startupPeriodMs;
        total.splashWorkMs += run.splashWorkMs;
        total.splashPeriodMs += run.splashPeriodMs;
        total.peakResidentMb = std::max(total.peakResidentMb, run.peakResidentMb);
        ++runs;
    }
    unsetenv("SCUFFLER_EXIT_AFTER_SECONDS");
    fs::remove_all(work);
    if (runs == 0) return;

    state.counters["first_frame_ms"] = total.firstFrameMs / runs;
    state.counters["startup_frame_ms"] = total.startupWorkMs / runs;
    state.counters["splash_frame_ms"] = total.splashWorkMs / runs;
    state.counters["peak_rss_MB"] = total.peakResidentMb;
    printf("scuffler /R at 1024 x 768, mean of %d runs:\n", runs);
    printf("  start to first drawn frame   %8.1f ms\n", total.firstFrameMs / runs);
    printf("  title (Startup) frame median %8.2f ms work, %6.2f ms between frames\n", total.startupWorkMs / runs,
           total.startupPeriodMs / runs);
    printf("  splash frame median          %8.2f ms work, %6.2f ms between frames\n", total.splashWorkMs / runs,
           total.splashPeriodMs / runs);
    printf("  peak resident memory         %8.1f MB\n", total.peakResidentMb);
}

// ---------------------------------------------------------------------------
// The screensaver under X beside a bare SDL window
// ---------------------------------------------------------------------------

constexpr int kStartRuns = 5;
constexpr double kStartTimeoutSeconds = 20;

// Milliseconds from starting the program to the line that begins with
// `marker` on its standard output; 0 when it never came.
double MillisecondsToLine(const std::vector<std::string>& command, const std::vector<std::string>& env,
                          const char* marker) {
    int ends[2];
    if (pipe(ends) != 0) return 0;
    const double start = Now();
    pid_t pid = Spawn(command, env, ends[1]);
    close(ends[1]);
    double ms = 0;
    FILE* output = pid > 0 ? fdopen(ends[0], "r") : nullptr;
    char line[512];
    while (output != nullptr && ms == 0 && fgets(line, sizeof line, output) != nullptr)
        if (strncmp(line, marker, strlen(marker)) == 0) ms = (Now() - start) * 1000.0;
    // The program ends by itself soon after its first frame.
    while (pid > 0 && Now() - start < kStartTimeoutSeconds && waitpid(pid, nullptr, WNOHANG) != pid) usleep(20000);
    if (pid > 0 && kill(pid, 0) == 0) Stop(pid);
    if (output != nullptr) fclose(output);
    else close(ends[0]);
    return ms;
}

double Median(std::vector<double> values) {
    values.erase(std::remove(values.begin(), values.end(), 0.0), values.end());
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_ScreensaverStartupOnX(benchmark::State& state) {
    struct Starter {
        const char* label;
        std::vector<std::string> command;
        const char* marker;
        std::vector<double> ms;
    };
    std::vector<Starter> starters = {
        {"bare SDL window", {SCUFFLER_BUILD_DIR "/bench/bare_sdl_window"}, "first-frame", {}},
        {"scuffler /s", {SCUFFLER_BUILD_DIR "/scuffler", "/s"}, "scuffler-probe first-frame", {}}};
    if (const char* baseline = getenv("SCUFFLER_BENCH_BASELINE"))
        starters.push_back({"baseline /s", {baseline, "/s"}, "scuffler-probe first-frame", {}});
    Server server = StartXvfb("1024x768x24");
    if (server.display.empty()) {
        Stop(server.pid);
        state.SkipWithError("no Xvfb");
        return;
    }
    const fs::path work = fs::temp_directory_path() / ("scuffler-bench-start-" + std::to_string(getpid()));
    fs::create_directories(work);
    const std::vector<std::string> env = {"DISPLAY=" + server.display, "SDL_VIDEODRIVER=x11",
                                          "XDG_CONFIG_HOME=" + work.string(), "SDL_AUDIODRIVER=dummy",
                                          "ALSOFT_DRIVERS=null", "SCUFFLER_EXIT_AFTER_SECONDS=0.5"};
    for (auto _ : state) {
        for (int run = 0; run < kStartRuns; ++run)
            for (Starter& starter : starters)
                starter.ms.push_back(MillisecondsToLine(starter.command, env, starter.marker));
        state.SetIterationTime(1);
    }
    Stop(server.pid);
    fs::remove_all(work);

    const double bare = Median(starters[0].ms);
    printf("start to first frame on Xvfb 1024 x 768 with no window manager, median of %d runs:\n", kStartRuns);
    for (const Starter& starter : starters) {
        const double ms = Median(starter.ms);
        printf("  %-16s %7.1f ms", starter.label, ms);
        if (&starter != &starters[0] && bare > 0 && ms > 0) printf("   %.2f x the bare window's", ms / bare);
        printf("\n");
        state.counters[std::string(starter.label) + " first_frame_ms"] = ms;
    }
}

}  // namespace

BENCHMARK(BM_StartupToSplash)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ScreensaverStartupOnX)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
