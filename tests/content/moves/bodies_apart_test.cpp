// Blades apart from their own fighter: every clip of the body skeleton
// played with the fighter's body as capsules round its bones; the blade
// never passes through its own fighter, and the fallen lie with the sword
// arm and the blade flat on the ground. (Two fighters are kept apart by the
// fight itself, on their bodies: see the fight's match tests.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

struct Capsule {
    int a, b;
    float radius;
    const char* name;
};

// The body round its bones, a little inside the skin of the slimmest parts.
const Capsule kCapsules[] = {
    {JPelvis, JSpine2, 0.22f, "belly"},     {JSpine2, JSpine5, 0.22f, "chest"},
    {JLegUpperL, JLegUpperR, 0.16f, "hips"}, {JNeck, JHead, 0.08f, "neck"},
    {JHead, JHeadTop, 0.19f, "head"},        {JArmUpperL, JArmLowerL, 0.07f, "left upper arm"},
    {JArmLowerL, JHandL, 0.06f, "left forearm"}, {JArmUpperR, JArmLowerR, 0.07f, "right upper arm"},
    {JArmLowerR, JHandR, 0.06f, "right forearm"}, {JLegUpperL, JLegLowerL, 0.12f, "left thigh"},
    {JLegLowerL, JFootL, 0.08f, "left shin"}, {JLegUpperR, JLegLowerR, 0.12f, "right thigh"},
    {JLegLowerR, JFootR, 0.08f, "right shin"},
};

double Clamp01(double u) { return u < 0 ? 0 : u > 1 ? 1 : u; }

// Shortest distance between segments p0-p1 and q0-q1.
double SegmentDistance(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1) {
    const Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const double a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    double s = 0, t = 0;
    if (a < 1e-12 && e < 1e-12) return Length(r);
    if (a < 1e-12) {
        t = Clamp01(f / e);
    } else {
        const double c = Dot(d1, r);
        if (e < 1e-12) {
            s = Clamp01(-c / a);
        } else {
            const double b = Dot(d1, d2), den = a * e - b * b;
            s = den > 1e-12 ? Clamp01((b * f - c * e) / den) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0, s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1, s = Clamp01((b - c) / a);
            }
        }
    }
    return Length((p0 + d1 * s) - (q0 + d2 * t));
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

// The blade's part beyond the hand, against every capsule but the arm that
// holds it.
void BladeAgainstOwnBody(const Placed& f, Finding& worst, double frame) {
    const Vec3 grip = f.At(JHeldR), tip = f.At(JSwordTip);
    const Vec3 clear = grip + (tip - grip) * 0.12;  // the guard and the fist round the grip
    for (const Capsule& c : kCapsules) {
        if (c.a == JArmLowerR) continue;
        const double depth = c.radius - SegmentDistance(clear, tip, f.At(c.a), f.At(c.b));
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
