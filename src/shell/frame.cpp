// Update and Draw dispatch on the application state.
#include "shell/frame.h"

#include <GL/gl.h>

#include "audio/sound.h"
#include "fight/match.h"
#include "fight/match_draw.h"
#include "frontend/front_end.h"
#include "frontend/high_scores.h"
#include "shell/app_states.h"
#include "shell/app_globals.h"
#include "core/frame_clock.h"
#include "core/key_state.h"
#include "platform/platform.h"
#include "shell/overlay.h"
#include "shell/run_probe.h"

namespace {

// The GL driver takes and drops working memory as the fight shows the
// arena from new sides, and the C library keeps the pages it drops: over a
// bout several megabytes of them. Every few seconds they go back. It costs
// well under a millisecond, and the picture does not depend on it.
constexpr double kFreeMemoryReleaseSeconds = 5.0;
double lastFreeMemoryRelease = 0;

void ReleaseFreeMemoryNowAndThen(double now) {
    if (now - lastFreeMemoryRelease < kFreeMemoryReleaseSeconds && now >= lastFreeMemoryRelease) return;
    lastFreeMemoryRelease = now;
    PlatformReleaseFreeMemory();
}

}  // namespace

void Update() {
    const double now = ReadTimer();
    AdvanceFrameClock(RunProbeClock(now));
    UpdateMusic();  // the next track, when the last one ended
    UpdateState();
    ReleaseFreeMemoryNowAndThen(now);
}

void UpdateState() {
    switch (appState) {
    case Startup: RunStartupStep(); break;
    case Transition: RunTransitionStep(); break;
    case FrontEnd: UpdateFrontEnd(); break;
    case Match:
        UpdateMatchInput();
        if (demoMatch) UpdateNameEntryFromGamepad();
        break;
    case ScreensaverDemo: UpdateMatchInput(); break;
    case Splash: UpdateSplash(); break;
    }
    ClearKeyTaps();
}

void Draw() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);

    switch (appState) {
    case Match:
    case ScreensaverDemo:
        StepMatch();
        DrawMatch(frameDelta, hasStencil);
        break;
    case FrontEnd: DrawFrontEnd(hasStencil); break;
    default: break;  // no 3D scene
    }

    DrawOverlay();

    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glFlush();
}
