// The per-frame pose update of a real fighter (skeleton 0 and the shipped
// parts), with hair and body physics on and off: time per call, and heap
// allocations per frame counted by a malloc hook that is live only while a
// benchmark loop runs.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "allocation_counter.h"
#include "assets/part_catalogue.h"
#include "characters/character.h"
#include "characters/character_draw.h"
#include "characters/pose.h"
#include "characters/soft_body.h"
#include "platform/platform.h"
#include "core/frame_clock.h"
#include "core/settings.h"

namespace {

bool worldReady = false;

// A GL context for the textures, the catalogues over the build's packs and
// the program's skeletons, as the game's start-up makes them.
bool PrepareWorld() {
    static bool tried = false;
    if (tried) return worldReady;
    tried = true;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    PlatformRegisterWindowClass("ScufflerBench", PlatformDefaultWindowProc);
    PlatformWindow* window = PlatformCreateWindow("ScufflerBench", "bench", WindowStyleGame, 64, 64, 0, nullptr);
    if (window == nullptr || !PlatformCreateGlContext(window, nullptr)) return false;
    std::snprintf(settings.dataPath, sizeof settings.dataPath, "%s/", SCUFFLER_DATA_DIR);
    worldReady = LoadPartPacks() && LoadCharacterResources();
    return worldReady;
}

// A fighter as the fight sets one up, then walking (a looping clip). The
// heavy one wears the head with the most hair bodies (the bob's three).
bool SetUpFighter(CharacterModel& fighter, bool physics, bool heavy) {
    settings.wobbles = physics;
    fighter.spec = CharacterSpec();
    if (heavy && headPackCount > 0 && headPacks[0].modelCount > 2) fighter.spec.headModel = 2;
    if (!BuildCharacter(fighter, &skeletons[kFightSkeleton], kCharacterScale)) return false;
    SetAnimation(fighter, 16, 17, 650, false, true);
    scaledDelta = 1.0 / 60;
    UpdatePose(fighter);
    if (!CreateCharacterSoftBodies(fighter)) return false;
    SetAnimation(fighter, 157, 169, 450, true, false);
    fighter.softBodySnap = false;
    return true;
}

void BM_UpdatePose(benchmark::State& state) {
    const bool physics = state.range(0) != 0, heavy = state.range(0) == 2;
    if (!PrepareWorld()) {
        state.SkipWithError("no GL context or no content in " SCUFFLER_DATA_DIR);
        return;
    }
    CharacterModel fighter;
    if (!SetUpFighter(fighter, physics, heavy)) {
        FreeCharacter(fighter);
        state.SkipWithError("the fighter could not be built");
        return;
    }
    scaledDelta = 1.0 / 60;
    long frames = 0;
    StartCountingAllocations();
    for (auto _ : state) {
        UpdatePose(fighter);
        benchmark::DoNotOptimize(fighter.head->vertices);
        ++frames;
    }
    const long allocations = StopCountingAllocations();
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0;
    int softBodies = (fighter.chestLeft ? 1 : 0) + (fighter.chestRight ? 1 : 0);
    for (PartMesh* mesh : {fighter.head, fighter.top, fighter.bottom})
        for (int k = 0; k < mesh->softJointCount; ++k) softBodies += mesh->softJoints[k].body ? 1 : 0;
    state.counters["soft_bodies"] = softBodies;
    state.counters["vertices"] = fighter.head->vertexCount + fighter.top->vertexCount + fighter.bottom->vertexCount;
    FreeCharacter(fighter);
}
// physics: 0 off, 1 on, 2 on with the heavy fighter.
BENCHMARK(BM_UpdatePose)->Arg(1)->Arg(2)->Arg(0)->ArgName("physics")->Unit(benchmark::kMicrosecond);

// A whole frame of one fighter: the pose update and her drawing, finished
// by the driver. The allocations are those of this thread, the driver's
// calls made from it among them.
void BM_FighterFrame(benchmark::State& state) {
    if (!PrepareWorld()) {
        state.SkipWithError("no GL context or no content in " SCUFFLER_DATA_DIR);
        return;
    }
    CharacterModel fighter;
    if (!SetUpFighter(fighter, true, false)) {
        FreeCharacter(fighter);
        state.SkipWithError("the fighter could not be built");
        return;
    }
    auto frame = [&] {
        UpdatePose(fighter, 1.0 / 60);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glTranslatef(0, -1, -4);
        DrawCharacter(fighter);
        glFinish();
    };
    for (int i = 0; i < 10; ++i) frame();  // the driver's first-use work, once
    long frames = 0;
    StartCountingAllocations(CountedThreads::ThisThread);
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const long allocations = StopCountingAllocations();
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0;
    FreeCharacter(fighter);
}
BENCHMARK(BM_FighterFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
