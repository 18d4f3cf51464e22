// Start-up loading: one step per frame while the title picture shows, so
// the picture is redrawn between steps and no frame grows long.
//
// Sound (effects and music) starts after the interface textures.
#include <GL/gl.h>

#include "assets/texture.h"
#include "audio/sound.h"
#include "frontend/fonts.h"
#include "frontend/text_banner.h"
#include "shell/app_states.h"
#include "world/scenery.h"
#include "shell/app_globals.h"
#include "core/settings.h"
#include "world/world.h"

namespace {

void SetUpRenderState() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // Only the mode is set here; whoever draws with sphere maps enables it.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glCullFace(GL_BACK);
    // Shadow volumes need stencil bits; without them the run uses the
    // flattened silhouettes. The stored setting stays as it is.
    if (settings.shadowDetail == ShadowHigh && !hasStencil) settings.shadowDetail = ShadowMedium;
}

void LoadFontsStep() { LoadFonts(PlatformProgramModule()); }

void LoadSplatAndStarTextures() {
    LoadAlphaTexture(106, SlotSplat);
    LoadAlphaTexture(128, SlotStar);
}

void LoadSunTexture() { LoadAlphaTexture(126, SlotSun); }
void LoadMoonTexture() { LoadAlphaTexture(127, SlotMoon); }
void LoadShadowBlobTexture() { LoadAlphaTexture(129, SlotShadowBlob); }

// Audio problems show on the message banner, in the banner's own terms.
void ShowSoundProblem(const char* text, float red, float green, float blue, float seconds, int size) {
    messageBanner.Show(text, red, green, blue, seconds, float(size));
}

void PlayArenaLoop(int slot) { PlaySound(slot, Vec3(), -1, false); }

void StartSound() {
    SetSoundMessageSink(ShowSoundProblem);
    arenaSound.setAmbient = SetAmbientSound;
    arenaSound.playLooping = PlayArenaLoop;
    arenaSound.stop = StopSound;
    StartSoundSystem();
    LoadSoundEffects();
    StartMusic();
}

void LeaveStartup() {
    if (previewMode) {
        RequestState(ScreensaverDemo);
    } else if (windowRecreated) {
        RequestState(screensaverMode ? ScreensaverDemo : FrontEnd);  // the logo was seen already
    } else {
        RequestState(Splash);
    }
}

typedef void (*StartupStep)();

const StartupStep kStartupSteps[] = {
    SetUpRenderState,
    ApplyLight,
    LoadFontsStep,
    LoadSplatAndStarTextures,
    LoadSunTexture,
    LoadMoonTexture,
    LoadShadowBlobTexture,
    StartSound,
    LeaveStartup,
};

constexpr int kStartupStepCount = sizeof kStartupSteps / sizeof kStartupSteps[0];

}  // namespace

int StartupStepCount() { return kStartupStepCount; }

void RunStartupStep() {
    if (transitionStep < 0 || transitionStep >= kStartupStepCount) return;
    StartupStep step = kStartupSteps[transitionStep];
    ++transitionStep;  // before the step: the last one changes the state
    step();
}
