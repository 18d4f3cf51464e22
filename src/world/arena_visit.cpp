// Entering and leaving arenas: the effect pools and the sky for a whole
// match, and for every bout the arena itself, its environment drawn from
// the pack's flags, the light, the sun, the camera start and the ambient
// sound.
#include <GL/gl.h>

#include <new>

#include "assets/pack_contract.h"
#include "math/random.h"
#include "core/error_report.h"
#include "core/settings.h"
#include "world/camera.h"
#include "world/particles.h"
#include "world/scenery.h"
#include "world/sky.h"
#include "world/world.h"

bool hasSky = false;
bool cloudsEnabled = false;
uint32_t isDaylight = 1;
bool isRaining = false;
ArenaSoundHooks arenaSound;

namespace {

void PlayLooping(int slot) {
    if (arenaSound.playLooping != nullptr) arenaSound.playLooping(slot);
}

void StopSound(int slot) {
    if (arenaSound.stop != nullptr) arenaSound.stop(slot);
}

}  // namespace

ArenaEnvironment DrawEnvironment(uint32_t flags) {
    ArenaEnvironment environment;
    if ((flags & PackHasSky) == 0) return environment;  // always day, no sky, no rain
    environment.hasSky = true;
    environment.cloudsEnabled = (flags & PackNoClouds) == 0;
    const bool daylight = (flags & PackDaylight) != 0;
    if (daylight && (flags & PackRandomDaylight) != 0)
        environment.isDaylight = Rand() & 1;
    else
        environment.isDaylight = daylight ? 1 : 0;
    if ((flags & PackRandomRain) != 0) environment.isRaining = (Rand() & 1) != 0;
    return environment;
}

void EnterArena() {
    if (sceneries == nullptr || sceneryCount < 1) return;
    const SceneryInfo& info = sceneries[currentScenery];
    // 1, 2. A fresh scene record.
    if (currentScene != nullptr) {
        FreeArenaScene(*currentScene);
        delete currentScene;
        currentScene = nullptr;
    }
    FreeCameraObstacles();
    currentScene = new (std::nothrow) ArenaScene();
    if (currentScene == nullptr) {
        ShowError("Unable to allocate memory!");
        return;
    }
    if (!LoadArenaScene(*currentScene, info, settings.dataPath)) return;
    PrepareCameraObstacles(*currentScene);
    // 3. This visit's sky, day and rain.
    const ArenaEnvironment environment = DrawEnvironment(info.flags);
    hasSky = environment.hasSky;
    cloudsEnabled = environment.cloudsEnabled;
    isDaylight = environment.isDaylight;
    isRaining = environment.isRaining;
    // 4. The light starts beside the eye...
    ApplyEyeLight();
    // 5. ...and SetSky moves it to the sun's side for HIGH shadows.
    SetSky(isDaylight);
    // 6-7.
    ResetFightCamera(info.cameraStart);
    ClearSplats();
    ClearParticles();
    // 8. The ambient loop from the pack, and the rain.
    if (arenaSound.setAmbient != nullptr) arenaSound.setAmbient(currentScene->module, info.soundId);
    PlayLooping(kAmbientSoundSlot);
    if (isRaining) PlayLooping(kRainSoundSlot);
    // The last arena's model, lists and textures are gone: their pages need
    // not stay with the process, nor those of the sounds and pictures that
    // have been handed on.
    PlatformReleaseFreeMemory();
    PlatformReleaseProgramResourcePages();
}

void LeaveArena() {
    FreeCameraObstacles();
    if (isRaining) StopSound(kRainSoundSlot);
    isRaining = false;
    hasSky = false;
    cloudsEnabled = false;
    StopSound(kAmbientSoundSlot);
    if (currentScene != nullptr) {
        FreeArenaScene(*currentScene);
        delete currentScene;
        currentScene = nullptr;
    }
}

void InitArena() {
    if (!AllocateEffectPools()) {
        ShowError("Unable to allocate memory!");
        return;
    }
    EnterArena();
    InitSky();
}

void ShutdownArena() {
    FreeEffectPools();
    LeaveArena();
    FreeSky();
}
