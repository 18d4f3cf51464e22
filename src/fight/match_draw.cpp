// The match picture: the fight camera, the listener, the frustum, the
// world and the fighters with their shadows.
#include "fight/match_draw.h"

#include "audio/sound.h"
#include "characters/pose.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "fight/fighter.h"
#include "fight/fighter_draw.h"
#include "fight/match.h"
#include "world/camera.h"
#include "world/scenery.h"
#include "world/world.h"

namespace {

Vec3 JointInWorld(const Fighter& f, int joint) {
    return f.position + RotateVector(f.orientation, MatrixTranslation(f.poses[joint].absolute));
}

CameraFighter CameraViewOf(const Fighter& f) {
    CameraFighter view;
    view.groundPoint = GroundPoint(&f);
    view.neck = JointInWorld(f, JointNeck);
    view.head = JointInWorld(f, JointHead);
    view.headFrame = Multiply(f.orientation, f.poses[JointHead].absolute);
    view.forward = f.forward;
    return view;
}

float ArenaRadius() {
    if (sceneries == nullptr || currentScenery < 0 || currentScenery >= sceneryCount) return 10;
    return sceneries[currentScenery].boundary.x;
}

}  // namespace

void UpdateMatchCamera(double realDelta) {
    if (fighter1 == nullptr || fighter2 == nullptr || fighter1->poses == nullptr || fighter2->poses == nullptr) return;
    FightCameraFrame frame;
    frame.realDelta = realDelta;
    frame.personMatch = appState == Match && !demoMatch;
    frame.paused = matchPhase == Paused;
    frame.arenaRadius = ArenaRadius();
    UpdateFightCamera(CameraViewOf(*fighter1), CameraViewOf(*fighter2), frame);
}

void DrawMatchScene(bool stencil) {
    UpdateListener(cameraEye, cameraTarget, cameraUp);
    ExtractFrustum();
    // The stencil volumes need the light where the view now puts it.
    if (settings.shadowDetail == ShadowHigh) ApplyLight();
    DrawWorld();
    FighterDrawOptions options;
    options.shadowDetail = settings.shadowDetail;
    options.stencil = stencil;
    options.light = lightPosition;
    DrawFighters(fighter1, fighter2, options);
}

void DrawMatch(double realDelta, bool stencil) {
    UpdateMatchCamera(realDelta);
    DrawMatchScene(stencil);
}
