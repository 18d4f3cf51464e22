// The fight camera: a random shot every 20 seconds (side view, orbit,
// tumbling orbit, fixed post, over the shoulder, hold) and the kill spin.
#include <cmath>

#include "math/random.h"
#include "core/frame_clock.h"
#include "world/camera.h"

namespace {

constexpr int kShotCount = 6;
constexpr int kFocusCount = 5;
constexpr float kSideViewMinDistance = 7.0f;
const Vec3 kAboveTarget(0, 2, 0);
constexpr float kLowestEye = 0.25f;

// The divisors of the random placements: at least 1, so a tiny arena
// still gets its shots.
int Span(float units) {
    const int span = static_cast<int>(units);
    return span < 1 ? 1 : span;
}

int RandomSign() { return (Rand() & 1) ? -1 : 1; }

Vec3 YawRotated(Vec3 v, float degrees) {
    RotateByEuler(v, 0, degrees, 0);
    return v;
}

void StartOrbit(float radius) {
    ringAngle = static_cast<float>(Rand() % 360);
    float z = static_cast<float>(Rand() % Span(1.5f * radius) + 5);
    if (Rand() & 1) z = -z;
    const float h = static_cast<float>(Rand() % 4 + 2);
    orbitPoint = YawRotated(Vec3(0, h, z), ringAngle);
}

// The first frame of a shot frames from its own goal, not the last one's.
bool freshShot = true;

void StartNewShot(float radius) {
    freshShot = true;
    shotTimer = kShotSeconds;
    if (shotMode != ShotKillSpin) cameraEase = 0;
    shotMode = Rand() % kShotCount;
    shotFocus = Rand() % kFocusCount;
    switch (shotMode) {
    case ShotSideView:
        shotFocus = 0;
        break;
    case ShotOrbit:
        orbitRates = Vec3(0, static_cast<float>(Rand() % 60 - 30), 0);
        StartOrbit(radius);
        break;
    case ShotTumble: {
        const float rx = static_cast<float>(Rand() % 20 - 10);
        const float ry = static_cast<float>(Rand() % 60 - 30);
        const float rz = static_cast<float>(Rand() % 20 - 10);
        orbitRates = Vec3(rx, ry, rz);
        StartOrbit(radius);
        break;
    }
    case ShotFixedPost: {
        const float x = static_cast<float>(Rand() % Span(radius));
        const float y = Rand() % 20 + 0.25f;
        const float z = static_cast<float>(Rand() % Span(radius));
        const int sx = RandomSign();
        const int sz = RandomSign();
        eyeGoal = Vec3(sx * x, y, sz * z);
        break;
    }
    default:
        break;
    }
}

Vec3 FocusPoint(const CameraFighter& f1, const CameraFighter& f2) {
    switch (shotFocus) {
    case 1: return f1.neck;
    case 2: return f2.neck;
    default: return (f1.groundPoint + f2.groundPoint) * 0.5 + kAboveTarget;
    }
}

// Beside the fighters on the side the camera is already on, so that the
// shot does not swing through them when they change places.
Vec3 SideViewEye(const Vec3& p1, const Vec3& p2) {
    Vec3 n(p1.z - p2.z, 0, p2.x - p1.x);
    const double length = Length(n);
    if (length != 0) n = n * (1.0 / length);
    if (Dot(n, cameraEye - targetGoal) < 0) n = n * -1.0;
    const double d = std::fmax(Length(p1 - p2), kSideViewMinDistance);
    return targetGoal + n * (d + 1) + kAboveTarget;
}

// The circle starts, and so ends, where the winner's face is seen, far
// enough out to hold both fighters all the way round.
// Looking down on them a little, one never stands wholly in front of the
// other anywhere on the circle.
constexpr double kKillSpinLowestDegrees = 20;

void FrameKillSpin(const CameraFighter& f1, const CameraFighter& f2) {
    orbitPoint = FramingEyeGoal(orbitPoint, targetGoal, orbitPoint, f1, f2);
    const Vec3 offset = orbitPoint - targetGoal;
    const double lowest = std::hypot(offset.x, offset.z) * std::tan(kKillSpinLowestDegrees * 3.14159265358979 / 180);
    if (offset.y < lowest) orbitPoint.y = static_cast<float>(targetGoal.y + lowest);
}

void TurnKillSpin(double f, const CameraFighter& f1, const CameraFighter& f2) {
    if (ringAngle == 0) FrameKillSpin(f1, f2);
    ringAngle += static_cast<float>(kKillSpinDegreesPerSecond * f);
    if (ringAngle > 360) {
        ringAngle -= 360;
        shotMode = ShotSideView;
        timeScaleTarget = 1;  // time runs again
        shotTimer = -1;       // a new random shot next frame
    }
    eyeGoal = targetGoal + YawRotated(orbitPoint - targetGoal, ringAngle);
}

void MoveOrbit(double f) {
    Vec3 offset = orbitPoint - targetGoal;
    const Vec3 turn = orbitRates * f;
    RotateByEuler(offset, turn.x, turn.y, turn.z);
    orbitPoint = targetGoal + offset;
    eyeGoal = orbitPoint;
    if (orbitPoint.y < kLowestEye) eyeGoal.y = std::fabs(orbitPoint.y);  // never under the ground
}

// A bout opens with the camera flying in to its first shot from the
// arena's start. Where the start is far off or the way in passes behind
// scenery, the flight would open the countdown on empty ground: it starts
// instead from the farthest place on the way out towards the start from
// which the fight is framed and in plain sight.
constexpr double kOpeningStep = 1.0;
constexpr double kLongestOpening = 12.0;  // units of flight at most

void OpenBout(const CameraFighter& f1, const CameraFighter& f2) {
    const Vec3 start = cameraEye;
    const Vec3 away = start - eyeGoal;
    const double length = Length(away);
    Vec3 from = eyeGoal;
    const Vec3 up(0, 1, 0);
    for (double out = kOpeningStep; length > 0 && out <= std::fmin(length, kLongestOpening); out += kOpeningStep) {
        const Vec3 candidate = eyeGoal + away * (out / length);
        if (!FramingOf(candidate, targetGoal, up, f1, f2).Framed() || !EyeSeesTheFight(candidate, targetGoal, f1, f2))
            break;
        from = candidate;
    }
    cameraEye = from;
    cameraTarget = targetGoal;
}

}  // namespace

void AimFightCamera(const CameraFighter& f1, const CameraFighter& f2, const FightCameraFrame& frame) {
    const double f = frame.realDelta;
    // 1, 2. Shots change on their timer, except in a person's match.
    if (!frame.personMatch) shotTimer -= static_cast<float>(f);
    if (shotTimer < 0) StartNewShot(frame.arenaRadius);
    // 3. What the camera looks at.
    targetGoal = FocusPoint(f1, f2);
    // 4. Where the eye goes.
    const Vec3 lastGoal = eyeGoal;
    switch (shotMode) {
    case ShotSideView:
        eyeGoal = SideViewEye(f1.groundPoint, f2.groundPoint);
        break;
    case ShotKillSpin:
        if (!frame.paused) TurnKillSpin(f, f1, f2);
        break;
    case ShotOrbit:
    case ShotTumble:
        MoveOrbit(f);
        break;
    case ShotOverShoulder:
        targetGoal = f2.neck;
        // A fallen fighter 1 has no shoulder to look over: the eye holds
        // where it was rather than tumbling with her head.
        if (!f1.fallen) eyeGoal = f1.head + RotateVector(f1.headFrame, Vec3(-1, 0, 0)) - f1.forward * 2.0;
        break;
    default:  // fixed post and hold keep their eye goal
        break;
    }
    // Within the shot, the eye goal nearest its own that shows both
    // fighters whole and apart; the kill spin keeps its circle.
    if (shotMode != ShotKillSpin) eyeGoal = FramingEyeGoal(eyeGoal, targetGoal, freshShot || cameraEase == 0 ? eyeGoal : lastGoal, f1, f2);
    freshShot = false;
    // A drawn eye that would look at scenery instead of the fight is moved
    // in; the eased step then carries the camera there without a jump.
    shotEyeGoal = eyeGoal;
    eyeGoal = ClearEyeGoal(eyeGoal, targetGoal, f1, f2);
    if (fightCameraOpening) OpenBout(f1, f2);
    fightCameraOpening = false;
    // 5.
    EaseCamera(f);
}

void UpdateFightCamera(const CameraFighter& f1, const CameraFighter& f2, const FightCameraFrame& frame) {
    AimFightCamera(f1, f2, frame);
    LoadCameraView();
}

void StartKillSpin() {
    timeScaleTarget = 0;  // time freezes
    shotMode = ShotKillSpin;
    ringAngle = 0;
    orbitPoint = eyeGoal;
    shotTimer = kShotSeconds;
}
