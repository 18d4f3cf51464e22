// Blades apart from their own fighter: every clip of the body skeleton
// played with the fighter's body as the fight's capsules round its bones;
// the blade never passes through its own fighter, and the fallen lie with
// the sword arm and the blade flat on the ground. (The skin of one fighter
// against the other's body is checked on assembled fighters: see the
// fight's clip tests.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fight/body_contact.h"
#include "move_table.h"
#include "rig/rig.h"
#include "skeleton_player.h"

namespace {

constexpr float kScale = 0.02f;
constexpr double kFrameStep = 1.0 / 60;
constexpr double kTolerance = 0.03;  // a graze this deep is not seen through the skin

const SkeletonFile& Body() {
    static SkeletonFile file;
    static bool loaded = false;
    if (!loaded) {
        const std::string path = std::string(SCUFFLER_BUILD_DIR) + "/content/program/model_101.ms3d";
        if (!ReadSkeletonFile(ReadWholeFile(path), kScale, file)) ADD_FAILURE() << "cannot read " << path;
        loaded = true;
    }
    return file;
}

struct Placed {
    const SkeletonPlayer* pose;
    Vec3 ground;
    float yaw;
    Vec3 At(int j) const { return pose->World(j, ground, yaw); }
};

struct Finding {
    double depth = 0;
    std::string where;
};

void Keep(Finding& worst, double depth, const std::string& where) {
    if (depth > worst.depth) worst = Finding{depth, where};
}

// The blade's part beyond the hand, against every capsule of the fight's
// body but the forearm that holds it.
void BladeAgainstOwnBody(const Placed& f, Finding& worst, double frame) {
    Vec3 joints[kRigJointCount];
    for (int j = 0; j < kRigJointCount; ++j) joints[j] = f.At(j);
    const Vec3 grip = joints[JHeldR], tip = joints[JSwordTip];
    const Vec3 clear = grip + (tip - grip) * 0.12;  // the guard and the fist round the grip
    for (int i = 0; i < kBodyCapsuleCount; ++i) {
        if (i == kSwordForearmCapsule) continue;
        const BodyCapsule& c = kBodyCapsules[i];
        const double depth = CapsuleDepth(joints, c, clear, tip);
        if (depth > kTolerance) Keep(worst, depth, std::string("blade in the ") + c.name + " at frame " + std::to_string(frame));
    }
}

// A pose that holds a frame (a guard at its loop frame, a fallen fighter at
// her last).
void Hold(SkeletonPlayer& p, double frame) {
    p.SetClip(frame, frame + 1, 1e-6, false);
    p.Advance(kFrameStep);
}

double FrameOf(const SkeletonPlayer& p) { return p.currentTime * 24 / 1000; }

Finding BladeThroughOwnBody(int m) {
    const MoveRow& row = kMoves[m];
    SkeletonPlayer p(Body());
    p.SetClip(row.first, row.last, row.rate, false);
    Finding worst;
    const Placed f{&p, Vec3(), 0};
    while (p.Advance(kFrameStep)) BladeAgainstOwnBody(f, worst, FrameOf(p));
    return worst;
}

TEST(BodiesApart, NoBladeThroughItsOwnFighter) {
    for (int m = 1; m < 27; ++m) {
        const Finding worst = BladeThroughOwnBody(m);
        EXPECT_EQ(worst.depth, 0) << "move " << m << ": " << worst.where << ", " << worst.depth << " deep";
    }
}

// The fallen lie still on the ground, blade and all.
TEST(BodiesApart, TheFallenLieFlatWithTheirBlades) {
    for (int death = 20; death <= 23; ++death) {
        SkeletonPlayer fallen(Body());
        Hold(fallen, kMoves[death].last);
        for (int j : {JHandR, JHeldR, JSwordTip, JArmLowerR, JHandL, JArmLowerL}) {
            EXPECT_LT(fallen.Joint(j).y, 0.6f) << "death " << death << ": joint " << j << " stands up off the ground";
            EXPECT_GT(fallen.Joint(j).y, 0.0f) << "death " << death << ": joint " << j << " is under the ground";
        }
        Finding own;
        BladeAgainstOwnBody(Placed{&fallen, Vec3(), 0}, own, kMoves[death].last);
        EXPECT_EQ(own.depth, 0) << "death " << death << ": " << own.where;
    }
}

}  // namespace
