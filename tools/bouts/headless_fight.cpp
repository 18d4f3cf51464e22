// The headless fight's content and frame.
#include "headless_fight.h"

#include <cstdio>

#include <cmath>
#include <new>

#include "assets/ms3d_model.h"
#include "assets/part_catalogue.h"
#include "core/file_path.h"
#include "characters/character.h"
#include "fight/fighter.h"
#include "fight/match.h"
#include "fight/match_draw.h"
#include "core/app_state.h"
#include "core/error_report.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "world/camera.h"
#include "world/particles.h"
#include "world/scenery.h"

namespace headless {

namespace {

// Counted in fixed steps instead of read from the machine's clock, so a run's timing depends on
// how many frames were stepped, not on how fast they ran.
double clockNow = 0;
double frameSeconds = 1.0 / kDefaultFramesPerSecond;
// The arena's model, for the camera's sight lines only: no textures, no
// display lists, at its bind pose.
ArenaScene arenaModel;

// The camera obstacles and currentScene go before the model they were set up from. The pointers
// are nulled so that a repeated call finds nothing left to free.
void FreeArenaModel() {
    FreeCameraObstacles();
    currentScene = nullptr;
    delete arenaModel.model;
    arenaModel.model = nullptr;
    if (arenaModel.module != nullptr) PlatformFreeModule(arenaModel.module);
    arenaModel.module = nullptr;
}

// Each early return leaves currentScene null, and the fight then goes on without sight-line
// obstacles. After a failed model load the module stays held until the next FreeArenaModel.
void LoadArenaModel() {
    FreeArenaModel();
    if (sceneries == nullptr || currentScenery < 0 || currentScenery >= sceneryCount) return;
    const SceneryInfo& info = sceneries[currentScenery];
    char path[kMaxPath * 2];
    if (!JoinPath(path, sizeof path, settings.dataPath, info.fileName)) return;
    arenaModel.module = PlatformLoadModule(path);
    if (arenaModel.module == nullptr) return;
    arenaModel.model = new (std::nothrow) Ms3dModel();
    if (arenaModel.model == nullptr || !arenaModel.model->Load(arenaModel.module, info.modelId)) {
        std::fprintf(stderr, "arena %s: no model, the camera sees through it\n", info.name);
        delete arenaModel.model;
        arenaModel.model = nullptr;
        return;
    }
    arenaModel.model->Scale(info.scale);
    arenaModel.model->PrepareSkeleton();
    arenaModel.model->ToModelSpace();
    currentScene = &arenaModel;
    PrepareCameraObstacles(arenaModel);
}

void ChangeArena() {
    ChooseNextScenery();
    EnterArena();
}

// Clamps at both ends. With a frameDelta of 1/60 a step is about 0.033, so a full fade takes
// thirty frames.
void StepFade() {
    const double change = kFadeRate * frameDelta;
    if (fadeOut)
        fadeAlpha = static_cast<float>(fadeAlpha + change > 1 ? 1 : fadeAlpha + change);
    else
        fadeAlpha = static_cast<float>(fadeAlpha - change < 0 ? 0 : fadeAlpha - change);
}

}  // namespace

// The data path is stored first because LoadArenaModel builds its file name from it, and the
// catalogue must exist before an arena is chosen. A failure frees nothing here; FreeContent does
// that.
bool LoadContent(const char* dataFolder) {
    if (!CopyWhole(settings.dataPath, sizeof settings.dataPath, dataFolder)) {
        std::fprintf(stderr, "the data folder's path is too long: %s\n", dataFolder);
        return false;
    }
    if (!LoadPartPacks() || !LoadCharacterResources()) {
        std::fprintf(stderr, "no fighters in %s: %s\n", dataFolder, lastErrorText);
        return false;
    }
    if (!DiscoverSceneries(dataFolder) || sceneryCount == 0) {
        std::fprintf(stderr, "no arenas in %s\n", dataFolder);
        return false;
    }
    ChooseNextScenery();
    EnterArena();
    if (!AllocateEffectPools()) {
        std::fprintf(stderr, "no memory for the particles\n");
        return false;
    }
    matchHost = MatchHost();
    matchHost.changeArena = ChangeArena;
    appState = ScreensaverDemo;
    StartTimer();
    RestartClock();
    return true;
}

// Zero or a negative rate is ignored and the former frame time stays.
void SetFramesPerSecond(int framesPerSecond) {
    if (framesPerSecond > 0) frameSeconds = 1.0 / framesPerSecond;
}

// Both the current time scale and its target are set, so slow motion from an earlier bout cannot
// carry over.
void RestartClock() {
    clockNow = 0;
    AdvanceFrameClock(clockNow);
    gameTimeScale = timeScaleTarget = 1;
}

// The camera start comes from the catalogue alone, so the camera is reset even when the model
// could not be loaded.
void EnterArena() {
    LoadArenaModel();
    if (sceneries != nullptr && currentScenery >= 0 && currentScenery < sceneryCount)
        ResetFightCamera(sceneries[currentScenery].cameraStart);
}

void FreeContent() {
    FreeArenaModel();
    FreeFighters();
    FreeEffectPools();
    FreeSceneryCatalogue();
    FreeCharacterResources();
    FreePartPacks();
}

// The clock advances first because the later steps use its deltas. The camera comes last, so it
// aims at where this frame's match step left the fighters.
void StepFrame() {
    clockNow += frameSeconds;
    AdvanceFrameClock(clockNow);
    StepMatch();
    UpdateParticles(scaledDelta);
    UpdateSplats(scaledDelta);
    StepFade();
    AimMatchCamera(frameDelta);
}

// Meant to run once after each StepFrame, since it adds that frame's delta to the run. Frames
// without two posed fighters count neither way and leave unframedRun as it was.
void CameraWatch::Watch() {
    if (fighter1 == nullptr || fighter2 == nullptr || fighter1->poses == nullptr || fighter2->poses == nullptr) return;
    const CameraFighter f1 = CameraViewOf(*fighter1), f2 = CameraViewOf(*fighter2);
    ++frames;
    if (FramingOf(cameraEye, cameraTarget, cameraUp, f1, f2).Framed()) {
        ++framedFrames;
        unframedRun = 0;
    } else {
        unframedRun += frameDelta;
        if (unframedRun > longestUnframed) longestUnframed = unframedRun;
    }
    if (shotMode == ShotOrbit || shotMode == ShotTumble) {
        ++orbitFrames;
        // The 0.01 margin keeps rounding from counting: for a wanted distance of 5, an actual
        // 4.995 is ignored and 4.98 is counted.
        if (Length(eyeGoal - targetGoal) < Length(shotEyeGoal - targetGoal) - 0.01) ++orbitShortened;
    }
}

double GameSeconds() { return gameClock; }

}  // namespace headless
