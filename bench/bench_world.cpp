// The world's frame cost at 1024 x 768 on the offscreen driver, as ratios
// to a reference pass (one full-screen quad, textured, lit, fogged and
// depth-tested: the least any 3D frame pays): the title frame, and every
// arena with two skinned fighters at LOW, MEDIUM and HIGH shadow detail,
// with rain where the arena can have it, and a front-end frame (the menu
// ring, the preview fighter with physics and her shadow, the overlay).
// Also the heap allocations of a fight frame and of a front-end frame, and
// the peak resident memory against a bare GL window's.
//
//   bench_world          the figures
//   bench_world --bare   (internal) a bare window's peak resident memory, after
//                        one reference pass
#include <GL/gl.h>
#include <GL/glu.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "assets/part_catalogue.h"
#include "assets/texture.h"
#include "characters/character.h"
#include "characters/pose.h"
#include "core/app_state.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "scene_stage.h"
#include "world/camera.h"
#include "shell/overlay.h"
#include "fight/match.h"
#include "frontend/fonts.h"
#include "frontend/front_end.h"
#include "frontend/menu.h"
#include "shell/app_globals.h"
#include "shell/frame.h"
#include "world/scenery.h"
#include "world/world.h"
#include "process_cpu.h"

extern char** environ;

// Every allocation of the program's own code goes through here.
static std::atomic<long> allocations{0};
void* operator new(size_t size) {
    ++allocations;
    void* p = std::malloc(size ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kWarmFrames = 5;
constexpr int kBatches = 6;
constexpr int kBatchFrames = 8;
constexpr double kFrameStep = 1.0 / 60;

PlatformWindow* window = nullptr;
bool stencil = false;

// The high-water mark of this process image (not carried over from the
// parent across the spawn, as the rusage figure is).
double StatusMb(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256], format[64];
    std::snprintf(format, sizeof format, "%s: %%lf kB", field);
    double kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, format, &kb) == 1) break;
    std::fclose(status);
    return kb / 1024.0;
}

double PeakResidentMb() { return StatusMb("VmHWM"); }
double ResidentMb() { return StatusMb("VmRSS"); }

bool OpenWindow() {
    PlatformRegisterWindowClass("WorldBench", PlatformDefaultWindowProc);
    window = PlatformCreateWindow("WorldBench", "world bench", WindowStyleGame, kWidth, kHeight, 0, nullptr);
    return window != nullptr && PlatformCreateGlContext(window, &stencil);
}

struct FrameCost {
    double wallMs = 1e9;  // best batch
    double cpuMs = 1e9;   // best batch
};

// The best of several short batches: the machine is shared, and the
// fastest batch is the one least disturbed by others.
template <typename Frame>
FrameCost MeasureFrames(Frame frame) {
    for (int i = 0; i < kWarmFrames; ++i) frame();
    glFinish();
    FrameCost best;
    for (int batch = 0; batch < kBatches; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuMs();
        for (int i = 0; i < kBatchFrames; ++i) {
            frame();
            glFinish();
        }
        const double cpu = (ProcessCpuMs() - cpuStart) / kBatchFrames;
        const auto end = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(end - start).count() / kBatchFrames;
        best.wallMs = std::min(best.wallMs, ms);
        best.cpuMs = std::min(best.cpuMs, cpu);
    }
    return best;
}

// The least a 3D frame pays: one full-screen quad, textured, lit, fogged,
// depth-tested.
FrameCost ReferencePass() {
    static uint8_t texels[256 * 256 * 3];
    for (int i = 0; i < 256 * 256 * 3; ++i) texels[i] = static_cast<uint8_t>(i * 7);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    const FrameCost cost = MeasureFrames([] {
        glViewport(0, 0, kWidth, kHeight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, double(kWidth) / kHeight, 0.5, 150.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_FOG);
        const float fog[4] = {0.5f, 0.5f, 1, 1};
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogfv(GL_FOG_COLOR, fog);
        glFogf(GL_FOG_START, 85);
        glFogf(GL_FOG_END, 99);
        glBegin(GL_QUADS);
        glNormal3f(0, 0, 1);
        glTexCoord2f(0, 0), glVertex3f(-10, -10, -5);
        glTexCoord2f(1, 0), glVertex3f(10, -10, -5);
        glTexCoord2f(1, 1), glVertex3f(10, 10, -5);
        glTexCoord2f(0, 1), glVertex3f(-10, 10, -5);
        glEnd();
        glDisable(GL_FOG);
    });
    glDeleteTextures(1, &texture);
    return cost;
}

FrameCost TitleFrame() {
    TextureTable[SlotTitle] = LoadTexture(PlatformProgramModule(), 138);
    appState = Startup;
    return MeasureFrames([] {
        glViewport(0, 0, kWidth, kHeight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        DrawOverlay();
    });
}

struct ArenaFigures {
    FrameCost cost[3];
    bool rain = false;
    long allocations = -1;  // per HIGH frame
    double cameraOpenUs = 0, cameraWorstUs = 0;  // the eye's look past the scenery
};

double MicrosecondsPerCall(const Vec3& eye, const CameraFighter& a, const CameraFighter& b, int calls) {
    const Vec3 target = (a.groundPoint + b.groundPoint) * 0.5 + Vec3(0, 2, 0);
    const auto start = std::chrono::steady_clock::now();
    Vec3 sink;
    for (int i = 0; i < calls; ++i) sink = sink + ClearEyeGoal(eye, target, a, b);
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    if (!(sink.x == sink.x)) std::printf(" ");
    return spent.count() / calls;
}

// What the fight camera pays each frame to keep its eye clear of the
// arena: for an open side view, and at worst for eye goals drawn low all
// round the arena's edge, among the scenery.
void MeasureCameraClearance(ArenaFigures& figures) {
    CameraFighter f[2];
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -1.5f : 1.5f;
        f[i].groundPoint = Vec3(x, 0, 0);
        f[i].neck = Vec3(x, 3.4f, 0);
        f[i].head = Vec3(x, 3.6f, 0);
    }
    figures.cameraOpenUs = MicrosecondsPerCall(Vec3(0, 4, 8), f[0], f[1], 200);
    const float reach = sceneries[currentScenery].boundary.x * 1.3f;
    for (int k = 0; k < 24; ++k) {
        const double a = k * 15 * kDegreesToRadians;
        const Vec3 eye(static_cast<float>(reach * std::sin(a)), 1.5f, static_cast<float>(reach * std::cos(a)));
        figures.cameraWorstUs = std::max(figures.cameraWorstUs, MicrosecondsPerCall(eye, f[0], f[1], 5));
    }
}

void FightFrame(CharacterModel fighters[2], int detail) {
    UpdatePose(fighters[0], kFrameStep);
    UpdatePose(fighters[1], kFrameStep);
    DrawStageFrame(fighters, detail, stencil, kWidth, kHeight, kFrameStep, true);
}

ArenaFigures MeasureArena(int arena) {
    ArenaFigures figures;
    const uint32_t flags = sceneries[arena].flags;
    figures.rain = StageWeatherAllowed(flags, StageDayRain) || StageWeatherAllowed(flags, StageNightRain);
    const int weather = StageWeatherAllowed(flags, StageDayRain)     ? StageDayRain
                        : StageWeatherAllowed(flags, StageNightRain) ? StageNightRain
                        : StageWeatherAllowed(flags, StageDay)       ? StageDay
                                                                     : StageNight;
    CharacterSpec first, second;
    second.skinTone = 2;
    for (int detail = 0; detail < 3; ++detail) {
        CharacterModel fighters[2];
        if (!BuildStageFighters(fighters, first, second, detail) || !EnterStageArena(arena, weather, 99)) {
            FreeStageFighters(fighters);
            continue;
        }
        SettleStage(3.0);  // the rain is falling everywhere
        AimStageCamera(ShotSideView, fighters);
        if (detail == 0) MeasureCameraClearance(figures);
        figures.cost[detail] = MeasureFrames([&] { FightFrame(fighters, detail); });
        if (detail == 2) {
            const long before = allocations.load();
            for (int i = 0; i < 10; ++i) FightFrame(fighters, detail);
            figures.allocations = (allocations.load() - before) / 10;
        }
        FreeStageFighters(fighters);
    }
    return figures;
}

// One frame of the program's own loop at the bench's size: the clock, the
// state's update and the state's drawing with the overlay.
void ProgramFrame(double& now) {
    now += kFrameStep;
    AdvanceFrameClock(now);
    UpdateState();
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, double(kWidth) / kHeight, 0.5, 150.0);
    glMatrixMode(GL_MODELVIEW);
    Draw();
}

struct FrontEndFigures {
    FrameCost cost;
    long allocations = -1;  // per frame
};

// A whole frame of the front end as the program runs it: the menu keys,
// the menu and the preview's pose, the camera, the ring and the overlay.
FrontEndFigures MeasureFrontEnd() {
    FrontEndFigures figures;
    LoadFonts(PlatformProgramModule());
    LoadAlphaTexture(126, SlotSun);
    LoadAlphaTexture(129, SlotShadowBlob);
    viewportWidth = kWidth, viewportHeight = kHeight;
    hasStencil = stencil;
    EnterFrontEnd();
    appState = FrontEnd;
    OpenMenu(PageCustomizeOnePlayer, false);  // the fighter turns with the ring
    double now = 0;
    auto frame = [&] { ProgramFrame(now); };
    figures.cost = MeasureFrames(frame);
    const long before = allocations.load();
    for (int i = 0; i < 10; ++i) frame();
    figures.allocations = (allocations.load() - before) / 10;
    LeaveFrontEnd();
    FreeFonts();
    return figures;
}

// A whole frame of a real match as the screensaver draws it, HIGH shadows
// (MEDIUM without stencil), gore on, in an arena that rains, raining: the
// match step (moves, combat, poses with physics, particles), the camera,
// the world and the fighters. The bout is let run until the fight is on.
struct MatchFigures {
    FrameCost cost;
    long allocations = -1;  // per frame
    int arena = -1;
};

MatchFigures MeasureMatchFrame() {
    MatchFigures figures;
    for (int a = 0; a < sceneryCount && figures.arena < 0; ++a)
        if (sceneries[a].flags & PackRandomRain) figures.arena = a;
    if (figures.arena < 0) return figures;
    settings.gore = true;
    settings.shadowDetail = stencil ? ShadowHigh : ShadowMedium;
    currentScenery = figures.arena;
    InitArena();
    isRaining = true;
    if (!StartMatch(nullptr, true, nullptr, true)) {
        ShutdownArena();
        figures.arena = -1;
        return figures;
    }
    appState = ScreensaverDemo;
    double now = 100;  // on from the front end's clock
    auto frame = [&] { ProgramFrame(now); };
    for (int i = 0; i < 5 * 60; ++i) frame();  // past the countdown, the rain falling everywhere
    figures.cost = MeasureFrames(frame);
    const long before = allocations.load();
    for (int i = 0; i < 10; ++i) frame();
    figures.allocations = (allocations.load() - before) / 10;
    FreeFighters();
    ShutdownArena();
    return figures;
}

double BareWindowResidentMb(const char* self) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>("--bare"), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    double mb = 0;
    if (spawned == 0) {
        char text[64] = {};
        const ssize_t n = read(pipeEnds[0], text, sizeof text - 1);
        if (n > 0) mb = std::atof(text);
        int status = 0;
        waitpid(child, &status, 0);
    }
    close(pipeEnds[0]);
    return mb;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) {
        // A bare window that has drawn the reference pass: the GL driver and
        // its shader compiler are in memory, as in any 3D program.
        if (!OpenWindow()) return 1;
        ReferencePass();
        PlatformSwapBuffers(window);
        std::printf("%.1f\n", PeakResidentMb());
        return 0;
    }
    if (!OpenWindow()) {
        std::fprintf(stderr, "bench_world: no GL window\n");
        return 1;
    }
    const double windowMb = ResidentMb();
    std::snprintf(settings.dataPath, sizeof settings.dataPath, "%s/", SCUFFLER_DATA_DIR);
    if (!LoadPartPacks() || !LoadCharacterResources() || !OpenStage()) {
        std::fprintf(stderr, "bench_world: the data folder %s is not usable\n", settings.dataPath);
        return 1;
    }
    std::printf("world frames at %d x %d, offscreen llvmpipe (LP_NUM_THREADS=%s), stencil %s\n", kWidth, kHeight,
                std::getenv("LP_NUM_THREADS"), stencil ? "yes" : "no");
    const double resourcesMb = ResidentMb();
    // The reference is measured before, between and after the arenas, and
    // the best of those stands for all: load from others only slows.
    FrameCost reference = ReferencePass();
    const FrameCost title = TitleFrame();
    long worstAllocations = 0;
    double arenaMb[16] = {};
    const int arenas = sceneryCount < 16 ? sceneryCount : 16;
    ArenaFigures figures[16];
    for (int a = 0; a < arenas; ++a) {
        figures[a] = MeasureArena(a);
        arenaMb[a] = PeakResidentMb();
        const FrameCost again = ReferencePass();
        reference.wallMs = std::min(reference.wallMs, again.wallMs);
        reference.cpuMs = std::min(reference.cpuMs, again.cpuMs);
    }
    std::printf("  %-36s %18s   %18s\n", "", "wall clock", "processor time");
    auto row = [&](const char* label, const FrameCost& c, const char* note) {
        std::printf("  %-36s %7.2f ms %5.2f x   %7.2f ms %5.2f x%s\n", label, c.wallMs, c.wallMs / reference.wallMs,
                    c.cpuMs, c.cpuMs / reference.cpuMs, note);
    };
    row("reference pass", reference, "");
    row("title frame", title, "");
    for (int a = 0; a < arenas; ++a) {
        const ArenaFigures& f = figures[a];
        for (int detail = 0; detail < 3; ++detail) {
            char label[128];
            std::snprintf(label, sizeof label, "%s %s%s", sceneries[a].name, StageDetailName(detail),
                          f.rain ? " rain" : "");
            row(label, f.cost[detail], detail == 2 ? "   (goal 3 x)" : "");
        }
        std::printf("  %-36s open view %.1f us, worst drawn eye %.1f us\n", "  fight camera clearance", f.cameraOpenUs,
                    f.cameraWorstUs);
        if (f.allocations > worstAllocations) worstAllocations = f.allocations;
    }
    std::printf("  heap allocations per fight frame: %ld (goal 0)\n", worstAllocations);
    // The arenas' figure of memory is taken before the menus and the match
    // below bring in their own GL state.
    const double arenasPeak = PeakResidentMb();
    LeaveStage();
    const FrontEndFigures frontEnd = MeasureFrontEnd();
    const MatchFigures match = MeasureMatchFrame();
    const FrameCost lastReference = ReferencePass();
    reference.wallMs = std::min(reference.wallMs, lastReference.wallMs);
    reference.cpuMs = std::min(reference.cpuMs, lastReference.cpuMs);
    row("front-end frame", frontEnd.cost, "   (goal 2 x)");
    std::printf("  heap allocations per front-end frame: %ld (goal 0)\n", frontEnd.allocations);
    if (match.arena >= 0) {
        char label[128];
        std::snprintf(label, sizeof label, "fight frame %s %s gore rain", sceneries[match.arena].name,
                      stencil ? "high" : "medium");
        row(label, match.cost, "");
        std::printf("  heap allocations per fight frame of a match: %ld (goal 0)\n", match.allocations);
    }
    CloseStage();
    const double bare = BareWindowResidentMb(argv[0]);
    const double peak = arenasPeak;
    const double wholeRunPeak = PeakResidentMb();
    std::printf("  peak resident memory through the arenas: %.1f MB, bare GL window %.1f MB, difference %.1f MB (goal 40 MB)\n",
                peak, bare, peak - bare);
    std::printf("  peak resident memory of the whole run, menus and a match included: %.1f MB\n", wholeRunPeak);
    std::printf("  resident along the way: window %.1f MB, with part packs, characters and sky pictures %.1f MB",
                windowMb, resourcesMb);
    for (int a = 0; a < arenas; ++a) std::printf(", peak after arena %d %.1f MB", a + 1, arenaMb[a]);
    std::printf("\n");
    return 0;
}
