// CPU load of the screensaver and the game beside a stock screensaver hack.
//
// A private Xvfb at 1024 x 768 runs `scuffler /s`, `scuffler /R` and
// xscreensaver's `gears -root` in turn, in alternating rounds, so that the
// load of a shared machine falls on all of them alike. After a settling time
// each is watched for ten seconds: the process's CPU time (all its threads,
// from /proc) per second of wall time, its frame rate, counted from outside
// as the updates the X server reports on the screen (XDamage), so every
// program is measured the same way, and its resident memory at the end.
// The figures are given as ratios to gears' in the same run. A last round
// runs `/s` and `/R` on a 640 x 480 server, where frames are cheap, to show
// that they are paced: never above the display's rate (Xvfb reports none:
// 60 Hz), the screensaver at 30 Hz on a software renderer.
//
//
// The resident-memory benchmark runs `scuffler /s` and `gears -root` at the
// same time, each on a server of its own, and samples their resident memory
// every few seconds. The screensaver's grows at each arena, sky and weather
// it has not shown before and then stays: the long run (ten minutes) shows
// where it settles; the default one the first arenas.
//
//   SCUFFLER_BENCH_ROUNDS=N      rounds (default 3)
//   SCUFFLER_BENCH_BASELINE=P    also run the program at path P, e.g. a copy
//                                of an earlier build, in the same rounds
//                                (and beside the others in the memory run)
//   SCUFFLER_BENCH_MEMORY_SECONDS=S  length of the memory run (default 120;
//                                600 for the figure the goal is about)
#include <benchmark/benchmark.h>

#include "private_x_server.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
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

constexpr double kSettleSeconds = 5.0;   // start-up and the splash
constexpr double kWatchSeconds = 10.0;
constexpr const char* kGears = "/usr/libexec/xscreensaver/gears";
// Updates closer together than this are parts of one frame. A frame the
// server takes in several pieces further apart than this counts more than
// once, so heavy frames on a busy machine read somewhat high; the run
// probe's own frame count (SCUFFLER_EXIT_AFTER_SECONDS) is exact.
constexpr double kSameFrameSeconds = 0.008;

constexpr int kDefaultRounds = 3;
constexpr double kDisplayHz = 60;

// User and system CPU seconds of a running process, all threads.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t end = text.rfind(')');  // the command name may hold blanks
    if (end == std::string::npos) return -1;
    unsigned long long user = 0, system = 0;
    if (sscanf(text.c_str() + end + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2)
        return -1;
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

struct Figures {
    bool ok = false;
    double cpuPerSecond = 0;
    double framesPerSecond = 0;
    double residentMb = 0;
};


// Counts screen updates: each report is answered by clearing the damage,
// so the next frame's drawing reports again.
Figures Watch(Display* display, pid_t pid) {
    Figures figures;
    int eventBase = 0, errorBase = 0;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase)) return figures;
    Damage damage = XDamageCreate(display, DefaultRootWindow(display), XDamageReportNonEmpty);
    XSync(display, False);
    double cpuStart = CpuSeconds(pid), start = Now();
    long frames = 0;
    double lastFrame = 0;
    while (Now() - start < kWatchSeconds) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != eventBase + XDamageNotify) continue;
            XDamageSubtract(display, damage, None, None);
            if (Now() - lastFrame < kSameFrameSeconds) continue;
            lastFrame = Now();
            ++frames;
        }
        struct pollfd p = {ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, 20);
    }
    double cpuEnd = CpuSeconds(pid), wall = Now() - start;
    figures.residentMb = ResidentMb(pid);
    XDamageDestroy(display, damage);
    XSync(display, False);
    if (cpuStart < 0 || cpuEnd < 0) return figures;  // it ended early
    figures.ok = true;
    figures.cpuPerSecond = (cpuEnd - cpuStart) / wall;
    figures.framesPerSecond = double(frames) / wall;
    return figures;
}

struct Program {
    std::string label;
    std::vector<std::string> command;
    std::vector<Figures> rounds;
};

Figures RunOnce(const Server& server, Display* display, const Program& program, const fs::path& work) {
    pid_t pid = Spawn(program.command, {"DISPLAY=" + server.display, "SDL_VIDEODRIVER=x11",
                                        "XDG_CONFIG_HOME=" + work.string(), "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"});
    usleep(useconds_t(kSettleSeconds * 1e6));
    Figures figures = Watch(display, pid);
    Stop(pid);
    return figures;
}

// The smallest and the median of a figure over the rounds that ran.
template <typename Field>
void MinMedian(const std::vector<Figures>& rounds, Field field, double* least, double* median) {
    std::vector<double> values;
    for (const Figures& f : rounds)
        if (f.ok) values.push_back(field(f));
    *least = *median = 0;
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    *least = values.front();
    *median = values.size() % 2 ? values[values.size() / 2]
                                : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
}

int Rounds() {
    const char* text = getenv("SCUFFLER_BENCH_ROUNDS");
    const int n = text != nullptr ? atoi(text) : kDefaultRounds;
    return n > 0 ? n : kDefaultRounds;
}

void BM_CpuLoad(benchmark::State& state) {
    const std::string scuffler = SCUFFLER_BUILD_DIR "/scuffler";
    std::vector<Program> programs = {{"scuffler /s", {scuffler, "/s"}, {}},
                                     {"scuffler /R", {scuffler, "/R"}, {}},
                                     {"gears -root", {kGears, "-root"}, {}}};
    if (const char* baseline = getenv("SCUFFLER_BENCH_BASELINE")) {
        programs.push_back({"baseline /s", {baseline, "/s"}, {}});
        programs.push_back({"baseline /R", {baseline, "/R"}, {}});
    }
    for (const Program& program : programs) {
        if (access(program.command[0].c_str(), X_OK) != 0) {
            state.SkipWithError((program.command[0] + " is missing (tools/install-deps.sh installs it)").c_str());
            return;
        }
    }
    Server server = StartXvfb("1024x768x24");
    Display* display = server.display.empty() ? nullptr : XOpenDisplay(server.display.c_str());
    if (display == nullptr) {
        Stop(server.pid);
        state.SkipWithError("no Xvfb");
        return;
    }
    const fs::path work = fs::temp_directory_path() / ("scuffler-bench-cpu-" + std::to_string(getpid()));
    fs::create_directories(work);
    const int rounds = Rounds();
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round)
            for (Program& program : programs) program.rounds.push_back(RunOnce(server, display, program, work));
        state.SetIterationTime(kWatchSeconds * rounds * programs.size());
    }
    XCloseDisplay(display);
    Stop(server.pid);

    // Pacing where frames are cheap: a small screen.
    std::vector<Program> paced = {{"scuffler /s 640 x 480", {scuffler, "/s"}, {}},
                                  {"scuffler /R 640 x 480", {scuffler, "/R"}, {}}};
    Server small = StartXvfb("640x480x24");
    Display* smallDisplay = small.display.empty() ? nullptr : XOpenDisplay(small.display.c_str());
    if (smallDisplay != nullptr) {
        for (Program& program : paced) program.rounds.push_back(RunOnce(small, smallDisplay, program, work));
        XCloseDisplay(smallDisplay);
    }
    Stop(small.pid);
    fs::remove_all(work);

    double gearsCpu = 0, gearsCpuMedian = 0, gearsMb = 0, gearsMbMedian = 0;
    MinMedian(programs[2].rounds, [](const Figures& f) { return f.cpuPerSecond; }, &gearsCpu, &gearsCpuMedian);
    MinMedian(programs[2].rounds, [](const Figures& f) { return f.residentMb; }, &gearsMb, &gearsMbMedian);
    printf("%d rounds of %.0f s each; %% of one core min/median, frames a second median, resident MiB median\n",
           rounds, kWatchSeconds);
    for (const Program& program : programs) {
        double cpu, cpuMedian, fps, fpsMedian, mb, mbMedian;
        MinMedian(program.rounds, [](const Figures& f) { return f.cpuPerSecond; }, &cpu, &cpuMedian);
        MinMedian(program.rounds, [](const Figures& f) { return f.framesPerSecond; }, &fps, &fpsMedian);
        MinMedian(program.rounds, [](const Figures& f) { return f.residentMb; }, &mb, &mbMedian);
        if (cpuMedian == 0) {
            printf("%-22s ended before it was watched\n", program.label.c_str());
            continue;
        }
        printf("%-22s %5.1f/%5.1f %% %5.1f fps %6.1f MiB", program.label.c_str(), 100 * cpu, 100 * cpuMedian, fpsMedian,
               mbMedian);
        if (gearsCpuMedian > 0 && &program != &programs[2])
            printf("   %4.2f x gears' CPU (median), %+5.1f MiB", cpuMedian / gearsCpuMedian, mbMedian - gearsMbMedian);
        printf("\n");
        state.counters[program.label + " cpu_per_s"] = cpuMedian;
    }
    printf("goals: /s at most 2 x gears' CPU, /R at most 1.5 x\n");
    for (const Program& program : paced) {
        if (program.rounds.empty() || !program.rounds[0].ok) continue;
        const Figures& f = program.rounds[0];
        printf("%-22s %5.1f fps, %5.1f %% of one core: %s\n", program.label.c_str(), f.framesPerSecond,
               100 * f.cpuPerSecond, f.framesPerSecond <= kDisplayHz * 1.05 ? "no faster than the display's 60 Hz" : "FASTER THAN 60 Hz");
    }
}

// ---------------------------------------------------------------------------
// Resident memory over a long run
// ---------------------------------------------------------------------------

constexpr double kMemorySampleSeconds = 5.0;
constexpr int kDefaultMemorySeconds = 120;
constexpr double kMemoryGoalMb = 40.0;  // over gears' in the same run

int MemorySeconds() {
    const char* text = getenv("SCUFFLER_BENCH_MEMORY_SECONDS");
    const int n = text != nullptr ? atoi(text) : kDefaultMemorySeconds;
    return n >= 30 ? n : kDefaultMemorySeconds;
}

struct MemoryWatch {
    std::string label;
    std::vector<std::string> command;
    Server server;
    pid_t pid = 0;
    std::vector<double> residentMb;  // one sample every kMemorySampleSeconds
    double anonMb = 0, fileMb = 0, sharedMb = 0;  // the parts of the last sample
    bool ended = false;
};

// The largest sample of the last minute: where the run has settled, read
// past the dip of a frame that happened to fall between two arenas.
double SettledMb(const std::vector<double>& samples) {
    const size_t lastMinute = size_t(60 / kMemorySampleSeconds);
    double largest = 0;
    for (size_t i = samples.size() > lastMinute ? samples.size() - lastMinute : 0; i < samples.size(); ++i)
        largest = std::max(largest, samples[i]);
    return largest;
}

double SampleAt(const std::vector<double>& samples, double seconds) {
    size_t i = size_t(seconds / kMemorySampleSeconds);
    return i >= 1 && i <= samples.size() ? samples[i - 1] : 0;
}

void BM_ResidentMemory(benchmark::State& state) {
    const std::string scuffler = SCUFFLER_BUILD_DIR "/scuffler";
    std::vector<MemoryWatch> watches(2);
    watches[0].label = "scuffler /s";
    watches[0].command = {scuffler, "/s"};
    watches[1].label = "gears -root";
    watches[1].command = {kGears, "-root"};
    if (const char* baseline = getenv("SCUFFLER_BENCH_BASELINE")) {
        watches.emplace_back();
        watches.back().label = "baseline /s";
        watches.back().command = {baseline, "/s"};
    }
    for (const MemoryWatch& w : watches) {
        if (access(w.command[0].c_str(), X_OK) != 0) {
            state.SkipWithError((w.command[0] + " is missing (tools/install-deps.sh installs it)").c_str());
            return;
        }
    }
    const fs::path work = fs::temp_directory_path() / ("scuffler-bench-memory-" + std::to_string(getpid()));
    const int seconds = MemorySeconds();
    for (auto _ : state) {
        for (size_t i = 0; i < watches.size(); ++i) {
            MemoryWatch& w = watches[i];
            w.server = StartXvfb("1024x768x24");
            if (w.server.display.empty()) continue;
            // Each its own settings folder: a run never sees another's.
            const fs::path settings = work / std::to_string(i);
            fs::create_directories(settings);
            w.pid = Spawn(w.command, {"DISPLAY=" + w.server.display, "SDL_VIDEODRIVER=x11",
                                      "XDG_CONFIG_HOME=" + settings.string(), "SDL_AUDIODRIVER=dummy",
                                      "ALSOFT_DRIVERS=null"});
        }
        const double start = Now();
        for (int sample = 1; sample * kMemorySampleSeconds <= seconds; ++sample) {
            const double due = start + sample * kMemorySampleSeconds;
            while (Now() < due) usleep(useconds_t(std::min(0.5, due - Now()) * 1e6));
            for (MemoryWatch& w : watches) {
                if (w.pid <= 0 || w.ended) continue;
                if (waitpid(w.pid, nullptr, WNOHANG) == w.pid) {
                    w.ended = true;
                    continue;
                }
                w.residentMb.push_back(ResidentMb(w.pid));
                w.anonMb = StatusMb(w.pid, "RssAnon:");
                w.fileMb = StatusMb(w.pid, "RssFile:");
                w.sharedMb = StatusMb(w.pid, "RssShmem:");
            }
        }
        for (MemoryWatch& w : watches) {
            if (!w.ended) Stop(w.pid);
            Stop(w.server.pid);
        }
        state.SetIterationTime(seconds);
    }
    fs::remove_all(work);

    printf("resident memory over %d s, side by side, MiB (SCUFFLER_BENCH_MEMORY_SECONDS=600 for the long run)\n",
           seconds);
    printf("%-14s %8s %8s %8s   %s\n", "", "at 60 s", "settled", "largest", "at the end: anonymous, file, shared");
    const double gearsMb = SettledMb(watches[1].residentMb);
    for (const MemoryWatch& w : watches) {
        if (w.residentMb.empty() || w.ended) {
            printf("%-14s ended before the run was over\n", w.label.c_str());
            continue;
        }
        const double settled = SettledMb(w.residentMb);
        printf("%-14s %8.1f %8.1f %8.1f   %.1f, %.1f, %.1f", w.label.c_str(), SampleAt(w.residentMb, 60), settled,
               *std::max_element(w.residentMb.begin(), w.residentMb.end()), w.anonMb, w.fileMb, w.sharedMb);
        if (&w != &watches[1] && gearsMb > 0) printf("   %+6.1f MiB over gears", settled - gearsMb);
        printf("\n");
        state.counters[w.label + " settled_MiB"] = settled;
    }
    printf("goal: /s settled at most gears + %.0f MiB\n", kMemoryGoalMb);
}

}  // namespace

BENCHMARK(BM_CpuLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ResidentMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
