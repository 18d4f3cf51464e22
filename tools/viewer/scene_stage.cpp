// The staged fight scene.
#include "scene_stage.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

#include "assets/texture.h"
#include "assets/pack_contract.h"
#include "characters/character_draw.h"
#include "characters/pose.h"
#include "characters/soft_body.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "math/random.h"
#include "world/camera.h"
#include "world/character_shadows.h"
#include "world/particles.h"
#include "world/scenery.h"
#include "world/sky.h"
#include "world/world.h"

namespace {

constexpr float kFightDistance = 2.5f;
constexpr double kStep = 1.0 / 30;
// True from the first InitArena until LeaveStage; it tells EnterStageArena whether to build
// everything or only change arenas.
bool arenaInitialised = false;

// Joint poses are relative to the fighter, so neck and head are turned by her orientation and then
// moved by her position. headFrame gets the turn but not the position.
CameraFighter CameraView(const CharacterModel& m) {
    CameraFighter f;
    f.groundPoint = Vec3(m.position.x, 0, m.position.z);
    f.neck = m.position + RotateVector(m.orientation, MatrixTranslation(m.poses[JointNeck].absolute));
    f.head = m.position + RotateVector(m.orientation, MatrixTranslation(m.poses[JointHead].absolute));
    f.headFrame = Multiply(m.orientation, m.poses[JointHead].absolute);
    f.forward = m.forward;
    return f;
}

// Position, angles, orientation and forward describe one placement, so they are set together;
// changing only one would leave the camera and the drawing in disagreement.
void StandAt(CharacterModel& m, float x, float yaw) {
    m.position = Vec3(x, 0, 0);
    m.angles = Vec3(0, yaw, 0);
    m.orientation = MatrixFromEuler(0, yaw, 0);
    m.forward = RotateVector(m.orientation, Vec3(0, 0, 1));
}

// The first UpdatePose gives the skeleton a stance before the soft bodies are created on it. The
// 30 steps after that are half a second of motion. A false return frees nothing built so far.
bool BuildStanding(CharacterModel& m, const CharacterSpec& spec) {
    m.spec = spec;
    if (!BuildCharacter(m, &skeletons[kFightSkeleton], kCharacterScale)) return false;
    SetAnimation(m, 16, 17, 650, false, true);  // the fight stance
    UpdatePose(m, 1.0 / 60);
    if (!CreateCharacterSoftBodies(m)) return false;
    m.softBodySnap = false;
    for (int i = 0; i < 30; ++i) UpdatePose(m, 1.0 / 60);  // the hair settles
    return true;
}

FightCameraFrame CameraFrame(double dt) {
    FightCameraFrame frame;
    frame.realDelta = dt;
    frame.personMatch = true;  // the shot holds while we look
    frame.arenaRadius = sceneries != nullptr ? sceneries[currentScenery].boundary.x : 10;
    return frame;
}

}  // namespace

const char* StageWeatherName(int weather) {
    static const char* kNames[] = {"day", "night", "day-rain", "night-rain"};
    return weather >= 0 && weather < StageWeatherCount ? kNames[weather] : "?";
}

const char* StageShotName(int shot) {
    static const char* kNames[] = {"start", "kill-spin", "side", "orbit", "tumble", "post", "shoulder", "hold"};
    // Shots start at -2, so the subtraction makes the index: -2 gives 0, "start", and 0 gives 2,
    // "side". The table must keep the order of the shot values.
    return shot >= kShotCameraStart && shot <= ShotHold ? kNames[shot - kShotCameraStart] : "?";
}

const char* StageDetailName(int detail) {
    static const char* kNames[] = {"low", "medium", "high"};
    return detail >= 0 && detail <= 2 ? kNames[detail] : "?";
}

bool StageWeatherAllowed(uint32_t flags, int weather) {
    const bool night = weather == StageNight || weather == StageNightRain;
    const bool rain = weather == StageDayRain || weather == StageNightRain;
    if ((flags & PackHasSky) == 0) return !night && !rain;
    const bool daylight = (flags & PackDaylight) != 0;
    // Random daylight counts only together with PackDaylight. Without it the arena has one time of
    // day: with PackDaylight set, a night request has night and daylight both true or both false
    // only when they conflict, so day passes and night fails.
    const bool either = daylight && (flags & PackRandomDaylight) != 0;
    if (!either && night == daylight) return false;
    return !rain || (flags & PackRandomRain) != 0;
}

bool OpenStage() {
    LoadAlphaTexture(106, SlotSplat);
    LoadAlphaTexture(128, SlotStar);
    LoadAlphaTexture(126, SlotSun);
    LoadAlphaTexture(127, SlotMoon);
    LoadAlphaTexture(129, SlotShadowBlob);
    if (!DiscoverSceneries(settings.dataPath)) {
        std::fprintf(stderr, "no usable scenery packs in %s\n", settings.dataPath);
        return false;
    }
    return true;
}

void CloseStage() {
    // The arena is shut down while the catalogue it was entered from still exists.
    LeaveStage();
    FreeSceneryCatalogue();
}

bool BuildStageFighters(CharacterModel fighters[2], const CharacterSpec& first, const CharacterSpec& second,
                        int shadowDetail) {
    // The detail goes into the shared settings before the fighters are built, and stays there
    // afterwards.
    settings.shadowDetail = shadowDetail;
    settings.wobbles = true;
    if (!BuildStanding(fighters[0], first) || !BuildStanding(fighters[1], second)) return false;
    StandAt(fighters[0], -kFightDistance / 2, 90);
    StandAt(fighters[1], kFightDistance / 2, -90);
    return true;
}

void FreeStageFighters(CharacterModel fighters[2]) {
    FreeCharacter(fighters[0]);
    FreeCharacter(fighters[1]);
}

bool EnterStageArena(int scenery, int weather, uint32_t seed) {
    if (scenery < 0 || scenery >= sceneryCount) return false;
    // Seeded before the arena is entered, so the random draws made on entry repeat for the same
    // seed.
    SeedRandom(seed);
    currentScenery = scenery;
    if (!arenaInitialised) {
        InitArena();
        arenaInitialised = true;
    } else {
        LeaveArena();
        EnterArena();
    }
    // arenaInitialised stays true on this failure, so LeaveStage still shuts the arena down.
    if (currentScene == nullptr) return false;
    // The weather asked for, in place of this visit's draw.
    const uint32_t flags = sceneries[scenery].flags;
    // An arena without a sky ignores the weather argument. The sky is set again only when the time
    // of day differs from the one drawn on entry.
    if ((flags & PackHasSky) != 0) {
        isRaining = weather == StageDayRain || weather == StageNightRain;
        const uint32_t day = (weather == StageDay || weather == StageDayRain) ? 1 : 0;
        if (day != isDaylight) SetSky(day);
    }
    return true;
}

void LeaveStage() {
    if (!arenaInitialised) return;
    ShutdownArena();
    arenaInitialised = false;
}

// Runs whole steps of 1/30 s, rounding up: 0.05 s takes two steps, and zero or less takes none. An
// arena must be entered first, since its radius is read here.
void SettleStage(double seconds) {
    const float radius = sceneries[currentScenery].boundary.x;
    for (double t = 0; t < seconds; t += kStep) {
        EmitRain(kStep, radius);
        UpdateParticles(kStep);
        UpdateSplats(kStep);
        AnimateArena(kStep);
        UpdateStars(kStep);
        MoveClouds(kStep);
    }
}

void AimStageCamera(int shot, CharacterModel fighters[2]) {
    const CameraFighter a = CameraView(fighters[0]), b = CameraView(fighters[1]);
    glMatrixMode(GL_MODELVIEW);
    if (shot == kShotCameraStart) {
        ResetFightCamera(sceneries[currentScenery].cameraStart);
        // With the goal equal to the eye and both targets at the origin, there is nothing left to
        // ease towards.
        eyeGoal = cameraEye;
        cameraTarget = targetGoal = Vec3(0, 0, 0);
        return;
    }
    if (shot == ShotKillSpin) {
        shotMode = ShotSideView;
    } else {
        // Draw shots until the wanted one comes up, as the director would.
        for (int tries = 0; tries < 200 && !(shotMode == shot && shotTimer > 0); ++tries) {
            // An expired timer makes the update choose a new shot, and the zero time step keeps
            // the clock still meanwhile. After 200 failed tries the camera stays with the last
            // shot drawn, without an error.
            shotTimer = -1;
            glLoadIdentity();
            UpdateFightCamera(a, b, CameraFrame(0));
        }
    }
    // 80 steps of 0.1 s give the camera eight seconds to reach the shot. The kill spin also begins
    // from here, from the settled side view.
    for (int i = 0; i < 80; ++i) {  // ease in
        glLoadIdentity();
        UpdateFightCamera(a, b, CameraFrame(0.1));
    }
    if (shot == ShotKillSpin) {
        StartKillSpin();
        for (int i = 0; i < 15; ++i) {  // a third of the way round
            glLoadIdentity();
            UpdateFightCamera(a, b, CameraFrame(0.1));
        }
        // The time scale is shared state, so its goal is left at normal speed once the spin has
        // been posed.
        timeScaleTarget = 1;
    }
}

// The order matters: the camera comes before the frustum, and the frustum before the world. Blob
// and planar shadows go down before the fighters, shadow volumes after them. The height must not
// be 0, as it divides the width.
void DrawStageFrame(CharacterModel fighters[2], int detail, bool stencil, int width, int height, double dt,
                    bool moveCamera) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, double(width) / height, 0.5, 150.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(skyColour[0], skyColour[1], skyColour[2], 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_NORMALIZE);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glColor4f(1, 1, 1, 1);
    // Only detail 2 with a stencil buffer gets volumes; detail 2 without one falls back to planar
    // shadows below.
    const bool volumes = detail == 2 && stencil;
    if (!volumes) {
        // LOW and MEDIUM light from beside the eye, as the arena entry set it.
        const Vec3 sunSide = lightPosition;
        // OpenGL transforms a light's position by the model-view matrix current when it is set.
        // Here that is still the identity, so the light keeps its place beside the eye;
        // lightPosition is put back afterwards for the shadows.
        ApplyEyeLight();
        lightPosition = sunSide;
    }
    if (moveCamera)
        UpdateFightCamera(CameraView(fighters[0]), CameraView(fighters[1]), CameraFrame(dt));
    else
        LoadCameraView();
    ExtractFrustum();
    // Set after the camera is loaded, so that the view matrix applies to the light and it stays
    // put as the eye moves.
    if (volumes) ApplyLight();  // fixed in the world
    scaledDelta = dt;
    DrawWorld();
    const CharacterModel* both[2] = {&fighters[0], &fighters[1]};
    if (detail == 0) DrawCharacterBlobShadows(both, 2);
    if (detail == 1 || (detail == 2 && !stencil)) DrawCharacterPlanarShadows(both, 2, stencil);
    BeginFighterFill();  // as the match draws its fighters
    DrawCharacter(fighters[0]);
    DrawCharacter(fighters[1]);
    EndFighterFill();
    // Volumes are counted against the depth already drawn, so the world and both fighters must be
    // in the buffer first.
    if (volumes) {
        CharacterModel* mutableBoth[2] = {&fighters[0], &fighters[1]};
        DrawCharacterShadowVolumes(mutableBoth, 2, lightPosition);
    }
    glDisable(GL_CULL_FACE);
}
