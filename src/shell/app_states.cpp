// State changes, enter lists and the splash.
//
// Each enterable state has a fixed list of enter routines. Routines of the
// subsystems that join later (the arena, the match, the menus) take their
// place in these tables; until then a list runs what exists.
#include "shell/app_states.h"

#include <GL/gl.h>

#include "assets/texture.h"
#include "core/frame_clock.h"
#include "fight/fighter.h"
#include "fight/match.h"
#include "frontend/front_end.h"
#include "frontend/high_scores.h"
#include "frontend/hud.h"
#include "shell/app_globals.h"
#include "shell/match_host.h"
#include "world/scenery.h"

namespace {

typedef void (*EnterRoutine)();
constexpr int kMaxEnterRoutines = 10;

struct EnterList {
    AppState state;
    EnterRoutine routines[kMaxEnterRoutines];
};

const EnterList kEnterLists[] = {
    {FrontEnd, {EnterFrontEnd}},
    {Match, {InitArena}},
    {ScreensaverDemo, {StartDemoMatch, InitArena}},
    {Splash, {EnterSplash}},
};

const EnterList* FindEnterList(AppState state) {
    for (const EnterList& list : kEnterLists) {
        if (list.state == state) return &list;
    }
    return nullptr;
}

void FinishTransition() {
    appState = pendingState;
    demoMatch = false;
    // Entering Match with two computer fighters makes it a demo match, and
    // the high-score table cycle starts hidden.
    if (appState == Match && fighter1 && fighter2 && fighter1->isComputer && fighter2->isComputer) {
        demoMatch = true;
        ResetHighScoreCycle();
    }
}

void DeleteTableTexture(int slot) {
    if (TextureTable[slot] == 0) return;
    GLuint name = TextureTable[slot];
    glDeleteTextures(1, &name);
    TextureTable[slot] = 0;
}

}  // namespace

bool windowRecreated = false;

int EnterStepCount(AppState state) {
    const EnterList* list = FindEnterList(state);
    if (list == nullptr) return 0;
    int count = 0;
    while (count < kMaxEnterRoutines && list->routines[count] != nullptr) ++count;
    return count;
}

void LeaveState() {
    switch (appState) {
    case FrontEnd:
        LeaveFrontEnd();
        break;
    case Splash:
        // The start-up has handed its pictures to GL and the splash is gone,
        // and with it the last use of the title.
        DeleteTableTexture(SlotSplash);
        DeleteTableTexture(SlotTitle);
        PlatformReleaseFreeMemory();
        PlatformReleaseProgramResourcePages();
        break;
    default:
        FreeFighters();
        ShutdownArena();
        FreeHudPictures();
        creditsMatch = false;
        break;
    }
}

void RunTransitionStep() {
    const EnterList* list = FindEnterList(pendingState);
    if (transitionStep < EnterStepCount(pendingState)) {
        list->routines[transitionStep]();
        ++transitionStep;
        return;
    }
    FinishTransition();
}

void EnterSplash() {
    glClearColor(0.8f, 0.8f, 0.8f, 0.5f);
    fadeOut = false;
    fadeAlpha = 1.0f;
    stateTimer = kSplashSeconds;
    DeleteTableTexture(SlotSplash);
    TextureTable[SlotSplash] = LoadTexture(PlatformProgramModule(), 134);
}

void UpdateSplash() {
    stateTimer -= static_cast<float>(frameDelta);
    if (stateTimer >= 0.0f) return;
    if (!fadeOut) {
        fadeOut = true;  // the fade to black starts
        fadeAlpha = 0.0f;
        return;
    }
    if (fadeAlpha >= 1.0f) {
        LeaveState();
        RequestState(screensaverMode ? ScreensaverDemo : FrontEnd);
    }
}
