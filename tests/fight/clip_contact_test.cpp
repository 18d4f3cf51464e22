// Every move clip on assembled fighters from the shipped packs, posed by
// the fight's own pose update: the skin of one fighter stays out of the
// other's body capsules at the distance the move is fought at, and the
// dead end lying on the ground and stay still there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/settings.h"
#include "characters/part_mesh.h"
#include "fight/body_contact.h"
#include "fight/fighter.h"
#include "fight/match.h"
#include "fight/move_table.h"
#include "headless_fight.h"
#include "math/random.h"

namespace {

constexpr double kStep = 1.0 / 60;
constexpr double kGraze = 0.03;  // this deep into a capsule is not seen through the skin

// The fighters' ground points this far apart through the move: an attack
// at the nearest distance it is fought at (where the fight's keep-away
// holds the attacker), an answer, a blow taken and a dance at the nearest
// distance a blade lands from, a fall at the distance most blows land
// from. The walks close the distance and are left to the fight's own
// keeping apart.
float DistanceFor(int move) {
    if (IsAttack(move)) return rangeTable[move].keepAway;
    if (IsDying(move)) return 2.0f;
    if (move == MoveStance) return 1.0f;
    return 1.5f;
}
bool Closes(int move) { return move == MoveWalkForward || move == MoveWalkBack; }

// The skin of the limb a move strikes with, which meets the body it strikes.
bool StrikesWith(int move, int joint) {
    if (move == MoveKick) return joint == JointLegUpperR || joint == JointLegLowerR || joint == JointFootR || joint == JointToeR;
    if (move == MoveHeadButt) return joint >= JointNeck;  // the head and all that hangs from it
    return false;
}

Vec3 WorldVertex(const Fighter* f, const PartMesh* mesh, int v) {
    const float* p = mesh->vertices[v].position;
    return RotateVector(f->orientation, Vec3(p[0], p[1], p[2])) + f->position;
}

// A fighter's skinned parts as one net (the blade is meant to hit): each
// triangle side once, and where the vertices are this frame.
struct Skin {
    const Fighter* fighter = nullptr;
    std::vector<const PartMesh*> meshOf;  // per vertex
    std::vector<int> vertexOf, jointOf;
    std::vector<std::pair<int, int>> edges;
    std::vector<Vec3> at;
    Vec3 lo, hi;  // the box round all of it
};

Skin SkinOf(const Fighter* f) {
    Skin skin;
    skin.fighter = f;
    for (const PartMesh* mesh : {f->head, f->top, f->bottom}) {
        if (!mesh) continue;
        const int first = int(skin.vertexOf.size());
        for (int v = 0; v < mesh->vertexCount; ++v) {
            skin.meshOf.push_back(mesh);
            skin.vertexOf.push_back(v);
            skin.jointOf.push_back(mesh->skinJoints ? mesh->skinJoints[v] : -1);
        }
        for (int t = 0; t < mesh->triangleCount; ++t)
            for (int c = 0; c < 3; ++c) {
                int a = mesh->triangles[t].vertexIndices[c], b = mesh->triangles[t].vertexIndices[(c + 1) % 3];
                if (a > b) std::swap(a, b);
                skin.edges.emplace_back(first + a, first + b);
            }
    }
    std::sort(skin.edges.begin(), skin.edges.end());
    skin.edges.erase(std::unique(skin.edges.begin(), skin.edges.end()), skin.edges.end());
    skin.at.resize(skin.vertexOf.size());
    return skin;
}

void Pose(Skin& skin) {
    skin.lo = Vec3(1e9, 1e9, 1e9);
    skin.hi = Vec3(-1e9, -1e9, -1e9);
    for (size_t v = 0; v < skin.at.size(); ++v) {
        const Vec3 p = WorldVertex(skin.fighter, skin.meshOf[v], skin.vertexOf[v]);
        skin.at[v] = p;
        skin.lo = Vec3(std::fmin(skin.lo.x, p.x), std::fmin(skin.lo.y, p.y), std::fmin(skin.lo.z, p.z));
        skin.hi = Vec3(std::fmax(skin.hi.x, p.x), std::fmax(skin.hi.y, p.y), std::fmax(skin.hi.z, p.z));
    }
}

bool BoxesApart(const Vec3& lo1, const Vec3& hi1, const Vec3& lo2, const Vec3& hi2) {
    return hi1.x < lo2.x || lo1.x > hi2.x || hi1.y < lo2.y || lo1.y > hi2.y || hi1.z < lo2.z || lo1.z > hi2.z;
}

struct Finding {
    double depth = 0;
    std::string where;
};

// The deepest that the skin, of a fighter playing `move`, goes into the
// other fighter's body this frame.
void SkinIntoBody(const Skin& skin, int move, const Fighter* other, int otherMove, double frame, Finding& worst) {
    const Vec3* joints = other->jointPositions;
    for (int i = 0; i < kBodyCapsuleCount; ++i) {
        if ((kArmCapsules | StrikingCapsules(otherMove)) & (1u << i)) continue;  // arms are free to cross
        const BodyCapsule& c = kBodyCapsules[i];
        const Vec3 &p = joints[c.a], &q = joints[c.b];
        const Vec3 lo(std::fmin(p.x, q.x) - c.radius, std::fmin(p.y, q.y) - c.radius, std::fmin(p.z, q.z) - c.radius);
        const Vec3 hi(std::fmax(p.x, q.x) + c.radius, std::fmax(p.y, q.y) + c.radius, std::fmax(p.z, q.z) + c.radius);
        if (BoxesApart(lo, hi, skin.lo, skin.hi)) continue;
        for (const auto& [ia, ib] : skin.edges) {
            const Vec3 &a = skin.at[size_t(ia)], &b = skin.at[size_t(ib)];
            if (BoxesApart(lo, hi, Vec3(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)),
                           Vec3(std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z))))
                continue;
            if (StrikesWith(move, skin.jointOf[size_t(ia)]) || StrikesWith(move, skin.jointOf[size_t(ib)])) continue;
            const double depth = CapsuleDepth(joints, c, a, b);
            if (depth > kGraze && depth > worst.depth)
                worst = {depth, std::string("skin of joint ") + std::to_string(skin.jointOf[size_t(ia)]) + " in the " +
                                    c.name + " at frame " + std::to_string(frame)};
        }
    }
}

class ClipContact : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        settings.wobbles = false;  // the hair rides on the head: the check is of the clips
        loaded = headless::LoadContent(SCUFFLER_DATA_DIR "/");
    }
    static void TearDownTestSuite() {
        headless::FreeContent();
        settings.wobbles = true;
    }
    void SetUp() override {
        if (!loaded) GTEST_SKIP() << "no shipped content in " SCUFFLER_DATA_DIR;
        SeedRandom(7);
        ASSERT_TRUE(StartMatch(nullptr, false, nullptr, false));
        scaledDelta = kStep;
    }
    void TearDown() override { FreeFighters(); }

    // Face to face, `d` apart between their ground points.
    static void PlaceFacing(float d) {
        const Vec3 g1 = GroundPoint(fighter1) - fighter1->position, g2 = GroundPoint(fighter2) - fighter2->position;
        fighter1->angles = Vec3(0, 0, 0);
        fighter2->angles = Vec3(0, 180, 0);
        for (Fighter* f : {fighter1, fighter2}) {
            f->orientation = MatrixFromEuler(f->angles.x, f->angles.y, f->angles.z);
            f->forward = RotateVector(f->orientation, Vec3(0, 0, 1));
        }
        fighter1->position = Vec3(0, 0, 0) - g1;
        fighter2->position = Vec3(0, 0, d) - g2;
        UpdateFighterPose(fighter1);
        UpdateFighterPose(fighter2);
    }
    // Fighter 2 stays `d` from fighter 1's ground point along the line
    // between them, as the fight's keep-away holds them.
    static void KeepAt(float d) {
        const Vec3 g1 = GroundPoint(fighter1), g2 = GroundPoint(fighter2);
        fighter2->position = fighter2->position + Vec3(g1.x - g2.x, 0, g1.z + d - g2.z);
    }
    // Fighter 1 plays `move` from the stance, fighter 2 stands in it.
    static void Start(int move) {
        SetMove(fighter1, MoveStance);
        SetMove(fighter2, MoveStance);
        for (int i = 0; i < 20; ++i) {  // the blend into the stance
            UpdateFighterPose(fighter1);
            UpdateFighterPose(fighter2);
        }
        PlaceFacing(DistanceFor(move));
        SetMove(fighter1, move);
    }
    static double Frame(const Fighter* f) { return f->currentTime * 24 / 1000; }

    static bool loaded;
};
bool ClipContact::loaded = false;

TEST_F(ClipContact, NoSkinInsideTheOtherFightersBody) {
    Skin skin1 = SkinOf(fighter1), skin2 = SkinOf(fighter2);
    for (int move = 1; move < kMoveCount; ++move) {
        if (Closes(move)) continue;
        Start(move);
        Finding mover, stander;
        while (fighter1->currentTime < fighter1->clipEnd || fighter1->blending) {
            UpdateFighterPose(fighter1);
            KeepAt(DistanceFor(move));
            UpdateFighterPose(fighter2);
            Pose(skin1);
            Pose(skin2);
            SkinIntoBody(skin1, move, fighter2, MoveStance, Frame(fighter1), mover);
            SkinIntoBody(skin2, MoveStance, fighter1, move, Frame(fighter1), stander);
        }
        EXPECT_EQ(mover.depth, 0) << "move " << move << " at " << DistanceFor(move) << ": " << mover.where << ", "
                                  << mover.depth << " deep";
        EXPECT_EQ(stander.depth, 0) << "move " << move << " at " << DistanceFor(move) << ": the other's "
                                    << stander.where << ", " << stander.depth << " deep";
    }
}

// The lowest point of a fighter's skin and blade.
double LowestPoint(const Fighter* f) {
    double lowest = std::fmin(f->weaponSegment[0].y, f->weaponSegment[1].y);
    for (const PartMesh* mesh : {f->head, f->top, f->bottom})
        if (mesh)
            for (int v = 0; v < mesh->vertexCount; ++v) lowest = std::fmin(lowest, WorldVertex(f, mesh, v).y);
    return lowest;
}

// Every death as the match plays it, from the blow to the end of the bout:
// she ends lying on the ground, no part of her under it, and lies still.
TEST_F(ClipContact, TheDeadLieOnTheGroundAndStayStill) {
    constexpr double kUnderGround = 0.05, kLyingHeight = 1.0, kStill = 1e-3;
    settings.wobbles = true;  // the hair as the game moves it, lying on the ground beside her
    for (int death = MoveFirstDeath; death <= MoveLastDeath; ++death) {
        ASSERT_TRUE(StartMatch(nullptr, true, nullptr, true));
        for (int frame = 0; frame < 60 * 5 && matchPhase != Fighting; ++frame) headless::StepFrame();
        ASSERT_EQ(matchPhase, Fighting);
        PlaceFacing(2.0f);
        fighter2->health = 0;
        SetMove(fighter2, death);
        std::vector<Vec3> rest;
        double lowest = 0, moved = 0, lowestJoint = 0;
        while (fighter1 && fighter2 && matchPhase != Countdown) {
            headless::StepFrame();
            if (!fighter2 || fighter2->currentTime < fighter2->clipEnd) continue;
            lowest = std::fmin(lowest, LowestPoint(fighter2));
            if (rest.empty()) {
                rest.assign(fighter2->jointPositions, fighter2->jointPositions + kFightJointCount);
                lowestJoint = fighter2->jointPositions[JointPelvis].y;
                for (int j = 1; j < kFightJointCount; ++j) lowestJoint = std::fmin(lowestJoint, rest[size_t(j)].y);
                EXPECT_LT(fighter2->jointPositions[JointHead].y, kLyingHeight) << "death " << death;
                EXPECT_LT(fighter2->jointPositions[JointPelvis].y, kLyingHeight) << "death " << death;
            }
            for (int j = 0; j < kFightJointCount; ++j)
                moved = std::fmax(moved, Length(fighter2->jointPositions[j] - rest[size_t(j)]));
        }
        ASSERT_FALSE(rest.empty()) << "death " << death << " never ends";
        EXPECT_GT(lowest, -kUnderGround) << "death " << death << ": her skin or blade under the ground";
        EXPECT_GT(lowestJoint, -kUnderGround) << "death " << death << ": a joint under the ground";
        EXPECT_LT(moved, kStill) << "death " << death << ": the dead move after the fall";
        FreeFighters();
    }
    settings.wobbles = false;
}

}  // namespace
