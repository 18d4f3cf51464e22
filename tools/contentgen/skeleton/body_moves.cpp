// The fight moves of the body skeleton (model 101), one clip per row of the
// move table, each blocked as key poses: anticipation, action, recovery.
//
// The fighter faces +z with the sword in her right hand; the opponent
// stands 1.5 to 3 units ahead, facing her. Every strike sweeps through the
// opponent's centre line (the column of pelvis, spine, neck and head) inside
// one plane: the overhead chop in the upright plane through it, the diagonal
// cut in a plane tilted across it at neck height, the heavy swing and the
// low sweep in level planes (the heavy swing's blade sloping down to its
// tip), the thrusts along it. Whatever the distance,
// the blade then crosses the column somewhere along its length.
//
// The blade comments give where the grip and the tip are at that key
// (model space of the fighter, world units); the arm turns after them are
// what puts them there. Fist comments do the same for the left hand.
#include "skeleton/clips.h"
#include "skeleton/grip.h"

namespace {

// --- Shared poses -----------------------------------------------------------

// The fighting stance: right foot forward, knees soft, the sword held in
// front of the belly pointing at the opponent's face, the left fist up.
const Pose kStance = WithHands({0, -0.10f, 0}, {
    {JLegUpperR, -25, 0, 0}, {JLegLowerR, 35, 0, 0}, {JFootR, -10, 0, 0},
    {JLegUpperL, 8, 0, 0},   {JLegLowerL, 18, 0, 0}, {JFootL, -26, 0, 0},
    {JSpine1, 4, 0, 0}, {JSpine3, 3, 0, 0}, {JNeck, -4, 0, 0}, {JHead, -3, 0, 0},
    /*blade -0.25 2.5 0.5 > -0.12 4.25 1.22*/ {JArmUpperR, -5, 7, -3}, {JArmLowerR, -33, 54, 56}, {JHandR, 5, 10, 26},
    /*fist 0.5 3.1 1.0*/ {JArmUpperL, -52, -3, 2}, {JArmLowerL, -57, -43, -25}, {JHandL, -6, -3, 0},
});

// Legs of a deep crouch (root 0.45 lower than the stance).
const std::vector<JointTurn> kCrouchLegs = {
    {JLegUpperR, -60, 0, 0}, {JLegLowerR, 95, 0, 0}, {JFootR, -35, 0, 0},
    {JLegUpperL, -45, 0, 0}, {JLegLowerL, 100, 0, 0}, {JFootL, -55, 0, 0},
    {JSpine1, 22, 0, 0}, {JSpine3, 8, 0, 0}, {JNeck, -15, 0, 0}, {JHead, -10, 0, 0},
};
const Pose kCrouch = [] {
    Pose p = kStance;
    p.root.y -= 0.45f;
    for (const JointTurn& t : kCrouchLegs) p = Amend(p, {}, {t});
    return p;
}();

// Legs of a long lunge, right foot forward (root 0.15 lower than the stance).
const Pose kLunge = Amend(kStance, {0, -0.15f, 0}, {
    {JLegUpperR, -50, 0, 0}, {JLegLowerR, 60, 0, 0}, {JFootR, -10, 0, 0},
    {JLegUpperL, 30, 0, 0},  {JLegLowerL, 2, 0, 0},  {JFootL, -22, 0, 0},
});

// Kneeling on both knees (pelvis about 1.0 up).
const Pose kKneel = Amend(kStance, {0, -0.90f, 0}, {
    {JLegUpperR, -5, 0, 0}, {JLegLowerR, 95, 0, 0}, {JFootR, 60, 0, 0},
    {JLegUpperL, 0, 0, 0},  {JLegLowerL, 90, 0, 0}, {JFootL, 60, 0, 0},
});

// Down low on the left knee with the right foot planted in front (root
// 0.65 lower than the stance): low enough to take the head under a blade
// swung at neck height.
const Pose kLowKneel = [] {
    Pose p = Amend(kStance, {0, -0.65f, 0}, {
        {JLegUpperR, -70, 0, 0}, {JLegLowerR, 105, 0, 0}, {JFootR, -35, 0, 0},
        {JLegUpperL, 0, 0, 0},   {JLegLowerL, 82, 0, 0},  {JFootL, 55, 0, 0},
    });
    for (const JointTurn& t : kCrouchLegs)
        if (t.joint != JLegUpperR && t.joint != JLegLowerR && t.joint != JFootR && t.joint != JLegUpperL &&
            t.joint != JLegLowerL && t.joint != JFootL)
            p = Amend(p, {}, {t});
    return p;
}();

// Walk cycle, short fighting steps with the sword kept on guard. Contact:
// both feet down, the named foot in front; passing: the named leg swings
// while the other foot stays planted where the contact put it, half a
// stride behind the root (so the pelvis rises only as far as that leg,
// knee still soft, reaches).
const Pose kContactR = Amend(kStance, {0, 0.07f, 0}, {
    {JLegUpperR, -15, 0, 0}, {JLegLowerR, 15, 0, 0}, {JFootR, 0, 0, 0},
    {JLegUpperL, 5, 0, 0},   {JLegLowerL, 12, 0, 0}, {JFootL, -12, 0, 0},
    {JSpine2, 0, 4, 0},
});
const Pose kContactL = Amend(kStance, {0, 0.07f, 0}, {
    {JLegUpperL, -15, 0, 0}, {JLegLowerL, 15, 0, 0}, {JFootL, 0, 0, 0},
    {JLegUpperR, 5, 0, 0},   {JLegLowerR, 12, 0, 0}, {JFootR, -12, 0, 0},
    {JSpine2, 0, -4, 0},
});
const Pose kPassingL = Amend(kStance, {0, 0.08f, 0}, {
    {JLegUpperR, -6, 0, 0},  {JLegLowerR, 16, 0, 0}, {JFootR, -9, 0, 0},
    {JLegUpperL, -18, 0, 0}, {JLegLowerL, 45, 0, 0}, {JFootL, -15, 0, 0},
});
const Pose kPassingR = Amend(kStance, {0, 0.08f, 0}, {
    {JLegUpperL, -6, 0, 0},  {JLegLowerL, 16, 0, 0}, {JFootL, -9, 0, 0},
    {JLegUpperR, -18, 0, 0}, {JLegLowerR, 45, 0, 0}, {JFootR, -15, 0, 0},
});
// Lifting: the named foot just leaving the ground after a contact, the
// heel first when it is the rear foot, the whole foot when backing up; the
// other foot planted.
const Pose kLiftL = Amend(kStance, {0, 0.06f, 0}, {
    {JLegUpperR, -13, 0, 0}, {JLegLowerR, 20, 0, 0}, {JFootR, -8, 0, 0},
    {JLegUpperL, 0, 0, 0},   {JLegLowerL, 28, 0, 0}, {JFootL, -13, 0, 0},
    {JSpine2, 0, 2, 0},
});
const Pose kLiftR = Amend(kStance, {0, 0.06f, 0}, {
    {JLegUpperL, -13, 0, 0}, {JLegLowerL, 20, 0, 0}, {JFootL, -8, 0, 0},
    {JLegUpperR, 0, 0, 0},   {JLegLowerR, 28, 0, 0}, {JFootR, -13, 0, 0},
    {JSpine2, 0, -2, 0},
});
const Pose kLiftBackR = Amend(kStance, {0, 0.06f, 0}, {
    {JLegUpperL, -1, 0, 0},  {JLegLowerL, 16, 0, 0}, {JFootL, -15, 0, 0},
    {JLegUpperR, -28, 0, 0}, {JLegLowerR, 34, 0, 0}, {JFootR, -8, 0, 0},
    {JSpine2, 0, 2, 0},
});
const Pose kLiftBackL = Amend(kStance, {0, 0.06f, 0}, {
    {JLegUpperR, -1, 0, 0},  {JLegLowerR, 16, 0, 0}, {JFootR, -15, 0, 0},
    {JLegUpperL, -28, 0, 0}, {JLegLowerL, 34, 0, 0}, {JFootL, -8, 0, 0},
    {JSpine2, 0, -2, 0},
});
// Reaching: the named leg about to land, foot still off the ground a
// short way before its contact, so it comes down rather than skidding in;
// the other foot still planted. Forward the heel leads, backing up the toe.
const Pose kReachL = Amend(kStance, {0, 0.055f, 0}, {
    {JLegUpperR, -2, 0, 0},  {JLegLowerR, 18, 0, 0}, {JFootR, -16, 0, 0},
    {JLegUpperL, -26, 0, 0}, {JLegLowerL, 30, 0, 0}, {JFootL, -11, 0, 0},
    {JSpine2, 0, -2, 0},
});
const Pose kReachR = Amend(kStance, {0, 0.055f, 0}, {
    {JLegUpperL, -2, 0, 0},  {JLegLowerL, 18, 0, 0}, {JFootL, -16, 0, 0},
    {JLegUpperR, -26, 0, 0}, {JLegLowerR, 30, 0, 0}, {JFootR, -11, 0, 0},
    {JSpine2, 0, 2, 0},
});
const Pose kReachBackR = Amend(kStance, {0, 0.055f, 0}, {
    {JLegUpperL, -14, 0, 0}, {JLegLowerL, 22, 0, 0}, {JFootL, -8, 0, 0},
    {JLegUpperR, 7, 0, 0},   {JLegLowerR, 16, 0, 0}, {JFootR, -14, 0, 0},
    {JSpine2, 0, -2, 0},
});
const Pose kReachBackL = Amend(kStance, {0, 0.055f, 0}, {
    {JLegUpperR, -14, 0, 0}, {JLegLowerR, 22, 0, 0}, {JFootR, -8, 0, 0},
    {JLegUpperL, 7, 0, 0},   {JLegLowerL, 16, 0, 0}, {JFootL, -14, 0, 0},
    {JSpine2, 0, 2, 0},
});
constexpr float kStride = 0.55f;  // root advance per step

// Lying still after a fall: the pelvis turned flat, each pose raised until
// the skin that bears her (seat, chest, the shoulder and hip she lies on)
// rests on the ground instead of sinking into it; both arms on the ground
// and the blade flat beside her.
const Pose kLyingBack = Amend(kStance, {0, -1.58f, 0}, {
    {JPelvis, -90, 0, 0}, {JLegUpperR, -4, 0, 6}, {JLegLowerR, 6, 0, 0}, {JFootR, 30, 0, 0},
    {JLegUpperL, -2, 0, -10}, {JLegLowerL, 10, 0, 0}, {JFootL, 30, 0, 0},
    {JSpine1, 0, 0, 0}, {JSpine3, 0, 0, 0}, {JNeck, 0, 50, 0}, {JHead, 0, 38, 0},
    {JArmUpperR, 0, 0, -70}, {JArmLowerR, -20, 0, 0}, {JHandR, 120, -30, 0},
    {JArmUpperL, 0, 0, 40}, {JArmLowerL, -30, 0, 0}, {JHandL, 0, 0, 0},
});
const Pose kLyingFace = Amend(kStance, {0, -1.56f, 0}, {
    {JPelvis, 88, 0, 0}, {JLegUpperR, 2, 0, 8}, {JLegLowerR, 15, 0, 0}, {JFootR, 40, 0, 0},
    {JLegUpperL, 0, 0, -6}, {JLegLowerL, 5, 0, 0}, {JFootL, 45, 0, 0},
    {JSpine1, -6, 0, 0}, {JSpine3, -4, 0, 0}, {JNeck, -20, -60, 0}, {JHead, -5, -25, 0},
    {JArmUpperR, -150, 0, -20}, {JArmLowerR, -30, 0, 0}, {JHandR, -12, -90, 0},
    {JArmUpperL, 10, 0, 25}, {JArmLowerL, -20, 0, 0}, {JHandL, 0, 0, 0},
});
const Pose kLyingSide = Amend(kStance, {0, -1.38f, 0}, {
    {JPelvis, 0, -10, 88}, {JLegUpperR, -35, 0, 8}, {JLegLowerR, 50, 0, -8}, {JFootR, -10, 0, 0},
    {JLegUpperL, -15, 0, 0}, {JLegLowerL, 30, 0, 0}, {JFootL, -10, 0, 0},
    {JSpine1, 8, 0, 0}, {JSpine3, 6, 0, 0}, {JNeck, 10, 0, -40}, {JHead, 0, 0, -10},
    {JArmUpperR, 120, 60, -90}, {JArmLowerR, -20, 0, 0}, {JHandR, -30, 90, 0},
    {JArmUpperL, -30, 0, -90}, {JArmLowerL, -40, 0, 0}, {JHandL, 0, 0, 0},
});
const Pose kLyingSideL = Amend(kStance, {0, -1.37f, 0}, {
    {JPelvis, 0, 10, -88}, {JLegUpperR, -20, 0, 0}, {JLegLowerR, 35, 0, 0}, {JFootR, -10, 0, 0},
    {JLegUpperL, -40, 0, -8}, {JLegLowerL, 60, 0, 8}, {JFootL, -10, 0, 0},
    {JSpine1, 10, 0, 0}, {JSpine3, 5, 0, 0}, {JNeck, 5, 0, 40}, {JHead, 0, 0, 10},
    {JArmUpperR, -150, -60, -150}, {JArmLowerR, -50, 0, 0}, {JHandR, 0, 90, -60},
    {JArmUpperL, 0, 30, -45}, {JArmLowerL, -20, 0, 0}, {JHandL, 0, 0, 0},
});

// Frames of smoothing on the joints that carry the head (see Clip): every
// move that plays once, and more for the falls, which end in the floor's
// hard stop.
constexpr float kSteadyMove = 1.5f;
constexpr float kSteadyFall = 2.5f;
constexpr float kSteadyStrike = 1.0f;  // the chop, whose blade must still meet the high guard in time

// --- Stance and movement ----------------------------------------------------

const Clip kStanceClip = {"stance", {
    {16, &kStance, {}, {}},
    {17, &kStance, {}, {}},
}};

const Clip kWalkForward = {"walk forward", {
    {157, &kStance, {}, {}},
    {159, &kStance, {0, -0.03f, 0}, {{JLegUpperR, -20, 0, 0}, {JLegLowerR, 24, 0, 0}, {JFootR, -4, 0, 0},
                                     {JLegUpperL, 6, 0, 0}, {JLegLowerL, 14, 0, 0}, {JFootL, -18, 0, 0}}},
    {161, &kContactR, {}, {}},
    {162, &kLiftL, {0, 0, kStride * 0.25f}, {}},
    {163, &kPassingL, {0, 0, kStride * 0.5f}, {}},
    {164, &kReachL, {0, 0, kStride * 0.75f}, {}},
    {165, &kContactL, {0, 0, kStride}, {}},
    {166, &kLiftR, {0, 0, kStride * 1.25f}, {}},
    {167, &kPassingR, {0, 0, kStride * 1.5f}, {}},
    {168, &kReachR, {0, 0, kStride * 1.75f}, {}},
    {169, &kContactR, {0, 0, kStride * 2}, {}},
}};

const Clip kWalkBack = {"walk back", {
    {170, &kStance, {}, {}},
    {172, &kStance, {0, -0.03f, 0}, {{JLegUpperR, -20, 0, 0}, {JLegLowerR, 24, 0, 0}, {JFootR, -4, 0, 0},
                                     {JLegUpperL, 6, 0, 0}, {JLegLowerL, 14, 0, 0}, {JFootL, -18, 0, 0}}},
    {174, &kContactR, {}, {}},
    {175, &kLiftBackR, {0, 0, -kStride * 0.25f}, {}},
    {176, &kPassingR, {0, 0, -kStride * 0.5f}, {}},
    {177, &kReachBackR, {0, 0, -kStride * 0.75f}, {}},
    {178, &kContactL, {0, 0, -kStride}, {}},
    {179, &kLiftBackL, {0, 0, -kStride * 1.25f}, {}},
    {180, &kPassingL, {0, 0, -kStride * 1.5f}, {}},
    {181, &kReachBackL, {0, 0, -kStride * 1.75f}, {}},
    {182, &kContactR, {0, 0, -kStride * 2}, {}},
}};

// Duck and hop back out of reach.
const Clip kEvadeBack = {"evade back", {
    {183, &kStance, {}, {}},
    {185, &kCrouch, {}, {/*blade -0.3 2.2 0.4 > 0.1 3.4 1.8*/ {JArmUpperR, 22, 27, -29}, {JArmLowerR, -55, 90, 57}, {JHandR, 2, 10, 15}}},
    {187, &kCrouch, {0, 0.25f, -0.45f}, {{JLegUpperR, -40, 0, 0}, {JLegLowerR, 70, 0, 0}, {JLegUpperL, -30, 0, 0},
                                         {JLegLowerL, 75, 0, 0}, /*blade -0.3 2.6 0.3 > 0.0 3.9 1.5*/ {JArmUpperR, 0, 23, -44}, {JArmLowerR, -70, 86, 72}, {JHandR, 16, 1, 9}}},
    {189, &kCrouch, {0, 0.05f, -0.75f}, {/*blade -0.3 2.2 0.4 > 0.1 3.4 1.8*/ {JArmUpperR, -38, 21, -50}, {JArmLowerR, -78, 40, 67}, {JHandR, 24, -10, -3}}},
    {191, &kStance, {0, 0, -0.8f}, {}},
}, kSteadyMove};

// Duck under and dart forward.
const Clip kEvadeForward = {"evade forward", {
    {192, &kStance, {}, {}},
    {194, &kCrouch, {}, {/*blade -0.3 2.1 0.5 > -0.1 2.9 2.2*/ {JArmUpperR, 5, 16, -28}, {JArmLowerR, -33, 80, 71}, {JHandR, -18, -8, 32}}},
    {196, &kCrouch, {0, -0.05f, 0.4f}, {{JSpine1, 35, 0, 0}, /*blade -0.4 1.9 0.6 > -0.4 2.2 2.5*/ {JArmUpperR, 31, 5, -17}, {JArmLowerR, -18, 76, 54}, {JHandR, -30, 18, 24}}},
    {198, &kCrouch, {0, 0.1f, 0.7f}, {/*blade -0.3 2.1 0.5 > -0.1 2.9 2.2*/ {JArmUpperR, 40, -2, 2}, {JArmLowerR, -0, 68, 39}, {JHandR, -34, 38, 15}}},
    {200, &kStance, {0, 0, 0.8f}, {}},
}, kSteadyMove};

// Crouch, spring up with the knees tucked, land a little forward. A shallow,
// upright crouch and a hop of half a unit, the feet tucked well above a low sweep,
// keep the body's changes of speed gentle enough for the hair and chest
// bodies to follow.
const Pose kSpringCrouch = Amend(kCrouch, {0, 0.2f, 0}, {
    {JSpine1, 8, 0, 0}, {JSpine3, 3, 0, 0}, {JNeck, -6, 0, 0}, {JHead, -4, 0, 0},
});
const Clip kJump = {"jump", {
    {440, &kStance, {}, {}},
    {443, &kSpringCrouch, {}, {}},
    {446, &kStance, {0, 0.12f, 0.1f}, {{JLegUpperR, -5, 0, 0}, {JLegLowerR, 5, 0, 0}, {JFootR, 30, 0, 0},
                                      {JLegUpperL, 5, 0, 0}, {JLegLowerL, 5, 0, 0}, {JFootL, 30, 0, 0},
                                      {JSpine1, 2, 0, 0}, /*blade -0.5 3.3 0.3 > -0.6 4.9 1.3*/ {JArmUpperR, 24, -1, -53}, {JArmLowerR, -51, 86, 73}, {JHandR, -19, -7, 36}}},
    {449, &kStance, {0, 0.4f, 0.25f}, {{JLegUpperR, -80, 0, 0}, {JLegLowerR, 120, 0, 0}, {JFootR, 10, 0, 0},
                                       {JLegUpperL, -70, 0, 0}, {JLegLowerL, 125, 0, 0}, {JFootL, 10, 0, 0},
                                       {JSpine1, 12, 0, 0}, /*blade -0.5 3.3 0.3 > -0.6 4.9 1.3*/ {JArmUpperR, 9, -3, 28}, {JArmLowerR, 0, 14, 4}, {JHandR, -72, 6, -22}}},
    {450, &kStance, {0, 0.39f, 0.29f}, {{JLegUpperR, -75, 0, 0}, {JLegLowerR, 112, 0, 0}, {JFootR, 10, 0, 0},
                                       {JLegUpperL, -65, 0, 0}, {JLegLowerL, 115, 0, 0}, {JFootL, 10, 0, 0},
                                       {JSpine1, 10, 0, 0}, {JArmUpperR, 9, -3, 28}, {JArmLowerR, 0, 14, 4}, {JHandR, -72, 6, -22}}},
    {452, &kStance, {0, 0.24f, 0.35f}, {{JLegUpperR, -40, 0, 0}, {JLegLowerR, 60, 0, 0}, {JFootR, 10, 0, 0},
                                       {JLegUpperL, -30, 0, 0}, {JLegLowerL, 55, 0, 0}, {JFootL, 10, 0, 0}, {JSpine1, 8, 0, 0}}},
    {455, &kSpringCrouch, {0, 0, 0.4f}, {}},
    {459, &kStance, {0, 0, 0.4f}, {}},
}, kSteadyMove};

// --- Guards -----------------------------------------------------------------

// Back and up: lean away with the blade slanted across the chest, low at
// the right hip, high past the left shoulder; it crosses the centre line at
// chest height half a unit in front, where thrusts come in.
const Clip kGuardBack = {"guard back", {
    {130, &kStance, {}, {}},
    {132, &kStance, {}, {{JSpine1, -3, 0, 0}, /*blade -0.3 2.5 0.55 > 0.4 3.6 2.0*/ {JArmUpperR, -16, 19, -10}, {JArmLowerR, -39, 39, 43}, {JHandR, -1, -31, 43}}},
    {134, &kStance, {}, {{JSpine1, -8, 0, 0}, {JSpine3, -3, 0, 0}, {JNeck, 4, 0, 0},
                         {JLegUpperR, -30, 0, 0}, {JLegLowerR, 30, 0, 0}, {JFootR, 0, 0, 0},
                         /*blade -0.3 2.5 0.8 > 0.95 3.9 1.05*/ {JArmUpperR, -28, 35, -4}, {JArmLowerR, -12, 31, 12}, {JHandR, -6, -3, 22}}},
    {136, &kStance, {}, {{JSpine1, -3, 0, 0}, /*blade -0.3 2.5 0.55 > 0.4 3.6 2.0*/ {JArmUpperR, -19, 22, -15}, {JArmLowerR, -34, 41, 46}, {JHandR, -6, -29, 35}}},
    {138, &kStance, {}, {}},
}};

// Forward and up: a roof over the head, the blade level above the brow and
// reaching out over the left shoulder, where chops and diagonal cuts come in.
const Clip kGuardHigh = {"guard high", {
    {139, &kStance, {}, {}},
    {141, &kStance, {}, {/*blade -0.35 3.2 0.5 > 0.6 4.4 1.8*/ {JArmUpperR, -42, 19, -8}, {JArmLowerR, -75, 63, 76}, {JHandR, 36, -89, 0}}},
    {143, &kStance, {}, {{JSpine1, 0, 0, 0}, {JSpine3, 0, 8, 0}, /*blade -0.45 3.75 0.45 > 1.31 4.3 0.9*/ {JArmUpperR, -84, 28, -43}, {JArmLowerR, -124, 82, 90}, {JHandR, 7, -90, -29}, /*fist 0.35 3.85 0.55*/ {JArmUpperL, -87, 12, 69}, {JArmLowerL, -48, -18, 6}, {JHandL, 0, 0, 0}}},
    {145, &kStance, {}, {/*blade -0.35 3.2 0.5 > 0.6 4.4 1.8*/ {JArmUpperR, -38, 22, -28}, {JArmLowerR, -95, 68, 65}, {JHandR, 35, -77, -1}}},
    {147, &kStance, {}, {}},
}};

// Down: crouched a little, the blade hanging point-down in front of the legs.
const Clip kGuardLow = {"guard low", {
    {148, &kStance, {}, {}},
    {150, &kCrouch, {0, -0.1f, 0}, {/*blade*/ {JArmUpperR, -24, 15, -5}, {JArmLowerR, -32, -4, 82}, {JHandR, 8, -51, 24}}},
    {152, &kLowKneel, {}, {/*blade*/ {JArmUpperR, -41, 32, 10}, {JArmLowerR, 0, -3, 5}, {JHandR, -18, -29, 33}}},
    {154, &kCrouch, {0, 0.1f, 0}, {/*blade*/ {JArmUpperR, -25, 9, -1}, {JArmLowerR, -27, -1, 80}, {JHandR, 9, -55, 22}}},
    {156, &kStance, {}, {}},
}, kSteadyMove, {152}};

// --- Attacks ----------------------------------------------------------------

// Attack and up: the overhead chop. The sword goes up behind the head and
// hangs there (the tell), then comes straight down the centre line.
const Clip kChop = {"chop", {
    {2, &kStance, {}, {}},
    {4, &kStance, {}, {{JSpine1, 0, 0, 0}, /*blade -0.35 3.5 0.35 > -0.3 5.3 -0.2*/ {JArmUpperR, -52, -23, -44}, {JArmLowerR, -94, 67, 45}, {JHandR, -9, -31, 29}, /*fist 0.1 3.3 0.4*/ {JArmUpperL, -48, -41, -32}, {JArmLowerL, -52, -75, -51}, {JHandL, 0, 0, 0}}},
    {6, &kStance, {}, {{JSpine1, -6, 0, 0}, {JSpine3, -3, 0, 0}, /*blade -0.15 4.0 -0.05 > -0.1 5.0 -1.7*/ {JArmUpperR, -80, -39, -69}, {JArmLowerR, -86, 19, 43}, {JHandR, -11, -32, 19}, /*fist 0.05 3.9 0.0*/ {JArmUpperL, -73, -80, -56}, {JArmLowerL, -26, -51, -29}, {JHandL, 0, 0, -0}}},
    {8, &kStance, {}, {{JSpine1, -8, 0, 0}, {JSpine3, -4, 0, 0}, /*blade -0.12 4.05 -0.15 > -0.08 4.9 -1.85*/ {JArmUpperR, -85, -39, -72}, {JArmLowerR, -81, 10, 42}, {JHandR, -11, -32, 18}, /*fist 0.05 3.9 0.0*/ {JArmUpperL, -73, -77, -57}, {JArmLowerL, -25, -47, -27}, {JHandL, 0, 0, -0}}},
    {9, &kStance, {0, -0.03f, 0.05f}, {{JSpine1, 0, 0, 0}, /*blade -0.08 3.95 0.45 > -0.05 5.3 1.8*/ {JArmUpperR, -98, -23, -66}, {JArmLowerR, -103, 10, 82}, {JHandR, -13, -77, 18}, /*fist 0.05 3.8 0.45*/ {JArmUpperL, -72, -78, -57}, {JArmLowerL, -27, -47, -29}, {JHandL, 0, 0, -0}}},
    {10, &kStance, {0, -0.06f, 0.1f}, {{JSpine1, 10, 0, 0}, {JSpine3, 6, 0, 0}, /*blade -0.05 3.4 0.8 > -0.03 3.75 2.65*/ {JArmUpperR, -80, -13, -64}, {JArmLowerR, -80, 51, 84}, {JHandR, -29, -90, -1}, /*fist 0.1 3.0 0.6*/ {JArmUpperL, -34, -42, -23}, {JArmLowerL, -53, -86, -55}, {JHandL, -0, -0, 0}}},
    {11, &kStance, {0, -0.1f, 0.1f}, {{JSpine1, 16, 0, 0}, {JSpine3, 8, 0, 0}, /*blade -0.03 2.8 0.9 > 0.0 1.75 2.45*/ {JArmUpperR, -61, 24, -71}, {JArmLowerR, -67, 63, 90}, {JHandR, -33, -90, -7}, /*fist 0.1 3.0 0.6*/ {JArmUpperL, -33, -64, -24}, {JArmLowerL, -57, -90, -59}, {JHandL, -0, 0, 0}}},
    {13, &kStance, {0, -0.06f, 0.05f}, {{JSpine1, 12, 0, 0}, /*blade 0.0 2.3 0.7 > 0.1 0.55 1.35*/ {JArmUpperR, -59, 62, -65}, {JArmLowerR, -71, 10, 80}, {JHandR, -10, -89, 13}}},
    {16, &kStance, {}, {}},
}, kSteadyStrike};

// Attack and forward: the diagonal cut from over the right shoulder down to
// the left hip, in a plane that crosses the centre line at neck height.
const Clip kDiagonal = {"diagonal cut", {
    {17, &kStance, {}, {}},
    {19, &kStance, {}, {{JSpine2, 0, -8, 0}, {JSpine4, 0, -8, 0}, /*blade -0.55 3.3 0.2 > -1.0 4.8 -0.6*/ {JArmUpperR, -32, -33, -7}, {JArmLowerR, -81, 90, 50}, {JHandR, -8, -15, 20}}},
    {21, &kStance, {}, {{JSpine2, 0, -14, 0}, {JSpine4, 0, -14, 0}, {JSpine1, -4, 0, 0}, /*blade -0.65 3.8 0.0 > -1.3 5.0 -1.3*/ {JArmUpperR, -66, -25, -38}, {JArmLowerR, -90, 44, 61}, {JHandR, -15, -21, 10}}},
    {22, &kStance, {}, {{JSpine2, 0, -15, 0}, {JSpine4, 0, -15, 0}, {JSpine1, -5, 0, 0}, /*blade -0.7 3.85 -0.05 > -1.4 5.0 -1.4*/ {JArmUpperR, -68, -27, -41}, {JArmLowerR, -90, 34, 61}, {JHandR, -17, -25, 8}}},
    {23, &kStance, {0, 0, 0.05f}, {{JSpine2, 0, -8, 0}, {JSpine4, 0, -6, 0}, /*blade -0.6 3.9 0.45 > -1.76 5.06 1.4*/ {JArmUpperR, -82, -16, -40}, {JArmLowerR, -105, 34, 85}, {JHandR, -15, -53, 16}}},
    {24, &kStance, {0, -0.03f, 0.1f}, {{JSpine2, 0, 0, 0}, {JSpine4, 0, 0, 0}, {JSpine1, 6, 0, 0}, /*blade -0.45 3.75 0.8 > -0.45 3.75 2.7*/ {JArmUpperR, -84, 3, -38}, {JArmLowerR, -109, 45, 90}, {JHandR, -30, -69, 4}}},
    {25, &kStance, {0, -0.05f, 0.1f}, {{JSpine2, 0, 8, 0}, {JSpine4, 0, 8, 0}, {JSpine1, 10, 0, 0}, /*blade -0.25 3.55 0.9 > 0.78 2.52 2.12*/ {JArmUpperR, -83, 14, -39}, {JArmLowerR, -107, 66, 90}, {JHandR, -48, -90, -18}}},
    {26, &kStance, {0, -0.06f, 0.1f}, {{JSpine2, 0, 12, 0}, {JSpine4, 0, 12, 0}, {JSpine1, 12, 0, 0}, /*blade 0.0 3.3 0.8 > 1.34 1.96 0.8*/ {JArmUpperR, -91, 56, -52}, {JArmLowerR, -99, 84, 88}, {JHandR, -54, -90, -29}}},
    {28, &kStance, {0, -0.05f, 0.05f}, {{JSpine2, 0, 14, 0}, {JSpine4, 0, 10, 0}, {JSpine1, 12, 0, 0}, /*blade 0.3 2.4 0.55 > 1.1 0.8 1.0*/ {JArmUpperR, -58, 76, -65}, {JArmLowerR, -85, 25, 75}, {JHandR, -13, -81, 10}}},
    {31, &kStance, {}, {}},
}, kSteadyMove};

// Attack, forward and down: chamber the right knee, snap the foot into the
// opponent's belly with a step in, re-chamber, step down.
const Clip kKick = {"kick", {
    {32, &kStance, {}, {}},
    {34, &kStance, {0, 0, 0.1f}, {{JLegUpperR, -75, 0, 0}, {JLegLowerR, 110, 0, 0}, {JFootR, 20, 0, 0},
                                  {JLegUpperL, 0, 0, 0}, {JLegLowerL, 10, 0, 0}, {JFootL, -10, 0, 0},
                                  {JSpine1, -10, 0, 0}, /*blade -0.5 2.9 0.2 > -0.7 4.2 1.4*/ {JArmUpperR, 33, 19, -51}, {JArmLowerR, -53, 87, 68}, {JHandR, -27, -7, 22}, /*fist 0.5 3.0 0.3*/ {JArmUpperL, -11, 15, 9}, {JArmLowerL, -60, -82, -59}, {JHandL, 0, -0, 0}}},
    {36, &kStance, {0, 0, 0.15f}, {{JLegUpperR, -85, 8, 0}, {JLegLowerR, 115, 0, 0}, {JFootR, 20, 0, 0},
                                   {JLegUpperL, 0, 0, 0}, {JLegLowerL, 10, 0, 0}, {JFootL, -10, 0, 0},
                                   {JSpine1, -14, 0, 0}, /*blade -0.5 2.9 0.2 > -0.7 4.2 1.4*/ {JArmUpperR, 32, 19, -51}, {JArmLowerR, -53, 86, 69}, {JHandR, -27, -10, 24}, /*fist 0.5 3.0 0.3*/ {JArmUpperL, -11, 14, 9}, {JArmLowerL, -59, -81, -58}, {JHandL, -0, -0, 0}}},
    {38, &kStance, {0, 0.02f, 0.45f}, {{JLegUpperR, -88, 10, 0}, {JLegLowerR, 8, 0, 0}, {JFootR, -30, 0, 0},
                                      {JLegUpperL, 0, 0, 0}, {JLegLowerL, 5, 0, 0}, {JFootL, -5, 0, 0},
                                      {JSpine1, -20, 0, 0}, {JSpine3, -5, 0, 0}, {JNeck, 10, 0, 0}, /*blade -0.8 2.9 0.0 > -1.6 3.9 -1.4*/ {JArmUpperR, 86, -18, -61}, {JArmLowerR, -58, 74, 75}, {JHandR, -54, 13, 15}, /*fist 0.7 3.2 0.5*/ {JArmUpperL, -24, 21, 17}, {JArmLowerL, -62, -60, -55}, {JHandL, -0, -0, -0}}},
    {39, &kStance, {0, 0.02f, 0.5f}, {{JLegUpperR, -88, 10, 0}, {JLegLowerR, 5, 0, 0}, {JFootR, -30, 0, 0},
                                     {JLegUpperL, 0, 0, 0}, {JLegLowerL, 5, 0, 0}, {JFootL, -5, 0, 0},
                                     {JSpine1, -20, 0, 0}, {JSpine3, -5, 0, 0}, {JNeck, 10, 0, 0}, /*blade -0.8 2.9 0.0 > -1.6 3.9 -1.4*/ {JArmUpperR, 94, -16, -63}, {JArmLowerR, -60, 74, 75}, {JHandR, -54, 12, 19}, /*fist 0.7 3.2 0.5*/ {JArmUpperL, -24, 25, 18}, {JArmLowerL, -64, -63, -56}, {JHandL, -0, -0, 0}}},
    {41, &kStance, {0, 0, 0.5f}, {{JLegUpperR, -75, 5, 0}, {JLegLowerR, 110, 0, 0}, {JFootR, 20, 0, 0},
                                  {JLegUpperL, 0, 0, 0}, {JLegLowerL, 10, 0, 0}, {JFootL, -10, 0, 0},
                                  {JSpine1, -8, 0, 0}, /*blade -0.5 2.9 0.2 > -0.7 4.2 1.4*/ {JArmUpperR, 99, 6, -57}, {JArmLowerR, -45, 90, 57}, {JHandR, -27, 34, 13}, /*fist 0.5 3.0 0.3*/ {JArmUpperL, 8, 93, -15}, {JArmLowerL, -74, -90, -67}, {JHandL, 0, -0, -0}}},
    {43, &kStance, {0, -0.05f, 0.5f}, {}},
    {46, &kStance, {0, 0, 0.5f}, {}},
}, kSteadyMove};

// Attack, back and up: the lunging thrust. Draw the sword back to the hip,
// hold, then drive it along the centre line at chest height on a long lunge.
const Clip kLungeThrust = {"lunge thrust", {
    {47, &kStance, {}, {}},
    {49, &kStance, {0, -0.05f, 0}, {{JSpine2, 0, -8, 0}, {JSpine4, 0, -5, 0}, /*blade -0.55 2.6 -0.5 > -0.08 2.85 1.3*/ {JArmUpperR, 66, -2, -49}, {JArmLowerR, -20, 90, 42}, {JHandR, -20, 6, -2}, /*fist 0.4 3.1 0.6*/ {JArmUpperL, -37, 23, 15}, {JArmLowerL, -65, -82, -63}, {JHandL, 0, 0, 0}}},
    {51, &kStance, {0, -0.08f, -0.05f}, {{JSpine2, 0, -6, 0}, {JSpine4, 0, -4, 0}, {JSpine1, 0, 0, 0}, /*blade -0.55 2.6 -0.5 > -0.08 2.85 1.3*/ {JArmUpperR, 66, -2, -49}, {JArmLowerR, -20, 90, 42}, {JHandR, -20, 6, -2}, /*fist 0.4 3.1 0.6*/ {JArmUpperL, -36, 26, 15}, {JArmLowerL, -60, -65, -57}, {JHandL, 0, 0, -0}}},
    {52, &kLunge, {0, 0.05f, 0.2f}, {{JSpine1, 4, 0, 0}, /*blade -0.12 2.8 0.5 > -0.05 2.85 2.4*/ {JArmUpperR, 42, 56, 20}, {JArmLowerR, -69, 78, 77}, {JHandR, -3, -18, 24}}},
    {53, &kLunge, {0, 0, 0.5f}, {{JSpine1, 10, 0, 0}, {JSpine2, 0, 4, 0}, /*blade -0.05 2.8 1.5 > 0.0 2.85 3.4*/ {JArmUpperR, -32, 45, 19}, {JArmLowerR, -92, 25, 75}, {JHandR, 12, -54, 27}, /*fist 0.8 2.8 -0.4*/ {JArmUpperL, 58, 26, 33}, {JArmLowerL, 0, -5, -6}, {JHandL, -0, -0, 0}}},
    {54, &kLunge, {0, 0, 0.67f}, {{JSpine1, 12, 0, 0}, {JSpine2, 0, 6, 0}, /*blade -0.02 2.82 1.8 > 0.0 2.85 3.7*/ {JArmUpperR, -45, 43, 17}, {JArmLowerR, -89, 14, 69}, {JHandR, 12, -58, 25}, /*fist 0.8 2.8 -0.4*/ {JArmUpperL, 53, 29, 28}, {JArmLowerL, 0, 11, 1}, {JHandL, -0, -0, 0}}},
    {56, &kLunge, {0, 0, 0.7f}, {{JSpine1, 12, 0, 0}, {JSpine2, 0, 6, 0}, /*blade -0.02 2.82 1.8 > 0.0 2.85 3.7*/ {JArmUpperR, -47, 41, 15}, {JArmLowerR, -84, 14, 65}, {JHandR, 10, -60, 23}, /*fist 0.8 2.8 -0.4*/ {JArmUpperL, 52, 28, 26}, {JArmLowerL, 0, 15, 2}, {JHandL, -0, -0, 0}}},
    {58, &kStance, {0, -0.05f, 0.7f}, {/*blade -0.2 2.5 1.2 > -0.05 3.3 2.9*/ {JArmUpperR, 5, 21, 10}, {JArmLowerR, -64, 33, 62}, {JHandR, 24, -34, 46}}},
    {61, &kStance, {0, 0, 0.7f}, {}},
}, kSteadyMove};

// Attack and forward and up: the head butt. Rear back, then throw the
// forehead into the opponent's face on a step in.
const Clip kHeadButt = {"head butt", {
    {62, &kStance, {}, {}},
    {64, &kStance, {0, -0.05f, -0.05f}, {{JSpine1, -3, 0, 0}, {JSpine3, -2, 0, 0}, {JNeck, -3, 0, 0}, /*blade -0.7 2.6 0.0 > -1.0 3.5 1.6*/ {JArmUpperR, 32, 13, -47}, {JArmLowerR, -37, 62, 73}, {JHandR, -16, -26, 19}, /*fist 0.7 2.6 0.0*/ {JArmUpperL, 24, 10, 28}, {JArmLowerL, -49, -64, -47}, {JHandL, -0, -0, 0}}},
    {65, &kStance, {0, -0.05f, -0.08f}, {{JSpine1, -3, 0, 0}, {JSpine3, -2, 0, 0}, {JNeck, -3, 0, 0}, /*blade -0.7 2.6 0.0 > -1.0 3.5 1.6*/ {JArmUpperR, 27, 16, -46}, {JArmLowerR, -39, 57, 73}, {JHandR, -13, -29, 20}, /*fist 0.7 2.6 0.0*/ {JArmUpperL, 19, 9, 25}, {JArmLowerL, -48, -61, -45}, {JHandL, -0, -0, 0}}},
    {68, &kLunge, {0, 0.1f, 0.5f}, {{JSpine1, 14, 0, 0}, {JSpine3, 9, 0, 0}, {JNeck, 7, 0, 0}, {JHead, 8, 0, 0},
                                    /*blade -0.8 2.4 0.3 > -1.2 2.9 2.1*/ {JArmUpperR, 46, -13, -28}, {JArmLowerR, -16, 47, 44}, {JHandR, -47, -3, -11}, /*fist 0.8 2.4 0.5*/ {JArmUpperL, 34, 10, 24}, {JArmLowerL, -33, -50, -35}, {JHandL, -0, -0, -0}}},
    {69, &kLunge, {0, 0.1f, 0.6f}, {{JSpine1, 16, 0, 0}, {JSpine3, 10, 0, 0}, {JNeck, 8, 0, 0}, {JHead, 9, 0, 0},
                                    /*blade -0.8 2.4 0.3 > -1.2 2.9 2.1*/ {JArmUpperR, 42, -22, -20}, {JArmLowerR, -10, 36, 33}, {JHandR, -56, -3, -16}, /*fist 0.8 2.4 0.5*/ {JArmUpperL, 35, 10, 19}, {JArmLowerL, -27, -44, -30}, {JHandL, 0, -0, 0}}},
    // The recoil off the blow eases back over two frames: snapped back in
    // one, the head would whip the hair off its lattice.
    {70, &kStance, {0, 0.06f, 0.6f}, {{JSpine1, 11, 0, 0}, {JSpine3, 7, 0, 0}, {JNeck, 4, 0, 0}, {JHead, 5, 0, 0}}},
    {71, &kStance, {0, 0.02f, 0.6f}, {{JSpine1, 6, 0, 0}, {JSpine3, 4, 0, 0}, {JNeck, 0, 0, 0}, {JHead, 1, 0, 0}}},
    {72, &kStance, {0, 0, 0.6f}, {}},
}, kSteadyMove};

// Attack, back and down: the flurry, short stabs along the centre line for
// as long as the key is held (frames 81 to 89 loop). Each stab is cocked
// at the right hip, the blade beside the body, and driven in from there.
// The flurry's cocked pose, where its loop starts and ends.
const Pose kFlurryCocked = Amend(kStance, {}, {{JSpine2, 0, -10, 0}, /*blade -0.55 2.6 -0.5 > -0.08 2.85 1.3*/ {JArmUpperR, 65, -1, -40}, {JArmLowerR, -20, 88, 37}, {JHandR, -23, -0, -10}});
const Clip kFlurry = {"flurry", {
    {77, &kStance, {}, {}},
    {79, &kStance, {}, {{JSpine2, 0, -8, 0}, /*blade -0.6 2.7 -0.4 > -0.5 3.75 1.2*/ {JArmUpperR, 70, -5, -52}, {JArmLowerR, -25, 88, 41}, {JHandR, -47, 9, -11}}},
    {81, &kFlurryCocked, {}, {}},
    {82, &kStance, {}, {{JSpine1, 5, 0, 0}, {JSpine2, 0, -2, 0}, /*blade -0.16 2.82 0.4 > 0.0 2.85 2.3*/ {JArmUpperR, 15, 31, 6}, {JArmLowerR, -68, 71, 64}, {JHandR, 2, -51, 13}}},
    {83, &kStance, {}, {{JSpine1, 10, 0, 0}, {JSpine2, 0, 6, 0}, /*blade -0.04 2.8 1.2 > -0.02 2.88 3.1*/ {JArmUpperR, -70, 27, 15}, {JArmLowerR, -18, 24, 20}, {JHandR, 13, -86, 19}, /*fist 0.6 2.8 -0.2*/ {JArmUpperL, 58, -17, 36}, {JArmLowerL, -42, -90, -42}, {JHandL, 0, -0, 0}}},
    {85, &kFlurryCocked, {}, {}},
    {86, &kStance, {}, {{JSpine1, 5, 0, 0}, {JSpine2, 0, -2, 0}, /*blade -0.16 2.89 0.4 > 0.0 2.94 2.3*/ {JArmUpperR, 4, 31, -1}, {JArmLowerR, -68, 79, 62}, {JHandR, -12, -59, 13}}},
    {87, &kStance, {}, {{JSpine1, 10, 0, 0}, {JSpine2, 0, 6, 0}, /*blade -0.03 2.89 1.2 > -0.02 2.97 3.1*/ {JArmUpperR, -69, 26, 0}, {JArmLowerR, -38, 15, 35}, {JHandR, 6, -84, 17}, /*fist 0.6 2.8 -0.2*/ {JArmUpperL, 58, -24, 33}, {JArmLowerL, -44, -90, -42}, {JHandL, -0, 0, 0}}},
    {89, &kFlurryCocked, {}, {}},
    {92, &kStance, {}, {}},
}, kSteadyMove, {81, 89}};

// Attack and back: the heavy swing. Turn away with the sword cocked behind
// the right shoulder and hold it there a long moment (the clearest tell of
// any attack: the answers need that long to duck), then rise, step in and
// swing it right round to the left with the hands high above the shoulder
// and the blade sloping down to the tip: the tip's half passes at neck
// height, the half by the hands at the head's. So only a fighter caught at
// the full stretch of the blade loses her head; nearer in, it strikes her
// head. Then bring it back over the shoulder.
const Clip kHeavySwing = {"heavy swing", {
    {92, &kStance, {}, {}},
    {95, &kStance, {}, {{JSpine2, 0, -20, 0}, {JSpine4, 0, -15, 0}, /*blade -0.6 3.2 0.1 > -1.8 3.5 -1.3*/ {JArmUpperR, -28, -9, 26}, {JArmLowerR, -60, 83, 68}, {JHandR, -22, 3, 23}}},
    {98, &kStance, {}, {{JSpine2, 0, -28, 0}, {JSpine4, 0, -22, 0}, {JSpine1, -4, 0, 0}, /*blade -0.8 3.3 -0.1 > -2.3 3.35 -1.25*/ {JArmUpperR, -43, 4, 15}, {JArmLowerR, -65, 57, 75}, {JHandR, -25, -13, 21}}},
    {104, &kStance, {0, 0, 0.17f}, {{JSpine2, 0, -30, 0}, {JSpine4, 0, -24, 0}, {JSpine1, -4, 0, 0}, /*blade -0.85 3.3 0.3 > -2.65 3.4 -0.3*/ {JArmUpperR, -45, 0, 12}, {JArmLowerR, -68, 52, 79}, {JHandR, -25, -20, 24}}},
    {105, &kStance, {0, 0.05f, 0.32f}, {{JSpine2, 0, -15, 0}, {JSpine4, 0, -10, 0}, /*blade -0.65 3.85 1.05 > -1.45 3.4 2.7*/ {JArmUpperR, -111, 40, 0}, {JArmLowerR, -91, -12, 78}, {JHandR, -30, -49, 20}, /*fist 0.7 3.0 -0.2*/ {JArmUpperL, 34, 61, -6}, {JArmLowerL, -55, 90, 44}, {JHandL, -0, -0, 0}}},
    {106, &kStance, {0, 0.05f, 0.45f}, {{JSpine2, 0, 0, 0}, {JSpine4, 0, 0, 0}, /*blade -0.3 3.85 1.35 > 0.2 3.4 3.15*/ {JArmUpperR, -111, 51, 16}, {JArmLowerR, -91, -18, 82}, {JHandR, -29, -56, 19}, /*fist 0.7 3.0 -0.2*/ {JArmUpperL, 32, 47, -3}, {JArmLowerL, -58, 77, 49}, {JHandL, -0, -0, 0}}},
    {107, &kStance, {0, 0.05f, 0.5f}, {{JSpine2, 0, 15, 0}, {JSpine4, 0, 12, 0}, /*blade 0.1 3.85 1.4 > 1.55 3.35 2.5*/ {JArmUpperR, -100, 62, 31}, {JArmLowerR, -75, -14, 72}, {JHandR, -35, -72, 11}, /*fist 0.7 3.0 -0.2*/ {JArmUpperL, 27, 28, -3}, {JArmLowerL, -65, 59, 58}, {JHandL, -0, -0, 0}}},
    {108, &kStance, {0, 0.05f, 0.5f}, {{JSpine2, 0, 25, 0}, {JSpine4, 0, 20, 0}, /*blade 0.4 3.85 1.25 > 2.2 3.4 1.0*/ {JArmUpperR, -72, 79, 55}, {JArmLowerR, -97, -6, 82}, {JHandR, -38, -61, 4}, /*fist 0.7 3.0 -0.2*/ {JArmUpperL, 22, 12, -0}, {JArmLowerL, -68, 46, 62}, {JHandL, -0, 0, 0}}},
    {110, &kLunge, {0, 0.05f, 0.5f}, {{JSpine2, 0, 30, 0}, {JSpine4, 0, 22, 0}, /*blade 0.6 3.1 0.9 > 2.2 2.9 -0.1*/ {JArmUpperR, -29, 66, 25}, {JArmLowerR, -94, 29, 90}, {JHandR, -19, -90, 19}, /*fist 0.7 3.0 -0.2*/ {JArmUpperL, 19, 5, 2}, {JArmLowerL, -68, 39, 63}, {JHandL, -0, -0, 0}}},
    // Up on her left with the point high while she steps half back, clear
    // of an opponent rising from under the swing, then on guard again.
    {112, &kStance, {0, -0.03f, 0.3f}, {{JSpine2, 0, 20, 0}, {JSpine4, 0, 12, 0}, /*blade 0.3 3.1 0.9 > 1.6 4.5 1.3*/ {JArmUpperR, -29, 66, 25}, {JArmLowerR, -94, 29, 90}, {JHandR, 40, -90, 19}}},
    {114, &kStance, {0, 0, 0.05f}, {}},
}, kSteadyMove};

// Attack and down: the low sweep. Drop onto the left knee with the sword
// drawn back low on the right, sweep it level across at knee height, and
// stay down until a swing at neck height would have passed overhead.
const Clip kLowSweep = {"low sweep", {
    {115, &kStance, {}, {}},
    {117, &kCrouch, {}, {{JSpine2, 0, -20, 0}, {JSpine4, 0, -12, 0}, /*blade -0.7 1.7 0.1 > -2.2 1.4 -1.0*/ {JArmUpperR, -20, -28, 14}, {JArmLowerR, -17, -7, 56}, {JHandR, -49, -8, 57}, /*fist 0.5 2.0 0.5*/ {JArmUpperL, 41, -5, 27}, {JArmLowerL, -47, -76, -50}, {JHandL, 0, 0, 0}}},
    {119, &kLowKneel, {}, {{JSpine2, 0, -25, 0}, {JSpine4, 0, -15, 0}, /*blade -0.8 1.6 0.0 > -2.3 1.3 -1.1*/ {JArmUpperR, -31, -13, 17}, {JArmLowerR, -13, -19, 30}, {JHandR, -43, -32, 55}, /*fist 0.5 2.0 0.5*/ {JArmUpperL, 47, -6, 26}, {JArmLowerL, -44, -78, -48}, {JHandL, 0, 0, -0}}},
    {121, &kLowKneel, {0, 0, 0.05f}, {{JSpine2, 0, -10, 0}, {JSpine4, 0, -6, 0}, {JSpine1, 30, 0, 0}, /*blade -0.6 1.25 0.8 > -1.5 1.1 2.45*/ {JArmUpperR, -41, 32, 10}, {JArmLowerR, 0, -3, 5}, {JHandR, -18, -29, 33}, /*fist 0.7 1.9 -0.2*/ {JArmUpperL, 38, 11, -12}, {JArmLowerL, 0, -34, -11}, {JHandL, -0, 0, -0}}},
    {122, &kLowKneel, {0, 0, 0.1f}, {{JSpine2, 0, 0, 0}, {JSpine4, 0, 0, 0}, {JSpine1, 32, 0, 0}, /*blade -0.2 1.2 1.0 > 0.4 1.1 2.8*/ {JArmUpperR, -41, 50, 4}, {JArmLowerR, 0, 5, -1}, {JHandR, -4, -26, 23}, /*fist 0.7 1.9 -0.2*/ {JArmUpperL, 28, 7, -14}, {JArmLowerL, 0, -18, -1}, {JHandL, 0, -0, 0}}},
    {123, &kLowKneel, {0, 0, 0.1f}, {{JSpine2, 0, 12, 0}, {JSpine4, 0, 8, 0}, {JSpine1, 30, 0, 0}, /*blade 0.2 1.25 0.9 > 1.8 1.1 1.9*/ {JArmUpperR, -38, 62, 1}, {JArmLowerR, 0, 6, -2}, {JHandR, 12, -32, 18}, /*fist 0.7 1.9 -0.2*/ {JArmUpperL, 20, 2, -7}, {JArmLowerL, -10, -22, -1}, {JHandL, 0, -0, 0}}},
    {125, &kLowKneel, {0, 0, 0.05f}, {{JSpine2, 0, 22, 0}, {JSpine4, 0, 12, 0}, /*blade 0.5 1.4 0.6 > 2.2 1.2 0.0*/ {JArmUpperR, -34, 86, -3}, {JArmLowerR, 0, 1, -4}, {JHandR, 46, -19, -2}, /*fist 0.7 1.9 -0.2*/ {JArmUpperL, 13, 1, -1}, {JArmLowerL, -27, -31, -7}, {JHandL, -0, 0, 0}}},
    {127, &kCrouch, {0, 0.2f, 0}, {/*blade -0.1 2.2 0.7 > 0.1 2.6 2.5*/ {JArmUpperR, -14, 44, -0}, {JArmLowerR, -52, 27, 31}, {JHandR, 21, -44, -17}}},
    {129, &kStance, {}, {}},
}, kSteadyMove};

// --- Hits and deaths --------------------------------------------------------

const Pose kRecoilHigh = Amend(kStance, {}, {
    {JSpine1, -14, 0, 0}, {JSpine3, -8, 0, 0}, {JNeck, -20, 0, 0}, {JHead, -15, 10, 0},
    {JLegUpperR, -15, 0, 0}, {JLegLowerR, 25, 0, 0},
    {JArmUpperR, -20, 0, -40}, {JArmLowerR, -50, 0, 0}, {JHandR, 20, 0, 0}, {JArmUpperL, -20, 0, 40}, {JArmLowerL, -40, 0, 0}, {JHandL, 0, 0, 0},
});
const Pose kRecoilLow = Amend(kCrouch, {0, 0.2f, 0}, {
    {JSpine1, 32, 0, 0}, {JSpine3, 14, 0, 0}, {JNeck, -10, 0, 0}, {JHead, -10, 0, 0},
    {JArmUpperR, -40, 0, 15}, {JArmLowerR, -60, 30, 40}, {JHandR, 10, -20, 20}, {JArmUpperL, -50, 0, -20}, {JArmLowerL, -70, -40, -40}, {JHandL, 0, 0, 0},
});

// A blow's first frame is a flinch part of the way into the recoil: the
// fight blends into it within a sixth of a second, and a blend that long
// into the full recoil would whip the hair past what its lattice holds.
const Pose kFlinchHigh = Between(kStance, kRecoilHigh, 0.4f);
const Pose kFlinchLow = Between(kStance, kRecoilLow, 0.4f);

const Clip kHitHigh = {"hit high", {
    {201, &kFlinchHigh, {}, {}},
    {203, &kRecoilHigh, {0, 0, 0.05f}, {{JSpine1, -6, 0, 0}, {JNeck, -8, 0, 0}}},
    {205, &kStance, {}, {}},
}, kSteadyMove};

const Clip kHitLow = {"hit low", {
    {206, &kFlinchLow, {}, {}},
    {208, &kRecoilLow, {0, 0.15f, 0}, {{JSpine1, 18, 0, 0}}},
    {210, &kStance, {}, {}},
}, kSteadyMove};

// Falls backwards: reels, the knees go, lands flat on her back.
const Clip kDeathBack = {"death back", {
    {211, &kFlinchHigh, {}, {}},
    {214, &kRecoilHigh, {0, -0.05f, -0.25f}, {{JSpine1, -20, 0, 0}, {JNeck, -25, 0, 0}}},
    {217, &kCrouch, {0, 0.0f, -0.35f}, {{JPelvis, -15, 0, 0}, {JSpine1, -20, 0, 0}, {JSpine3, -10, 0, 0}, {JNeck, -25, 0, 0}, {JArmUpperR, -20, 0, -40}, {JArmLowerR, -50, 0, 0}, {JHandR, 20, 0, 0}, {JArmUpperL, -20, 0, 40}, {JArmLowerL, -40, 0, 0}, {JHandL, 0, 0, 0}}},
    {220, &kCrouch, {0, -0.45f, -0.4f}, {{JPelvis, -45, 0, 0}, {JSpine1, -10, 0, 0}, {JNeck, -10, 0, 0}, {JArmUpperR, -20, 0, -40}, {JArmLowerR, -50, 0, 0}, {JHandR, 20, 0, 0}, {JArmUpperL, -20, 0, 40}, {JArmLowerL, -40, 0, 0}, {JHandL, 0, 0, 0}}},
    {225, &kLyingBack, {0, 0.05f, -0.4f}, {{JLegUpperR, -30, 0, 0}, {JLegLowerR, 40, 0, 0}}},
    {228, &kLyingBack, {0, 0, -0.4f}, {}},
    {233, &kLyingBack, {0, 0, -0.4f}, {}},
}, kSteadyFall};

// Doubles over, sinks to her knees, topples forward onto her face, turning
// to her right as she goes down so she falls beside the winner, not at her feet.
const Clip kDeathForward = {"death forward", {
    {234, &kFlinchLow, {}, {}},
    {237, &kRecoilLow, {0, -0.1f, 0.1f}, {{JSpine1, 40, 0, 0}}},
    {241, &kKneel, {0, 0, 0.2f}, {{JRoot, 0, -14, 0}, {JSpine1, 25, 0, 0}, {JNeck, 15, 0, 0}, {JArmUpperR, -40, 0, 15}, {JArmLowerR, -60, 30, 40}, {JHandR, 10, -20, 20}, {JArmUpperL, -50, 0, -20}, {JArmLowerL, -70, -40, -40}, {JHandL, 0, 0, 0}}},
    {245, &kKneel, {0, -0.2f, 0.3f}, {{JRoot, 0, -32, 0}, {JPelvis, 45, 0, 0}, {JSpine1, 10, 0, 0}, {JArmUpperR, -40, 0, 15}, {JArmLowerR, -60, 30, 40}, {JHandR, 10, -20, 20}, {JArmUpperL, -50, 0, -20}, {JArmLowerL, -70, -40, -40}, {JHandL, 0, 0, 0}}},
    {249, &kLyingFace, {0, 0.05f, 0.4f}, {{JRoot, 0, -35, 0}}},
    {253, &kLyingFace, {0, 0, 0.4f}, {{JRoot, 0, -35, 0}}},
}, kSteadyFall};

// Spun half round by the blow, falls on her right side.
const Clip kDeathSpin = {"death spin", {
    {254, &kFlinchHigh, {}, {{JSpine2, 0, 8, 0}}},
    {258, &kRecoilHigh, {0, 0, -0.1f}, {{JRoot, 0, -45, 0}, {JSpine2, 0, 15, 0}}},
    {262, &kCrouch, {0, 0, -0.2f}, {{JRoot, 0, -90, 0}, {JPelvis, 0, -3, 25}, {JSpine2, 0, 10, 0}, {JSpine1, -6, 0, 0}, {JNeck, -14, 0, 0}, {JArmUpperR, -20, 0, -40}, {JArmLowerR, -50, 0, 0}, {JHandR, 20, 0, 0}, {JArmUpperL, -20, 0, 40}, {JArmLowerL, -40, 0, 0}, {JHandL, 0, 0, 0}}},
    {267, &kCrouch, {0, -0.5f, -0.25f}, {{JRoot, 0, -140, 0}, {JPelvis, 0, -5, 40}, {JSpine1, 0, 0, 0}, {JNeck, -10, 0, 0}, {JArmUpperR, -20, 0, -40}, {JArmLowerR, -50, 0, 0}, {JHandR, 20, 0, 0}, {JArmUpperL, -20, 0, 40}, {JArmLowerL, -40, 0, 0}, {JHandL, 0, 0, 0}}},
    {274, &kLyingSide, {0, 0.05f, -0.3f}, {{JRoot, 0, -180, 0}}},
    {276, &kLyingSide, {0, 0, -0.3f}, {{JRoot, 0, -180, 0}}},
    {279, &kLyingSide, {0, 0, -0.3f}, {{JRoot, 0, -180, 0}}},
}, kSteadyFall};

// Staggers back two steps, drops to her knees, keels over to the left.
const Clip kDeathStagger = {"death stagger", {
    {280, &kFlinchHigh, {}, {}},
    {284, &kPassingR, {0, -0.05f, -0.3f}, {{JSpine1, -12, 0, 0}, {JNeck, -15, 0, 0}, {JArmUpperR, -20, 0, -40}, {JArmLowerR, -50, 0, 0}, {JHandR, 20, 0, 0}, {JArmUpperL, -20, 0, 40}, {JArmLowerL, -40, 0, 0}, {JHandL, 0, 0, 0}}},
    {288, &kPassingL, {0, -0.1f, -0.55f}, {{JSpine1, -8, 0, 0}, {JNeck, -5, 0, 0}, {JArmUpperR, -10, 0, 10}, {JArmLowerR, -20, 0, 0}, {JHandR, 30, 0, 0}, {JArmUpperL, -5, 0, -10}, {JArmLowerL, -15, 0, 0}, {JHandL, 0, 0, 0}}},
    {292, &kKneel, {0, 0, -0.6f}, {{JSpine1, 15, 0, 0}, {JNeck, 20, 0, 0}, {JArmUpperR, -10, 0, 10}, {JArmLowerR, -20, 0, 0}, {JHandR, 30, 0, 0}, {JArmUpperL, -5, 0, -10}, {JArmLowerL, -15, 0, 0}, {JHandL, 0, 0, 0}}},
    {296, &kKneel, {0, 0, -0.6f}, {{JSpine1, 20, 0, 0}, {JNeck, 25, 0, 0}, {JPelvis, 0, 0, -15}, {JArmUpperR, -10, 0, 10}, {JArmLowerR, -20, 0, 0}, {JHandR, 30, 0, 0}, {JArmUpperL, -5, 0, -10}, {JArmLowerL, -15, 0, 0}, {JHandL, 0, 0, 0}}},
    {301, &kKneel, {0, -0.35f, -0.6f}, {{JPelvis, 0, 5, -55}, {JSpine1, 10, 0, 0}, {JArmUpperR, -10, 0, 10}, {JArmLowerR, -20, 0, 0}, {JHandR, 30, 0, 0}, {JArmUpperL, -5, 0, -10}, {JArmLowerL, -15, 0, 0}, {JHandL, 0, 0, 0}}},
    {305, &kLyingSideL, {0, 0.05f, -0.6f}, {}},
    {310, &kLyingSideL, {0, 0, -0.6f}, {}},
}, kSteadyFall};

// --- Victory dances (the opponent is down) ---------------------------------

const Pose kUpright = Amend(kStance, {0, 0.08f, 0}, {
    {JLegUpperR, -8, 0, 0}, {JLegLowerR, 8, 0, 0}, {JFootR, 0, 0, 0},
    {JLegUpperL, 6, 0, 0}, {JLegLowerL, 4, 0, 0}, {JFootL, -10, 0, 0},
    {JSpine1, 0, 0, 0}, {JSpine3, 0, 0, 0}, {JNeck, 0, 0, 0}, {JHead, 0, 0, 0},
});

// Sword raised to the sky, then a sway with it resting on the shoulder.
const Pose kSwayA = Amend(kUpright, {0.06f, 0, 0}, {{JPelvis, 0, 0, 6}, {JSpine1, 0, 0, -8}, {JNeck, 0, 0, 3}, /*blade -0.6 3.35 0.35 > -0.6 4.1 -1.4*/ {JArmUpperR, -22, -42, -25}, {JArmLowerR, -66, 67, 53}, {JHandR, -21, 35, 22}, /*fist 0.55 2.5 -0.1*/ {JArmUpperL, 41, -2, 7}, {JArmLowerL, -37, -61, -45}, {JHandL, 0, 0, 0}});
const Pose kSwayB = Amend(kUpright, {-0.06f, 0, 0}, {{JPelvis, 0, 0, -6}, {JSpine1, 0, 0, 8}, {JNeck, 0, 0, -3}, /*blade -0.65 3.3 0.3 > -0.7 4.1 -1.45*/ {JArmUpperR, -20, -42, -29}, {JArmLowerR, -67, 80, 55}, {JHandR, -16, 31, 21}, /*fist 0.5 2.55 -0.1*/ {JArmUpperL, 41, -3, 13}, {JArmLowerL, -38, -60, -45}, {JHandL, -0, 0, 0}});
const Clip kVictorySky = {"victory sky", {
    {311, &kStance, {}, {}},
    {316, &kUpright, {}, {/*blade -0.5 2.6 0.4 > -0.6 4.4 0.9*/ {JArmUpperR, 6, -24, -6}, {JArmLowerR, -38, 63, 41}, {JHandR, -8, 10, 21}, /*fist 0.6 2.5 0.2*/ {JArmUpperL, 18, -4, 12}, {JArmLowerL, -40, -51, -41}, {JHandL, 0, -0, -0}}},
    {322, &kUpright, {0, 0.05f, 0}, {{JSpine1, -6, 0, 0}, {JNeck, -15, 0, 0}, /*blade -0.3 4.6 0.2 > -0.2 6.5 0.0*/ {JArmUpperR, -93, -43, -90}, {JArmLowerR, -16, -28, 7}, {JHandR, 15, -77, 30}, /*fist 0.7 3.2 0.0*/ {JArmUpperL, 25, 32, 28}, {JArmLowerL, -74, -86, -73}, {JHandL, 0, 0, -0}}},
    {328, &kUpright, {0, 0.05f, 0}, {{JSpine1, -8, 0, 0}, {JNeck, -18, 0, 0}, /*blade -0.25 4.7 0.1 > -0.15 6.6 -0.1*/ {JArmUpperR, -98, -43, -90}, {JArmLowerR, -16, -34, 5}, {JHandR, 18, -78, 30}, /*fist 0.7 3.2 0.0*/ {JArmUpperL, 21, 32, 29}, {JArmLowerL, -73, -84, -71}, {JHandL, -0, -0, 0}}},
    {334, &kUpright, {}, {/*blade -0.3 3.6 0.5 > -0.3 5.4 0.0*/ {JArmUpperR, -68, -18, -39}, {JArmLowerR, -68, 58, 45}, {JHandR, -17, -40, 17}, /*fist 0.5 2.6 0.3*/ {JArmUpperL, 10, 14, 1}, {JArmLowerL, -44, -59, -48}, {JHandL, -0, -0, 0}}},
    {341, &kSwayA, {}, {}},
    {347, &kSwayB, {}, {}},
    {353, &kSwayA, {0, -0.04f, 0}, {}},
    {359, &kSwayA, {}, {}},
}};

// A twirl on the spot, then a bounce with the sword pointing up.
const Pose kBounceA = Amend(kUpright, {0, -0.06f, 0}, {{JLegLowerR, 20, 0, 0}, {JLegLowerL, 18, 0, 0},
    {JLegUpperR, -14, 0, 0}, {JLegUpperL, 0, 0, 0}, /*blade -0.4 3.0 0.45 > -0.35 4.9 0.6*/ {JArmUpperR, -12, -4, -30}, {JArmLowerR, -50, 71, 72}, {JHandR, 3, -5, 26}, /*fist 0.35 2.3 -0.05*/ {JArmUpperL, 26, 4, -9}, {JArmLowerL, -22, -40, -47}, {JHandL, 0, 0, 0}});
const Pose kBounceB = Amend(kUpright, {0, 0.02f, 0}, {{JSpine1, -3, 0, 0}, {JHead, -6, 8, 0}, /*blade -0.45 3.2 0.45 > -0.5 5.1 0.5*/ {JArmUpperR, -18, -8, -33}, {JArmLowerR, -55, 66, 72}, {JHandR, 2, -10, 23}, /*fist 0.35 2.3 -0.05*/ {JArmUpperL, 21, 3, -13}, {JArmLowerL, -17, -33, -39}, {JHandL, -0, -0, 0}});
const Clip kVictoryTwirl = {"victory twirl", {
    {361, &kStance, {}, {}},
    {367, &kUpright, {}, {{JRoot, 0, 120, 0}, /*blade -0.9 3.8 0.1 > -2.0 5.3 0.2*/ {JArmUpperR, -112, -90, -100}, {JArmLowerR, -136, -16, 90}, {JHandR, 1, -68, 26}, /*fist 1.0 3.4 0.0*/ {JArmUpperL, -37, -67, -75}, {JArmLowerL, 0, -4, -6}, {JHandL, -0, -0, 0}}},
    {373, &kUpright, {0, 0.05f, 0}, {{JRoot, 0, 240, 0}, /*blade -1.0 3.2 0.1 > -2.8 3.5 0.5*/ {JArmUpperR, -141, 29, -100}, {JArmLowerR, -97, -53, 81}, {JHandR, 31, -65, 22}, /*fist 1.1 3.2 0.0*/ {JArmUpperL, 33, 34, -100}, {JArmLowerL, 0, 16, -3}, {JHandL, -0, -0, 0}}},
    {379, &kUpright, {}, {{JRoot, 0, 360, 0}, /*blade -0.9 3.8 0.1 > -2.0 5.3 0.2*/ {JArmUpperR, -149, 35, -19}, {JArmLowerR, -132, 26, 40}, {JHandR, 15, -90, 8}, /*fist 1.0 3.4 0.0*/ {JArmUpperL, 7, 11, 23}, {JArmLowerL, -59, 38, 73}, {JHandL, -0, -0, 0}}},
    {385, &kUpright, {}, {{JRoot, 0, 360, 0}, /*blade -0.4 3.1 0.45 > -0.4 5.0 0.6*/ {JArmUpperR, -23, 10, 28}, {JArmLowerR, -105, 54, 30}, {JHandR, 48, -76, 44}, /*fist 0.35 2.3 -0.05*/ {JArmUpperL, 24, 15, -54}, {JArmLowerL, -49, 1, 41}, {JHandL, -0, -0, 0}}},
    {391, &kBounceA, {}, {{JRoot, 0, 360, 0}}},
    {397, &kBounceB, {}, {{JRoot, 0, 360, 0}}},
    {403, &kBounceA, {}, {{JRoot, 0, 360, 0}}},
}};

// The point planted before her, both hands on the pommel, chin up.
const Pose kPlantedA = Amend(kUpright, {}, {{JNeck, -8, 0, 0}, {JHead, -4, 0, 0}, /*blade -0.02 2.2 0.65 > 0.0 0.3 0.75*/ {JArmUpperR, -42, -7, 61}, {JArmLowerR, -41, -52, 21}, {JHandR, 22, -66, 11}, /*fist 0.05 2.3 0.6*/ {JArmUpperL, -22, -29, -46}, {JArmLowerL, 0, 12, 1}, {JHandL, 0, -0, 0}});
const Pose kPlantedB = Amend(kUpright, {0, 0.02f, 0}, {{JSpine1, -3, 0, 0}, {JNeck, -10, 0, 0}, {JHead, -4, 12, 0},
    /*blade -0.02 2.23 0.65 > 0.0 0.33 0.75*/ {JArmUpperR, -42, -8, 61}, {JArmLowerR, -41, -52, 21}, {JHandR, 21, -66, 11}, /*fist 0.05 2.33 0.6*/ {JArmUpperL, -22, -29, -46}, {JArmLowerL, 0, 13, 1}, {JHandL, 0, -0, 0}});
const Clip kVictoryPlant = {"victory plant", {
    {405, &kStance, {}, {}},
    {410, &kUpright, {}, {/*blade -0.4 2.6 0.5 > -0.2 2.2 2.3*/ {JArmUpperR, -56, -45, 30}, {JArmLowerR, -12, -50, 77}, {JHandR, 41, -63, 34}}},
    {416, &kUpright, {}, {/*blade -0.1 2.5 0.6 > 0.0 1.0 1.7*/ {JArmUpperR, -50, -28, 40}, {JArmLowerR, -14, -49, 69}, {JHandR, 14, -48, 14}}},
    {424, &kPlantedA, {}, {}},
    {431, &kPlantedA, {}, {}},
    {434, &kPlantedB, {}, {}},
    {438, &kPlantedA, {}, {}},
}};

}  // namespace

const std::vector<const Clip*>& BodyClips() {
    static const std::vector<const Clip*> clips = {
        &kChop,       &kStanceClip,  &kDiagonal,  &kKick,      &kLungeThrust, &kHeadButt, &kFlurry,
        &kHeavySwing, &kLowSweep,    &kGuardBack, &kGuardHigh, &kGuardLow,    &kWalkForward, &kWalkBack,
        &kEvadeBack,  &kEvadeForward, &kHitHigh,  &kHitLow,    &kDeathBack,   &kDeathForward, &kDeathSpin,
        &kDeathStagger, &kVictorySky, &kVictoryTwirl, &kVictoryPlant, &kJump,
    };
    return clips;
}
