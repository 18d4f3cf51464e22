// The generated models as the program's own loader reads them: the body
// skeleton plays the same poses through the engine's key playback as
// through the fight test's player, both players put a known pose where
// plain trigonometry says it is, and the weapons meet the pack rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "assets/ms3d_model.h"
#include "formats/ms3d_writer.h"
#include "move_table.h"
#include "rig/rig.h"
#include "skeleton_player.h"

namespace {

std::vector<uint8_t> Content(const std::string& file) {
    return ReadWholeFile(std::string(SCUFFLER_BUILD_DIR) + "/content/" + file);
}

bool LoadModel(Ms3dModel& model, const std::vector<uint8_t>& bytes) {
    const char* error = nullptr;
    bool ok = model.LoadFromMemory(bytes.data(), uint32_t(bytes.size()), &error);
    EXPECT_TRUE(ok) << (error ? error : "");
    return ok;
}

TEST(EnginePlayback, MatchesTheFightTestsPlayer) {
    std::vector<uint8_t> bytes = Content("program/model_101.ms3d");
    SkeletonFile file;
    ASSERT_TRUE(ReadSkeletonFile(bytes, 0.02f, file));
    const int moves[] = {2, 6, 11, 12, 20, 25};
    for (int m : moves) {
        Ms3dModel model;
        ASSERT_TRUE(LoadModel(model, bytes));
        model.Scale(0.02f);
        model.PrepareSkeleton();
        ASSERT_EQ(model.jointCount, kRigJointCount);
        const MoveRow& row = kMoves[m];
        model.SetClip(float(row.first), float(row.last), float(row.rate), false);
        SkeletonPlayer player(file);
        player.SetClip(row.first, row.last, row.rate, false);
        for (int frame = 0; frame < 90; ++frame) {
            model.AdvanceAnimation(1.0 / 60);
            model.UpdateJointMatrices();
            player.Advance(1.0 / 60);
            for (int j = 0; j < kRigJointCount; ++j) {
                Vec3 engine = MatrixTranslation(model.jointStates[j].absolute);
                ASSERT_LT(std::sqrt(SquaredDistance(engine, player.Joint(j))), 1e-3)
                    << "move " << m << " frame " << frame << " joint " << kRig[j].name;
            }
        }
    }
}

// A three-joint arm, 1 unit per bone along +x from the root: the middle
// joint turns about +y from 0 to 90 degrees over one second of keys.
std::vector<uint8_t> TurningArm() {
    Ms3dFile file;
    file.framesPerSecond = 24;
    file.totalFrames = 25;
    const char* names[] = {"root", "elbow", "hand"};
    for (int j = 0; j < 3; ++j) {
        Ms3dFileJoint joint;
        joint.name = names[j];
        joint.parent = j > 0 ? names[j - 1] : "";
        joint.position[0] = j > 0 ? 1.0f : 0.0f;
        if (j == 1) joint.rotationKeys = {{0.0f, {0, 0, 0}}, {1.0f, {0, 1.5707963f, 0}}};
        file.joints.push_back(joint);
    }
    return EncodeMs3d(file);
}

// Where the hand is when the elbow has turned `degrees` about +y: a right
// turn about y takes +x towards -z.
Vec3 ExpectedHand(double degrees) {
    double a = degrees * 3.14159265358979 / 180.0;
    return Vec3(float(1 + std::cos(a)), 0, float(-std::sin(a)));
}

TEST(Playback, AKnownPoseLandsWhereTrigonometryPutsIt) {
    const std::vector<uint8_t> bytes = TurningArm();
    SkeletonFile file;
    ASSERT_TRUE(ReadSkeletonFile(bytes, 1.0f, file));
    // A quarter of the way the turn is 22.5 degrees: slerp, not a straight
    // blend of the two rotations, which would land about a degree off.
    struct Case {
        double seconds, degrees;
    };
    const Case cases[] = {{0.0, 0}, {0.25, 22.5}, {0.5, 45}, {1.0, 90}};
    for (const Case& c : cases) {
        Ms3dModel model;
        ASSERT_TRUE(LoadModel(model, bytes));
        model.PrepareSkeleton();
        model.SetClip(0, 24, 1000, false);
        SkeletonPlayer player(file);
        player.SetClip(0, 24, 1000, false);
        // Advance in steps, as a frame loop would.
        for (int step = 0; step < 4; ++step) {
            model.AdvanceAnimation(c.seconds / 4);
            player.Advance(c.seconds / 4);
        }
        model.UpdateJointMatrices();
        const Vec3 expected = ExpectedHand(c.degrees);
        const Vec3 engine = MatrixTranslation(model.jointStates[2].absolute);
        EXPECT_LT(std::sqrt(SquaredDistance(engine, expected)), 2e-3) << "engine at " << c.seconds << " s";
        EXPECT_LT(std::sqrt(SquaredDistance(player.Joint(2), expected)), 2e-3) << "player at " << c.seconds << " s";
    }
}

struct WeaponCase {
    int id;
    int materials;
};

// The three weapons of the pack: no joints, the grip at the origin and the
// point 1.9 units out on +z once built at 0.02, a light mesh, and
// a last group that is never drawn.
TEST(Armory, WeaponsFollowThePackRules) {
    const WeaponCase cases[] = {{101, 2}, {104, 2}, {107, 3}};
    for (const WeaponCase& c : cases) {
        Ms3dModel model;
        ASSERT_TRUE(LoadModel(model, Content("packs/Armory1/model_" + std::to_string(c.id) + ".ms3d")));
        model.Scale(0.02f);
        EXPECT_EQ(model.jointCount, 0);
        EXPECT_EQ(model.materialCount, c.materials);
        EXPECT_GE(model.triangleCount, 100);
        EXPECT_LE(model.triangleCount, 250);
        ASSERT_GE(model.groupCount, 2);
        EXPECT_STREQ(model.groups[model.groupCount - 1].name, "waste");
        float zMin = 1e9f, zMax = -1e9f;
        const float* point = nullptr;
        for (int v = 0; v < model.vertexCount; ++v) {
            const float* p = model.vertices[v].position;
            zMin = std::fmin(zMin, p[2]);
            if (p[2] > zMax) zMax = p[2], point = p;
        }
        EXPECT_NEAR(zMax, 1.9f, 0.05f) << "model " << c.id;
        // The fight strikes with the sword tip joint on the grip's axis: a
        // curved blade must still end there.
        ASSERT_NE(point, nullptr);
        EXPECT_LT(std::hypot(point[0], point[1]), 0.05f) << "model " << c.id << " ends off the grip's axis";
        EXPECT_LT(zMin, 0.0f) << "model " << c.id << " has no grip behind the origin";
        EXPECT_EQ(model.materials[0].mode & kMaterialShiny, kMaterialShiny) << "model " << c.id;
        for (int g = 0; g < model.groupCount; ++g)
            EXPECT_LT(model.groups[g].materialIndex, c.materials) << "model " << c.id;
    }
}

}  // namespace
