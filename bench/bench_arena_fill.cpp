// What the arena itself costs a screensaver frame, shot by shot: a staged
// fight at MEDIUM shadows (the screensaver's default) at 1024 x 768,
// rasterised on the drawing thread as the screensaver does, from every
// camera shot of every arena; then, for each still group of the arena, what
// the same frames cost without it (its display list emptied), so the groups
// worth culling show themselves. Processor time of the whole process, the
// best of a few batches: a busy machine only slows.
//
//   bench_arena_fill            the figures
//   bench_arena_fill ARENA      one arena (file name or its start)
#include <GL/gl.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/part_catalogue.h"
#include "characters/character.h"
#include "characters/pose.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "scene_stage.h"
#include "world/camera.h"
#include "world/scenery.h"
#include "world/world.h"
#include "process_cpu.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kBatches = 2;
constexpr int kRounds = 2;
constexpr int kBatchFrames = 4;
constexpr double kFrameStep = 1.0 / 30;
constexpr double kWorthReportingMs = 0.3;
const int kShots[] = {kShotCameraStart, ShotSideView, ShotOrbit, ShotTumble, ShotFixedPost, ShotOverShoulder};
constexpr int kShotCount = sizeof kShots / sizeof kShots[0];

PlatformWindow* window = nullptr;
bool stencil = false;

double FrameMs(CharacterModel fighters[2]) {
    auto frame = [&] {
        DrawStageFrame(fighters, ShadowMedium, stencil, kWidth, kHeight, kFrameStep, false);
        glFinish();
    };
    frame();
    double best = 1e9;
    for (int batch = 0; batch < kBatches; ++batch) {
        const double start = ProcessCpuMs();
        for (int i = 0; i < kBatchFrames; ++i) frame();
        best = std::min(best, (ProcessCpuMs() - start) / kBatchFrames);
    }
    return best;
}

int FirstWeather(uint32_t flags) {
    for (int w = 0; w < StageWeatherCount; ++w)
        if (StageWeatherAllowed(flags, w)) return w;
    return StageDay;
}

void PlaceShot(CharacterModel fighters[2], int arena, int shot) {
    EnterStageArena(arena, FirstWeather(sceneries[arena].flags), 99);
    SettleStage(1.0);
    AimStageCamera(shot, fighters);
}

void CompileGroupList(int g, bool drawn) {
    glNewList(currentScene->staticList + g, GL_COMPILE);
    if (drawn) DrawArenaGroup(*currentScene, g);
    glColor4f(1, 1, 1, 1);
    glEndList();
}

void MeasureArena(int arena) {
    CharacterSpec first, second;
    second.skinTone = 2;
    CharacterModel fighters[2];
    if (!BuildStageFighters(fighters, first, second, ShadowMedium) ||
        !EnterStageArena(arena, FirstWeather(sceneries[arena].flags), 99)) {
        FreeStageFighters(fighters);
        return;
    }
    // Entering the arena again loads its model afresh: keep only indices and names.
    std::vector<int> still;
    std::vector<std::string> names;
    {
        const Ms3dModel& model = *currentScene->model;
        for (int g = 0; g < model.groupCount; ++g) {
            names.push_back(model.groups[g].name);
            if (IsStaticGroup(model, g)) still.push_back(g);
        }
    }
    double whole[kShotCount];
    std::vector<std::vector<double>> saved(still.size(), std::vector<double>(kShotCount, 0));
    for (int s = 0; s < kShotCount; ++s) {
        PlaceShot(fighters, arena, kShots[s]);
        whole[s] = 1e9;
        // With and without each group in turn, so the machine's load falls on both alike.
        for (size_t k = 0; k < still.size(); ++k) {
            double with = 1e9, without = 1e9;
            for (int round = 0; round < kRounds; ++round) {
                with = std::min(with, FrameMs(fighters));
                CompileGroupList(still[k], false);
                without = std::min(without, FrameMs(fighters));
                CompileGroupList(still[k], true);
            }
            whole[s] = std::min(whole[s], with);
            saved[k][s] = with - without;
        }
    }
    std::printf("%s: frame ms by shot", sceneries[arena].name);
    for (int s = 0; s < kShotCount; ++s) std::printf("  %s %.1f", StageShotName(kShots[s]), whole[s]);
    std::printf("\n");
    for (size_t k = 0; k < still.size(); ++k) {
        double mean = 0;
        for (int s = 0; s < kShotCount; ++s) mean += saved[k][s] / kShotCount;
        if (mean < kWorthReportingMs) continue;
        std::printf("  without %-16s saves %5.1f ms on average:", names[still[k]].c_str(), mean);
        for (int s = 0; s < kShotCount; ++s) std::printf(" %.1f", saved[k][s]);
        std::printf("\n");
    }
    FreeStageFighters(fighters);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    PlatformRegisterWindowClass("ArenaFillBench", PlatformDefaultWindowProc);
    window = PlatformCreateWindow("ArenaFillBench", "arena fill bench", WindowStyleGame, kWidth, kHeight, 0, nullptr);
    if (window == nullptr || !PlatformCreateGlContext(window, &stencil)) {
        std::fprintf(stderr, "bench_arena_fill: no GL window\n");
        return 1;
    }
    std::snprintf(settings.dataPath, sizeof settings.dataPath, "%s/", SCUFFLER_DATA_DIR);
    if (!LoadPartPacks() || !LoadCharacterResources() || !OpenStage()) {
        std::fprintf(stderr, "bench_arena_fill: the data folder %s is not usable\n", settings.dataPath);
        return 1;
    }
    std::printf("arena frames at %d x %d, MEDIUM shadows, LP_NUM_THREADS=%s, processor ms per frame\n", kWidth, kHeight,
                std::getenv("LP_NUM_THREADS"));
    for (int a = 0; a < sceneryCount; ++a) {
        if (argc > 1 && std::strncmp(sceneries[a].fileName, argv[1], std::strlen(argv[1])) != 0) continue;
        MeasureArena(a);
    }
    CloseStage();
    return 0;
}
