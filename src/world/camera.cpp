// The camera globals, the eased step shared by both cameras and the
// front-end camera that circles the menu ring.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "world/camera.h"

Vec3 cameraEye, cameraTarget, cameraUp(0, 1, 0);
Vec3 eyeGoal, targetGoal, upGoal(0, 1, 0);
float ringAngle = 0, ringTargetAngle = 0;
Vec3 orbitPoint, orbitRates;
float cameraEase = 0, cameraEaseGoal = 4.0f;
float shotTimer = 0;
int32_t shotMode = ShotSideView;
int32_t shotFocus = 0;
bool fightCameraOpening = false;
Vec3 shotEyeGoal;

namespace {

const Vec3 kRingCentre(0, 3, 0);
const Vec3 kRingEyeOffset(0, -1, 10);  // the eye at (0, 2, 10) before turning

Vec3 Eased(const Vec3& now, const Vec3& goal, double step) { return now + (goal - now) * step; }

void EaseRate(double f) { cameraEase += static_cast<float>((cameraEaseGoal - cameraEase) * f); }

void EaseView(double f) {
    const double step = f * cameraEase;
    cameraEye = Eased(cameraEye, eyeGoal, step);
    cameraTarget = Eased(cameraTarget, targetGoal, step);
    cameraUp = Eased(cameraUp, upGoal, step);
}

}  // namespace

void EaseCamera(double f) {
    EaseRate(f);
    EaseView(f);
}

void LoadCameraView() {
    gluLookAt(cameraEye.x, cameraEye.y, cameraEye.z, cameraTarget.x, cameraTarget.y, cameraTarget.z, cameraUp.x,
              cameraUp.y, cameraUp.z);
}

void ResetFightCamera(const Vec3& cameraStart) {
    // A start below the ground would open the bout looking at the underside
    // of the arena: the eye starts as high above it instead, as the orbit
    // shots keep it.
    cameraEye = cameraStart;
    if (cameraEye.y < 0) cameraEye.y = -cameraEye.y;
    cameraTarget = Vec3(0, 0, 0);
    cameraEase = 0;
    cameraEaseGoal = kArenaEaseGoal;
    shotTimer = kFirstShotSeconds;
    shotMode = ShotSideView;
    shotFocus = 0;
    fightCameraOpening = true;
}

namespace {

// The easing only ever comes closer; once what is left is a small fraction
// of a pixel the view takes its goal, so that a still ring is truly still
// and the menu can paste its letters instead of drawing them again.
constexpr float kSettledDegrees = 1e-3f;  // at the ring's radius, under 1/50 of a pixel
constexpr double kSettledDistance = 1e-4;

void Settle(Vec3& now, const Vec3& goal) {
    if (Length(goal - now) < kSettledDistance) now = goal;
}

}  // namespace

void UpdateFrontEndCamera(double f) {
    targetGoal = kRingCentre;
    Vec3 offset = kRingEyeOffset;
    RotateByEuler(offset, 0, ringAngle, 0);
    eyeGoal = targetGoal + offset;
    upGoal = Vec3(0, 1, 0);
    EaseRate(f);
    ringAngle += static_cast<float>((ringTargetAngle - ringAngle) * f * cameraEase);  // after the goal used it
    if (std::fabs(ringTargetAngle - ringAngle) < kSettledDegrees) ringAngle = ringTargetAngle;
    EaseView(f);
    Settle(cameraEye, eyeGoal);
    Settle(cameraTarget, targetGoal);
    Settle(cameraUp, upGoal);
    LoadCameraView();
}
