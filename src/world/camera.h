// The two cameras and the view frustum.
//
// The front-end camera circles the menu ring; the fight camera films a
// match like a television director, cutting to a random shot every 20
// seconds (never in a person's match) and circling the scene once in
// frozen time after a kill. Both ease the eye, target and up vector towards
// their goals on real time, so they keep moving in slow motion.
#pragma once

#include <cstdint>

#include "math/matrix4.h"
#include "math/vec3.h"

extern Vec3 cameraEye, cameraTarget, cameraUp;
extern Vec3 eyeGoal, targetGoal, upGoal;
extern float ringAngle;        // degrees: menu ring, kill spin, orbit start
extern float ringTargetAngle;  // the menu ring's goal
extern Vec3 orbitPoint;
extern Vec3 orbitRates;        // degrees per second about x, y, z
extern float cameraEase, cameraEaseGoal;
extern float shotTimer;
extern int32_t shotMode;       // FightShot
extern int32_t shotFocus;      // 0..4
extern float frustumPlanes[6][4];
// Set when an arena is entered: the next fight-camera frame opens the bout.
extern bool fightCameraOpening;
// This frame's fight-camera eye goal as the shot framed it, before the
// scenery moved it (eyeGoal is where it went).
extern Vec3 shotEyeGoal;
// The camera's view matrix as ExtractFrustum found it this frame.
extern double frameViewMatrix[16];
extern bool frameViewKnown;

enum FightShot : int32_t {
    ShotKillSpin = -1,
    ShotSideView = 0,
    ShotOrbit = 1,
    ShotTumble = 2,
    ShotFixedPost = 3,
    ShotOverShoulder = 4,
    ShotHold = 5,
};

constexpr float kShotSeconds = 20.0f;
constexpr float kKillSpinDegreesPerSecond = 80.0f;
constexpr float kArenaEaseGoal = 3.0f;
constexpr float kFirstShotSeconds = 3.0f;

// The window's perspective.
constexpr double kCameraFieldOfView = 45.0;  // degrees, top to bottom
constexpr double kCameraNearPlane = 0.5;
constexpr double kCameraFarPlane = 150.0;
// The framing judges a view at the narrowest usual window shape.
constexpr double kFramingAspect = 4.0 / 3.0;

// What the fight camera needs of one fighter, in world coordinates.
struct CameraFighter {
    Vec3 groundPoint;  // y = 0 under the fighter
    Vec3 neck;         // neck joint position
    Vec3 head;         // head joint position
    Matrix4 headFrame; // orientation × the head joint's absolute matrix
    Vec3 forward;      // facing direction on the ground
    Vec3 bodyCentre;   // the sphere round her body
    float bodyRadius = 2.2f;
    bool fallen = false;  // killed: the other one is the winner
};

// What the fight camera needs of the frame.
struct FightCameraFrame {
    double realDelta = 0;      // frameDelta: the camera runs on real time
    bool personMatch = false;  // a match played by a person: shots hold
    bool paused = false;       // the match is paused: the kill spin waits
    float arenaRadius = 10;    // the current arena's scaled boundary.x
};

// Eases cameraEase, then eye, target and up towards their goals.
void EaseCamera(double f);
// Multiplies the look-at view onto the current modelview matrix.
void LoadCameraView();
// Places the camera at an arena's start, easing in slowly.
void ResetFightCamera(const Vec3& cameraStart);

void UpdateFrontEndCamera(double realDelta);
void UpdateFightCamera(const CameraFighter& fighter1, const CameraFighter& fighter2, const FightCameraFrame& frame);
// The same without loading the view: the goals and the eased step.
void AimFightCamera(const CameraFighter& fighter1, const CameraFighter& fighter2, const FightCameraFrame& frame);

// How a view from `eye` towards `target` shows the two fighters.
struct FightFraming {
    bool inView[2] = {false, false};       // the middle of her body is in the frame
    bool wholeInView[2] = {false, false};  // head and feet, with room to the edges
    // How much of the farther one's sphere shows beside the nearer one's,
    // as a share of its radius: 0 or less, hidden behind her.
    double showing = -1;
    bool winnerFaceSeen = true;  // after a kill: the winner faces the eye
    bool Framed() const;         // both in view, neither hidden
    bool FramedWell() const;     // both whole, clear of each other, the winner's face seen
};
FightFraming FramingOf(const Vec3& eye, const Vec3& target, const Vec3& up, const CameraFighter& fighter1,
                       const CameraFighter& fighter2);
// The eye goal nearest the shot's own `eye` (and the last goal) that
// frames the fight well, and frames it still from halfway along the way
// the camera (cameraEye, cameraTarget) has yet to go; turned about the
// target, drawn back or raised; `eye` itself when it already does or
// nothing near does.
Vec3 FramingEyeGoal(const Vec3& eye, const Vec3& target, const Vec3& lastGoal, const CameraFighter& fighter1,
                    const CameraFighter& fighter2);
// The frustum of a look-at view under the window's perspective; false for
// a view with no direction or one along `up`.
bool FrustumOfView(const Vec3& eye, const Vec3& target, const Vec3& up, double aspect, float planes[6][4]);
// The eye goal `eye` as it stands when none of the current arena's model
// lies between it and the target, either fighter's neck or feet, or
// against its lens; otherwise moved to the nearest place that is clear,
// searched from inside the arena with a margin and above the floor.
Vec3 ClearEyeGoal(const Vec3& eye, const Vec3& target, const CameraFighter& fighter1, const CameraFighter& fighter2);
// None of the current arena's model in the way of that view.
bool EyeSeesTheFight(const Vec3& eye, const Vec3& target, const CameraFighter& fighter1, const CameraFighter& fighter2);
// The arena's triangles readied for those sight lines, once per visit,
// and freed with the visit. Without them the model is read directly.
struct ArenaScene;
void PrepareCameraObstacles(const ArenaScene& scene);
void FreeCameraObstacles();
// The camera's part of a kill: time freezes and the camera circles once.
void StartKillSpin();

// The six planes of the current projection × modelview, normalised.
void ExtractFrustum();
// The same from given column-major matrices.
void ExtractFrustumFrom(const float projection[16], const float modelview[16]);
void FrustumPlanesFrom(const float projection[16], const float modelview[16], float planes[6][4]);
bool SphereInFrustum(const Vec3& centre, float radius);
bool SphereInPlanes(const float planes[6][4], const Vec3& centre, float radius);
