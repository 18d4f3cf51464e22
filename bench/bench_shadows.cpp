// The fighters' shadow passes on their own, at 1024 x 768 on the offscreen
// driver, in every arena with the two fighters of the world benchmark: the
// processor time of the HIGH volumes (sides and shade) and of the MEDIUM
// flattened pass, each taken after the rest of the frame has been drawn and
// finished; and how much the volumes' sides fill, in screens. The fill is an
// exact count, so a change in the volumes shows in it whatever else the
// machine is doing.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "assets/part_catalogue.h"
#include "characters/character.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "scene_stage.h"
#include "world/camera.h"
#include "world/character_shadows.h"
#include "world/scenery.h"
#include "world/shadows.h"
#include "world/world.h"
#include "process_cpu.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kBatches = 5, kBatchFrames = 6;
constexpr double kFrameStep = 1.0 / 60;

bool stencil = false;

// The frame without its shadows, finished, so that what follows is the
// shadow pass alone. The stage frame leaves culling off; the passes run
// with it on, as in a match.
void DrawUnshadowedFrame(CharacterModel fighters[2]) {
    DrawStageFrame(fighters, -1, stencil, kWidth, kHeight, kFrameStep, false);
    glFinish();
    glEnable(GL_CULL_FACE);
}

// The best batch's processor time of one pass per frame.
template <typename Pass>
double PassMs(CharacterModel fighters[2], Pass pass) {
    double best = 1e9;
    for (int batch = 0; batch < kBatches; ++batch) {
        double spent = 0;
        for (int i = 0; i < kBatchFrames; ++i) {
            DrawUnshadowedFrame(fighters);
            const double start = ProcessCpuMs();
            pass();
            glFinish();
            spent += ProcessCpuMs() - start;
        }
        best = std::min(best, spent / kBatchFrames);
    }
    return best;
}

// Every fragment the sides rasterise, in screens: with the depth test off
// all of them pass, and the front and back counts cancel, so the shade
// covers nothing and adds none.
double VolumeFillScreens(CharacterModel fighters[2]) {
    CharacterModel* both[2] = {&fighters[0], &fighters[1]};
    GLuint query = 0;
    glGenQueries(1, &query);
    DrawUnshadowedFrame(fighters);
    glDisable(GL_DEPTH_TEST);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    DrawCharacterShadowVolumes(both, 2, lightPosition);
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    glEnable(GL_DEPTH_TEST);
    glDeleteQueries(1, &query);
    return samples / double(kWidth * kHeight);
}

// The rectangles the shade spans, in screens, as the frame draws it.
double ShadeScreens(CharacterModel fighters[2]) {
    CharacterModel* both[2] = {&fighters[0], &fighters[1]};
    DrawUnshadowedFrame(fighters);
    DrawCharacterShadowVolumes(both, 2, lightPosition);
    glFinish();
    return LastShadowShadePixels() / (kWidth * kHeight);
}

int RainiestWeather(uint32_t flags) {
    for (int weather : {StageDayRain, StageNightRain, StageDay, StageNight})
        if (StageWeatherAllowed(flags, weather)) return weather;
    return StageDay;
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    PlatformRegisterWindowClass("ShadowBench", PlatformDefaultWindowProc);
    PlatformWindow* window =
        PlatformCreateWindow("ShadowBench", "shadow bench", WindowStyleGame, kWidth, kHeight, 0, nullptr);
    if (window == nullptr || !PlatformCreateGlContext(window, &stencil)) {
        std::fprintf(stderr, "bench_shadows: no GL window\n");
        return 1;
    }
    if (!stencil) {
        std::printf("bench_shadows: no stencil buffer, so no HIGH shadows to measure\n");
        return 0;
    }
    std::snprintf(settings.dataPath, sizeof settings.dataPath, "%s/", SCUFFLER_DATA_DIR);
    if (!LoadPartPacks() || !LoadCharacterResources() || !OpenStage()) {
        std::fprintf(stderr, "bench_shadows: the data folder %s is not usable\n", settings.dataPath);
        return 1;
    }
    std::printf("shadow passes at %d x %d, offscreen llvmpipe (LP_NUM_THREADS=%s), processor time\n", kWidth,
                kHeight, std::getenv("LP_NUM_THREADS"));
    CharacterSpec first, second;
    second.skinTone = 2;
    for (int arena = 0; arena < sceneryCount; ++arena) {
        CharacterModel fighters[2];
        // Built for HIGH, which keeps the shadow records; the flattened pass
        // draws the same meshes.
        if (!BuildStageFighters(fighters, first, second, ShadowHigh) ||
            !EnterStageArena(arena, RainiestWeather(sceneries[arena].flags), 99)) {
            FreeStageFighters(fighters);
            continue;
        }
        SettleStage(3.0);
        AimStageCamera(ShotSideView, fighters);
        CharacterModel* both[2] = {&fighters[0], &fighters[1]};
        const CharacterModel* constBoth[2] = {&fighters[0], &fighters[1]};
        const double volumes = PassMs(fighters, [&] { DrawCharacterShadowVolumes(both, 2, lightPosition); });
        const double flattened = PassMs(fighters, [&] { DrawCharacterPlanarShadows(constBoth, 2, true); });
        const double fill = VolumeFillScreens(fighters);
        const double shade = ShadeScreens(fighters);
        std::printf("  %-28s HIGH volumes %6.2f ms (sides fill %.2f screens, shade %.2f), MEDIUM flattened %5.2f ms\n",
                    sceneries[arena].name, volumes, fill, shade, flattened);
        FreeStageFighters(fighters);
    }
    CloseStage();
    return 0;
}
