// Initialize and Deinitialize. Only the light work happens here; the rest
// loads one step per frame in Startup so the title picture can be seen.
//
// The high-score table joins Initialize after the character resources, and
// Deinitialize in its place below.
#include "shell/lifecycle.h"

#include <GL/gl.h>

#include "assets/part_catalogue.h"
#include "assets/texture.h"
#include "audio/sound.h"
#include "frontend/fonts.h"
#include "frontend/high_scores.h"
#include "frontend/text_banner.h"
#include "characters/character.h"
#include "math/random.h"
#include "shell/app_states.h"
#include "shell/match_host.h"
#include "core/frame_clock.h"
#include "world/scenery.h"

namespace {

bool initializedBefore = false;

// The red notice of a problem the program goes on with, as for sound.
constexpr float kNoticeSeconds = 10;
constexpr float kNoticeSize = 32;

void SetInitialGlState() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClearDepth(1.0);
    glClearStencil(0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glShadeModel(GL_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);  // blending itself stays off
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
}

}  // namespace

bool Initialize(GlWindow* window, uint32_t* keyArray) {
    glWindow = window;
    keys = keyArray;

    // A re-created window has a fresh GL context: everything the loading
    // steps put into the old one is gone, so they run again.
    windowRecreated = initializedBefore;
    initializedBefore = true;
    appState = Startup;
    transitionStep = 0;

    SeedRandom(PlatformTickCount());
    StartTimer();
    SetInitialGlState();

    if (!LoadPartPacks()) return false;
    if (!InitSceneryCatalogue()) return false;
    // The arenas that remain are played; the user still learns that a pack
    // did not load, without the program stopping for it.
    if (brokenSceneryPacks > 0) messageBanner.Show(kErrorSceneryPack, 1, 0, 0, kNoticeSeconds, kNoticeSize);
    if (!LoadCharacterResources()) return false;
    LoadHighScores();
    InstallMatchHost();
    TextureTable[SlotTitle] = LoadTexture(PlatformProgramModule(), 138);
    return true;
}

void Deinitialize() {
    LeaveState();
    FreeCharacterResources();
    FreeFonts();
    DeleteTextureTable();
    FreePartPacks();
    FreeSceneryCatalogue();
    FreeSoundEffects();
    StopSoundSystem();
    if (highScoresChanged && SaveHighScores()) highScoresChanged = false;
}
