// The body skeleton played as a fight: two fighters face each other at the
// distances the fight uses, the attacker's striking segment is tested
// against the victim's target joints exactly as the hit test does, and the
// guards' blades against the attacks they parry. Also the shape of the
// timeline: clip boundaries, loops, root motion, deaths on the ground, and
// the preview skeleton's idles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "move_table.h"
#include "rig/rig.h"
#include "skeleton_player.h"

namespace {

constexpr float kScale = 0.02f;
constexpr double kFrameStep = 1.0 / 60;  // game time of one rendered frame

const SkeletonFile& LoadSkeleton(int id) {
    static SkeletonFile files[2];
    static bool loaded[2] = {false, false};
    int slot = id == 101 ? 0 : 1;
    if (!loaded[slot]) {
        std::string path = std::string(SCUFFLER_BUILD_DIR) + "/content/program/model_" + std::to_string(id) + ".ms3d";
        std::vector<uint8_t> bytes = ReadWholeFile(path);
        if (!ReadSkeletonFile(bytes, kScale, files[slot])) ADD_FAILURE() << "cannot read " << path;
        loaded[slot] = true;
    }
    return files[slot];
}

const SkeletonFile& Body() { return LoadSkeleton(101); }
const SkeletonFile& Preview() { return LoadSkeleton(132); }

// A player holding the pose of one frame of the timeline.
SkeletonPlayer PoseAt(const SkeletonFile& file, double frame) {
    SkeletonPlayer p(file);
    p.SetClip(frame, frame + 1, 1000, false);
    p.Advance(1e-9);
    return p;
}

// Largest difference between two poses: joint positions in model space.
double PoseDifference(const SkeletonPlayer& a, const SkeletonPlayer& b, bool withRoot) {
    double worst = 0;
    Vec3 ra = withRoot ? Vec3() : a.Joint(JRoot), rb = withRoot ? Vec3() : b.Joint(JRoot);
    ra.y = rb.y = 0;
    for (int j = 0; j < kRigJointCount; ++j) worst = std::fmax(worst, std::sqrt(SquaredDistance(a.Joint(j) - ra, b.Joint(j) - rb)));
    return worst;
}

Vec3 Horizontal(Vec3 v) { return Vec3(v.x, 0, v.z); }

std::string Describe(const Vec3& v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}

// --- The fight: an attacker at the origin facing +z, the victim at
// distance d facing back, holding a pose of its own.

struct Victim {
    SkeletonPlayer pose;
    Vec3 ground;
    static constexpr float yaw = 180;
    Vec3 World(int j) const { return pose.World(j, ground, yaw); }
};

Victim StandingVictim(double d, int move) {
    const MoveRow& m = kMoves[move];
    // A guard is held at its loop frame; anything else at its first frame.
    double frame = m.loops && m.loopFirst == m.loopLast ? m.loopFirst : m.first;
    return Victim{PoseAt(Body(), frame), Vec3(0, 0, float(d))};
}

// First target joint the strike finds this frame, or -1 (the four sample
// points and the 0.25 box of the hit test).
int StrikeTarget(const Vec3& s, const Vec3& e, const Victim& victim) {
    Vec3 m = (s + e) * 0.5;
    const Vec3 samples[4] = {e, m, (e + m) * 0.5, (s + m) * 0.5};
    for (int j : kTargetJoints) {
        Vec3 t = victim.World(j);
        for (const Vec3& p : samples)
            if (std::fabs(t.x - p.x) < 0.25 && std::fabs(t.y - p.y) < 0.25 && std::fabs(t.z - p.z) < 0.25) return j;
    }
    return -1;
}

struct Exchange {
    int hitJoint = -1;
    double hitFrame = -1;
    Vec3 hitPoint;
    double parryFrame = -1;
};

// Where each attack's tell ends and the strike begins: before this frame
// the blade is being drawn back and must not touch anyone.
int ActionFrame(int move) {
    static const int frames[8] = {8, 22, 36, 51, 66, 81, 104, 119};
    return frames[move - 6];
}

// Plays attack `move` against a victim frame by frame until the first hit
// (the victim reacts then and cannot be hit again) or the clip's end; with
// `parry`, also where the victim's blade first meets the attacker's once
// the strike has begun.
Exchange PlayAttack(int move, const Victim& victim, bool parry) {
    const MoveRow& m = kMoves[move];
    SkeletonPlayer attacker(Body());
    attacker.SetClip(m.first, m.last, m.rate, false);
    Exchange x;
    Vec3 guardGrip = victim.World(JHeldR), guardTip = victim.World(JSwordTip);
    while (attacker.Advance(kFrameStep)) {
        double frame = attacker.currentTime * 24 / 1000;
        Vec3 s = attacker.World(m.strikeA, Vec3(), 0), e = attacker.World(m.strikeB, Vec3(), 0);
        if (parry && x.parryFrame < 0 && frame >= ActionFrame(move)) {
            Vec3 meet;
            if (SegmentsTouch(attacker.World(JHeldR, Vec3(), 0), attacker.World(JSwordTip, Vec3(), 0), guardGrip,
                              guardTip, &meet))
                x.parryFrame = frame;
        }
        int j = StrikeTarget(s, e, victim);
        if (j >= 0) {
            x.hitJoint = j, x.hitFrame = frame, x.hitPoint = victim.World(j);
            break;
        }
    }
    return x;
}

struct AttackCase {
    int move;
    float nearest, farthest;  // distances at which the attack must land
};

// Every attack lands on a fighter standing in her stance, from her
// keep-away distance out to well inside the attack's reach.
const AttackCase kAttacks[] = {
    {6, 1.75f, 2.75f}, {7, 1.5f, 2.5f}, {8, 1.5f, 2.5f},  {9, 2.0f, 3.0f},
    {10, 1.0f, 1.5f},  {11, 2.0f, 2.75f}, {12, 2.0f, 3.0f}, {13, 1.5f, 2.5f},
};

TEST(FightMoves, EveryAttackLandsAcrossItsRange) {
    for (const AttackCase& c : kAttacks) {
        ASSERT_LE(c.nearest, c.farthest);
        ASSERT_GE(c.nearest, kMoves[c.move].keepAway);
        ASSERT_LE(c.farthest, kMoves[c.move].reach);
        for (float d = c.nearest; d <= c.farthest + 1e-3f; d += 0.25f) {
            Exchange x = PlayAttack(c.move, StandingVictim(d, 1), false);
            EXPECT_GE(x.hitJoint, 0) << "move " << c.move << " misses at distance " << d;
            if (x.hitJoint >= 0) {
                EXPECT_GE(x.hitFrame, ActionFrame(c.move))
                    << "move " << c.move << " lands during its tell at " << d << " on joint " << x.hitJoint;
            }
        }
    }
}

// The heavy swing comes round with the hands high and the blade sloping
// down to its tip: at full stretch the tip's half of the blade cuts at the
// neck, nearer in the half by the hands meets the head first.
TEST(FightMoves, HeavySwingTakesTheNeckOnlyAtFullStretch) {
    struct Case {
        float d;
        bool neck;
    } cases[] = {{2.0f, false}, {2.25f, false}, {2.5f, false}, {2.75f, true}, {3.0f, true}};
    for (const Case& c : cases) {
        Exchange x = PlayAttack(12, StandingVictim(c.d, 1), false);
        ASSERT_GE(x.hitJoint, 0) << "the swing misses at distance " << c.d;
        EXPECT_EQ(x.hitJoint == JNeck, c.neck) << "at distance " << c.d << " the swing first finds joint " << x.hitJoint;
    }
}

// The answers to the heavy swing duck under it: a fighter who starts the
// low attack or the low guard from 0.1 s to 0.6 s into the swing's long
// wind-up is below the blade when it passes (sooner, she is up again before
// it comes round), and clear of it while it comes back
// on guard (from the swing's keep-away distance on: nearer, the fight
// pushes the two apart).
struct Duck {
    int firstJoint = -1;  // the first joint the swing finds, or -1
    double frame = 0;     // the swing's frame then
};

Duck SwingAgainstAnswer(int answer, double startDelay, double d) {
    const MoveRow& swing = kMoves[12];
    const MoveRow& row = kMoves[answer];
    SkeletonPlayer attacker(Body()), victim(Body());
    attacker.SetClip(swing.first, swing.last, swing.rate, false);
    victim.SetClip(16, 17, 1e-6, false);  // the stance until the answer starts
    victim.Advance(kFrameStep);
    bool answering = false;
    Duck duck;
    for (double t = 0; attacker.Advance(kFrameStep); t += kFrameStep) {
        if (!answering && t >= startDelay) {
            victim.SetClip(row.first, row.last, row.rate, false);
            answering = true;
        }
        if (answering) {
            victim.Advance(kFrameStep);
            // A held guard stays at its loop frame.
            if (row.loops && victim.currentTime * 24 / 1000 >= row.loopLast) victim.SetClip(row.loopFirst, row.loopFirst + 1, 1e-6, false);
        }
        const Victim v{victim, Vec3(0, 0, float(d))};
        const int j = StrikeTarget(attacker.World(swing.strikeA, Vec3(), 0), attacker.World(swing.strikeB, Vec3(), 0), v);
        if (j >= 0) {
            duck.firstJoint = j;
            duck.frame = attacker.currentTime * 24 / 1000;
            return duck;
        }
    }
    return duck;
}

TEST(FightMoves, TheAnswersDuckUnderTheHeavySwing) {
    for (int answer : {13, 16})
        for (double delay = 0.1; delay <= 0.6 + 1e-9; delay += 0.05)
            for (float d = 2.5f; d <= 3.25f + 1e-3f; d += 0.25f) {
                const Duck duck = SwingAgainstAnswer(answer, delay, d);
                EXPECT_LT(duck.firstJoint, 0) << "the swing finds joint " << duck.firstJoint << " of a fighter answering with "
                                              << answer << " " << delay << " s into it, at " << d << ", on its frame "
                                              << duck.frame;
            }
}

struct ParryCase {
    int attack, guard;
    float nearest, farthest;
};

// The guards that parry meet the attacks they answer blade against blade,
// before the attack reaches the body.
const ParryCase kParries[] = {
    {6, 15, 1.75f, 2.75f}, {7, 15, 1.5f, 2.5f}, {9, 14, 2.0f, 3.0f}, {11, 14, 2.0f, 2.75f},
};

TEST(FightMoves, GuardsParryTheAttacksTheyAnswer) {
    for (const ParryCase& c : kParries) {
        for (float d = c.nearest; d <= c.farthest + 1e-3f; d += 0.25f) {
            Exchange x = PlayAttack(c.attack, StandingVictim(d, c.guard), true);
            EXPECT_GE(x.parryFrame, 0) << "guard " << c.guard << " misses attack " << c.attack << " at " << d;
            if (x.parryFrame >= 0 && x.hitFrame >= 0) {
                EXPECT_LT(x.parryFrame, x.hitFrame) << "attack " << c.attack << " hits joint " << x.hitJoint
                                                    << " through guard " << c.guard << " at " << d;
            }
        }
    }
}

// --- The timeline's shape.

TEST(SkeletonFiles, CarryTheRigAndTheirTimelines) {
    struct Case {
        const SkeletonFile* file;
        int frames;
    } cases[] = {{&Body(), 480}, {&Preview(), 130}};
    for (const Case& c : cases) {
        ASSERT_EQ(c.file->joints.size(), size_t(kRigJointCount));
        EXPECT_EQ(c.file->framesPerSecond, 24.0f);
        EXPECT_EQ(c.file->totalFrames, c.frames);
        for (int j = 0; j < kRigJointCount; ++j) {
            EXPECT_EQ(c.file->joints[j].name, kRig[j].name);
            EXPECT_EQ(c.file->joints[j].parent, kRig[j].parent) << kRig[j].name;
        }
        // In the bind pose every joint is where the rig puts it.
        SkeletonPlayer bind(*c.file);
        for (int j = 0; j < kRigJointCount; ++j)
            EXPECT_LT(std::sqrt(SquaredDistance(bind.Joint(j), kRig[j].position)), 1e-3) << kRig[j].name;
    }
}

// Every clip starts with the root over the stance's ground point, so root
// motion carried between clips never jumps.
TEST(BodyClips, StartWithTheRootAtTheStance) {
    Vec3 stance = Horizontal(PoseAt(Body(), 16).Joint(JRoot));
    EXPECT_LT(Length(stance), 1e-4);
    for (int m = 1; m < 27; ++m) {
        Vec3 root = Horizontal(PoseAt(Body(), kMoves[m].first).Joint(JRoot));
        EXPECT_LT(std::sqrt(SquaredDistance(root, stance)), 0.01) << "move " << m << " starts at " << Describe(root);
    }
}

// A holding move restarts at its loop frame: the pose there must match the
// pose it leaves (walks and lunging loops may differ only by the root's
// forward travel, which the fight carries into the fighter's position).
TEST(BodyClips, LoopsJoinWithoutAJump) {
    for (int m = 1; m < 27; ++m) {
        const MoveRow& row = kMoves[m];
        if (!row.loops) continue;
        SkeletonPlayer from = PoseAt(Body(), row.loopLast), to = PoseAt(Body(), row.loopFirst);
        bool travels = m == 2 || m == 3;
        EXPECT_LT(PoseDifference(from, to, !travels), 0.01) << "move " << m;
        if (!travels) continue;
        double travel = from.Joint(JRoot).z - to.Joint(JRoot).z;
        EXPECT_GT(m == 2 ? travel : -travel, 0.8) << "move " << m << " travels " << travel << " per cycle";
        EXPECT_LT(std::fabs(from.Joint(JRoot).x - to.Joint(JRoot).x), 1e-3);
    }
}

// Walking, the foot that carries the weight (the clearly lower one) stays
// where it was put while the body travels over it, and a foot near the
// ground lifts off and comes down rather than skidding along it.
TEST(BodyClips, WalksKeepTheStanceFootPlanted) {
    constexpr float kClearlyLower = 0.02f, kNearGround = 0.2f;
    const int feet[2] = {JFootL, JFootR};
    for (int m : {2, 3}) {
        const MoveRow& row = kMoves[m];
        SkeletonPlayer p(Body());
        p.SetClip(row.loopFirst, row.loopLast, row.rate, false);
        p.Advance(1e-9);
        double drift = 0, skid = 0;
        int planted = -1;
        Vec3 anchor, last[2] = {Horizontal(p.Joint(JFootL)), Horizontal(p.Joint(JFootR))};
        while (p.Advance(kFrameStep)) {
            float left = p.Joint(JFootL).y, right = p.Joint(JFootR).y;
            int now = left < right - kClearlyLower ? JFootL : right < left - kClearlyLower ? JFootR : -1;
            if (now >= 0 && now != planted) anchor = Horizontal(p.Joint(now));
            if (now >= 0) drift = std::fmax(drift, std::sqrt(SquaredDistance(Horizontal(p.Joint(now)), anchor)));
            planted = now;
            for (int k = 0; k < 2; ++k) {
                Vec3 at = Horizontal(p.Joint(feet[k]));
                if (p.Joint(feet[k]).y < kNearGround) skid = std::fmax(skid, std::sqrt(SquaredDistance(at, last[k])));
                last[k] = at;
            }
        }
        EXPECT_LT(drift, 0.02) << "move " << m << ": the planted foot slides " << drift;
        EXPECT_LT(skid, 0.02) << "move " << m << ": a foot skids " << skid << " along the ground in one frame";
    }
}

// Deaths end lying down and stay there: the held last frame has the pelvis
// and the head near the ground (on her side, the hip she lies on holds the
// pelvis half a hip's width up).
TEST(BodyClips, DeathsEndLyingOnTheGround) {
    for (int m = 20; m <= 23; ++m) {
        const MoveRow& row = kMoves[m];
        SkeletonPlayer p(Body());
        p.SetClip(row.first, row.last, row.rate, false);
        for (int i = 0; i < 600 && p.Advance(kFrameStep);) ++i;
        ASSERT_TRUE(p.Finished());
        Vec3 pelvis = p.Joint(JPelvis), head = p.Joint(JHead);
        EXPECT_LT(pelvis.y, 0.6f) << "move " << m << " pelvis at " << Describe(pelvis);
        EXPECT_GT(pelvis.y, 0.1f) << "move " << m << " pelvis sunk into the ground";
        EXPECT_LT(head.y, 0.7f) << "move " << m << " head at " << Describe(head);
        Vec3 held = p.Joint(JHead);
        p.Advance(1.0);
        EXPECT_EQ(p.Joint(JHead), held);
    }
}

// The preview idles loop on themselves (the clip restarts at its first
// frame), and the still pose stands.
TEST(PreviewClips, LoopOnTheirFirstPose) {
    for (const PreviewClip& c : kPreviewIdles) {
        EXPECT_LT(PoseDifference(PoseAt(Preview(), c.first), PoseAt(Preview(), c.last), true), 0.01)
            << "idle " << c.first << ".." << c.last;
    }
    SkeletonPlayer still = PoseAt(Preview(), 1);
    EXPECT_GT(still.Joint(JHead).y, 3.3f);
    EXPECT_LT(std::fabs(still.Joint(JToeL).y), 0.15f);
}

}  // namespace
