// The match picture: the fight camera, the listener, the frustum, the
// world and the fighters with their shadows.
#include "fight/match_draw.h"

#include <cmath>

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

// Aims the fight camera at the two fighters, then draws the scene through it. Each fighter is
// reduced to a CameraFighter: neck and head carried from model space into the world, plus a sphere
// round the body. AimMatchCamera hands both to the camera with the frame's state, and
// UpdateMatchCamera loads the view if that succeeded. DrawMatchScene works from the camera already
// in place, so DrawMatch updates the camera first.
Vec3 JointInWorld(const Fighter& f, int joint) {
    return f.position + RotateVector(f.orientation, MatrixTranslation(f.poses[joint].absolute));
}

// The sphere round her body: the box of her joints but the blade's tip
// and the hair,
// grown by the flesh round them.
constexpr float kFleshRound = 0.3f;

void MeasureBody(const Fighter& f, CameraFighter& view) {
    Vec3 lo = f.jointPositions[0], hi = lo;
    const int joints = f.jointPositionCount < FirstSoftJoint ? f.jointPositionCount : FirstSoftJoint;
    for (int j = 1; j < joints; ++j) {
        if (j == JointSwordTip) continue;
        const Vec3& p = f.jointPositions[j];
        lo = Vec3(std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z));
        hi = Vec3(std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z));
    }
    view.bodyCentre = (lo + hi) * 0.5;
    // Half the box's diagonal reaches its corners: a box 1.2 by 1.6 by 0 has diagonal 2, giving 1
    // + 0.3 = 1.3.
    view.bodyRadius = static_cast<float>(Length(hi - lo) * 0.5) + kFleshRound;
}

}  // namespace

CameraFighter CameraViewOf(const Fighter& f) {
    CameraFighter view;
    view.groundPoint = GroundPoint(&f);
    view.neck = JointInWorld(f, JointNeck);
    view.head = JointInWorld(f, JointHead);
    // Holds the head's turn under the body's orientation; f.position is not added here, unlike for
    // the neck and head points.
    view.headFrame = Multiply(f.orientation, f.poses[JointHead].absolute);
    view.forward = f.forward;
    view.fallen = f.health < 1;
    // MeasureBody reads joint 0 before its loop, so it needs at least one joint; otherwise the
    // sphere stays as CameraFighter starts out.
    if (f.jointPositions != nullptr && f.jointPositionCount > 0) MeasureBody(f, view);
    return view;
}

namespace {

float ArenaRadius() {
    // Without a valid scenery index the radius falls back to 10, and the table is not read.
    if (sceneries == nullptr || currentScenery < 0 || currentScenery >= sceneryCount) return 10;
    return sceneries[currentScenery].boundary.x;
}

}  // namespace

bool AimMatchCamera(double realDelta) {
    // CameraViewOf reads poses unchecked, so both fighters must have them.
    if (fighter1 == nullptr || fighter2 == nullptr || fighter1->poses == nullptr || fighter2->poses == nullptr)
        return false;
    FightCameraFrame frame;
    frame.realDelta = realDelta;
    frame.personMatch = appState == Match && !demoMatch;
    frame.paused = matchPhase == Paused;
    frame.arenaRadius = ArenaRadius();
    AimFightCamera(CameraViewOf(*fighter1), CameraViewOf(*fighter2), frame);
    return true;
}

void UpdateMatchCamera(double realDelta) {
    // On false no view is loaded here.
    if (AimMatchCamera(realDelta)) LoadCameraView();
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
