// CPU load of the screensaver and the game beside a stock screensaver hack.
//
// A private Xvfb at 1024 x 768 runs `scuffler /s`, `scuffler /R` and
// xscreensaver's `gears -root` in turn. After a settling time each is watched
// for ten seconds: the process's CPU time (all its threads, from /proc) per
// second of wall time, and its frame rate, counted from outside as the
// updates the X server reports on the screen (XDamage), so every program is
// measured the same way.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int stdoutFd = -1) {
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e != nullptr; ++e) {
        bool replaced = false;
        for (const std::string& extra : extraEnv)
            replaced |= strncmp(*e, extra.c_str(), extra.find('=') + 1) == 0;
        if (!replaced) env.push_back(*e);
    }
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    int quiet = open("/dev/null", O_WRONLY);
    if (stdoutFd < 0) posix_spawn_file_actions_adddup2(&actions, quiet, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, quiet, STDERR_FILENO);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(quiet);
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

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

struct Server {
    pid_t pid = 0;
    std::string display;
};

Server StartXvfb() {
    Server server;
    int fds[2];
    if (pipe(fds) != 0) return server;
    server.pid = Spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                        "-nolisten", "tcp"},
                       {});
    close(fds[1]);
    char number[16] = {};
    struct pollfd p = {fds[0], POLLIN, 0};
    if (server.pid > 0 && poll(&p, 1, 10000) == 1 && read(fds[0], number, sizeof number - 1) > 0)
        server.display = ":" + std::string(number, strcspn(number, "\n"));
    close(fds[0]);
    return server;
}

struct Figures {
    bool ok = false;
    double cpuPerSecond = 0;
    double framesPerSecond = 0;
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
    XDamageDestroy(display, damage);
    XSync(display, False);
    if (cpuStart < 0 || cpuEnd < 0) return figures;  // it ended early
    figures.ok = true;
    figures.cpuPerSecond = (cpuEnd - cpuStart) / wall;
    figures.framesPerSecond = double(frames) / wall;
    return figures;
}

void BM_CpuLoad(benchmark::State& state, const char* label, std::vector<std::string> command) {
    if (access(command[0].c_str(), X_OK) != 0) {
        state.SkipWithError((command[0] + " is missing (tools/install-deps.sh installs it)").c_str());
        return;
    }
    Server server = StartXvfb();
    Display* display = server.display.empty() ? nullptr : XOpenDisplay(server.display.c_str());
    if (display == nullptr) {
        Stop(server.pid);
        state.SkipWithError("no Xvfb");
        return;
    }
    const fs::path work = fs::temp_directory_path() / ("scuffler-bench-cpu-" + std::to_string(getpid()));
    fs::create_directories(work);
    Figures figures;
    for (auto _ : state) {
        pid_t pid = Spawn(command, {"DISPLAY=" + server.display, "SDL_VIDEODRIVER=x11", "XDG_CONFIG_HOME=" + work.string(),
                                    "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"});
        usleep(useconds_t(kSettleSeconds * 1e6));
        figures = Watch(display, pid);
        Stop(pid);
        state.SetIterationTime(kWatchSeconds);
    }
    XCloseDisplay(display);
    Stop(server.pid);
    fs::remove_all(work);
    if (!figures.ok) {
        state.SkipWithError("the program ended before it was watched");
        return;
    }
    state.counters["cpu_per_s"] = figures.cpuPerSecond;
    state.counters["fps"] = figures.framesPerSecond;
    printf("%-14s %5.1f %% of one core, %5.1f frames a second\n", label, 100 * figures.cpuPerSecond,
           figures.framesPerSecond);
}

}  // namespace

BENCHMARK_CAPTURE(BM_CpuLoad, scuffler_screensaver, "scuffler /s", std::vector<std::string>{SCUFFLER_BUILD_DIR "/scuffler", "/s"})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_CpuLoad, scuffler_game, "scuffler /R", std::vector<std::string>{SCUFFLER_BUILD_DIR "/scuffler", "/R"})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_CpuLoad, gears, "gears -root", std::vector<std::string>{kGears, "-root"})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
