// The generated models as the program's own loader reads them: the body
// skeleton plays the same poses through the engine's key playback as
// through the fight test's player, and the weapons meet the pack rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "assets/ms3d_model.h"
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
