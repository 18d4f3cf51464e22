// The headless fight's content and frame.
#include "headless_fight.h"

#include <cstdio>

#include "assets/part_catalogue.h"
#include "core/file_path.h"
#include "characters/character.h"
#include "fight/match.h"
#include "core/app_state.h"
#include "core/error_report.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "world/particles.h"
#include "world/scenery.h"

namespace headless {

namespace {

double clockNow = 0;
double frozenFor = 0;  // real seconds the kill spin has held time still

void ChangeArena() { ChooseNextScenery(); }

// The camera lets time run again once it has circled the scene.
void HoldForKillSpin() {
    if (timeScaleTarget != 0 || matchPhase == Paused) {
        frozenFor = 0;
        return;
    }
    frozenFor += frameDelta;
    if (frozenFor >= kKillSpinSeconds) {
        timeScaleTarget = 1;
        frozenFor = 0;
    }
}

void StepFade() {
    const double change = kFadeRate * frameDelta;
    if (fadeOut)
        fadeAlpha = static_cast<float>(fadeAlpha + change > 1 ? 1 : fadeAlpha + change);
    else
        fadeAlpha = static_cast<float>(fadeAlpha - change < 0 ? 0 : fadeAlpha - change);
}

}  // namespace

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

void RestartClock() {
    clockNow = 0;
    AdvanceFrameClock(clockNow);
    gameTimeScale = timeScaleTarget = 1;
}

void FreeContent() {
    FreeFighters();
    FreeEffectPools();
    FreeSceneryCatalogue();
    FreeCharacterResources();
    FreePartPacks();
}

void StepFrame() {
    clockNow += kFrameSeconds;
    AdvanceFrameClock(clockNow);
    StepMatch();
    UpdateParticles(scaledDelta);
    UpdateSplats(scaledDelta);
    StepFade();
    HoldForKillSpin();
}

double GameSeconds() { return gameClock; }

}  // namespace headless
