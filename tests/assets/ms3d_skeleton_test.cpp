// Scaling, skeleton set-up, joint space and keyframe playback on the small
// fixture model.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/ms3d_model.h"
#include "ms3d_fixture.h"

namespace {

constexpr float kTolerance = 1e-5f;

void LoadSmall(Ms3dModel& m, const Ms3dFile& file = SmallModel()) {
    Ms3dFile copy = file;
    std::vector<uint8_t> bytes = Encode(copy);
    ASSERT_TRUE(m.LoadFromMemory(bytes.data(), uint32_t(bytes.size()), nullptr));
}

void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, kTolerance) << what;
    EXPECT_NEAR(a.y, b.y, kTolerance) << what;
    EXPECT_NEAR(a.z, b.z, kTolerance) << what;
}

Vec3 V(const float* p) { return Vec3(p[0], p[1], p[2]); }

}  // namespace

TEST(Ms3dSkeleton, ScaleMovesPositionsAndTranslationKeysOnly) {
    Ms3dModel m;
    LoadSmall(m);
    Ms3dFile file = SmallModel();
    m.Scale(0.02f);
    for (int v = 0; v < m.vertexCount; ++v)
        ExpectNear(V(m.vertices[v].position), V(file.vertices[v].position) * 0.02, "vertex");
    for (int j = 0; j < m.jointCount; ++j) {
        ExpectNear(V(m.joints[j].position), V(file.joints[j].position) * 0.02, "joint position");
        ExpectNear(V(m.joints[j].rotation), V(file.joints[j].rotation), "joint rotation");
    }
    ExpectNear(V(m.joints[0].translationKeys[1].value), Vec3(0.02f, 0, 0), "translation key");
    EXPECT_EQ(m.joints[0].translationKeys[1].time, 1.0f);
    ExpectNear(V(m.joints[0].rotationKeys[1].value), V(file.joints[0].rotationKeys[1].value), "rotation key");
    ExpectNear(V(m.triangles[0].normals[0]), Vec3(1, 0, 0), "normal");
}

TEST(Ms3dSkeleton, SetupJointsFindsParentsByNameAndConvertsUnits) {
    Ms3dModel m;
    LoadSmall(m);
    m.SetupJoints();
    ASSERT_NE(m.jointStates, nullptr);
    EXPECT_EQ(m.jointStates[0].parent, -1);  // no parent name
    EXPECT_EQ(m.jointStates[1].parent, 0);   // "root"
    EXPECT_EQ(m.jointStates[2].parent, -1);  // "nobody" names no joint: a root
    EXPECT_EQ(m.jointStates[0].flags, 8);
    // Rotations in degrees from here on, in the joint and its state.
    EXPECT_NEAR(m.joints[1].rotation[2], 90.0f, 1e-4);
    ExpectNear(m.jointStates[1].rotation, Vec3(0, 0, 90), "state rotation");
    // Key times in milliseconds in the state; the joint keeps seconds.
    ASSERT_EQ(m.jointStates[0].translationKeyCount, 2);
    EXPECT_EQ(m.jointStates[0].translationKeys[1].time, 1000.0f);
    EXPECT_EQ(m.joints[0].translationKeys[1].time, 1.0f);
    EXPECT_EQ(m.jointStates[1].rotationKeys[0].time, 500.0f);
    EXPECT_EQ(m.jointStates[2].rotationKeyCount, 0);
    EXPECT_EQ(m.jointStates[2].rotationKeys, nullptr);
    EXPECT_EQ(m.jointStates[1].lastRotationKey, -1);
}

TEST(Ms3dSkeleton, MatricesChainChildToParent) {
    Ms3dModel m;
    LoadSmall(m);
    m.SetupJoints();
    m.UpdateJointMatrices();
    // The arm sits half a unit along the root, which is lifted by 0.1.
    ExpectNear(MatrixTranslation(m.jointStates[1].absolute), Vec3(0.5f, 0.1f, 0), "arm");
    // A quarter turn about z takes the arm's x axis to +y.
    ExpectNear(RotateVector(m.jointStates[1].absolute, Vec3(1, 0, 0)), Vec3(0, 1, 0), "arm axis");
    ExpectNear(MatrixTranslation(m.jointStates[2].absolute), Vec3(0, 0, 2), "loose joint");
}

TEST(Ms3dSkeleton, JointSpaceAndBackRoundTrip) {
    Ms3dFile file = SmallModel();
    Ms3dModel m;
    LoadSmall(m, file);
    m.PrepareSkeleton();
    // The root's vertex is 0.1 below the root; the unbound vertex stays.
    ExpectNear(V(m.vertices[0].position), Vec3(0, -0.1f, 0), "root vertex");
    // The arm's vertex is 0.1 below the arm, which points along +y: in the
    // arm's frame that is 0.1 along -x.
    ExpectNear(V(m.vertices[1].position), Vec3(-0.1f, 0, 0), "arm vertex");
    ExpectNear(V(m.vertices[3].position), V(file.vertices[3].position), "unbound vertex");
    // Corners bound to the arm turn their normal back a quarter turn.
    ExpectNear(V(m.triangles[0].normals[1]), Vec3(0, -1, 0), "arm corner normal");
    ExpectNear(V(m.triangles[1].normals[2]), Vec3(1, 0, 0), "unbound corner normal");

    m.ToModelSpace();
    for (int v = 0; v < m.vertexCount; ++v)
        ExpectNear(V(m.vertices[v].position), V(file.vertices[v].position), "vertex back in model space");
    for (int t = 0; t < m.triangleCount; ++t)
        for (int c = 0; c < 3; ++c) ExpectNear(V(m.triangles[t].normals[c]), Vec3(1, 0, 0), "normal back");
}

TEST(Ms3dSkeleton, ModelWithoutJointsStaysInModelSpace) {
    Ms3dFile file = SmallModel();
    file.joints.clear();
    for (Ms3dFileVertex& v : file.vertices) v.joint = -1;
    Ms3dModel m;
    LoadSmall(m, file);
    m.PrepareSkeleton();
    EXPECT_EQ(m.jointStates, nullptr);
    for (int v = 0; v < m.vertexCount; ++v)
        ExpectNear(V(m.vertices[v].position), V(file.vertices[v].position), "vertex");
    m.SetClip(0, 24, 1000, true);
    m.AdvanceAnimation(0.5);  // a clock without joints is harmless
    EXPECT_FLOAT_EQ(m.currentTime, 500);
}

// ---------------------------------------------------------------------------
// Playback
// ---------------------------------------------------------------------------

class Ms3dPlayback : public ::testing::Test {
  protected:
    void SetUp() override {
        LoadSmall(m);
        m.PrepareSkeleton();
    }
    Ms3dModel m;
};

TEST_F(Ms3dPlayback, SetClipConvertsFramesToMilliseconds) {
    m.SetClip(12, 36, 250, false);
    EXPECT_EQ(m.clipStart, 500.0f);
    EXPECT_EQ(m.clipEnd, 1500.0f);
    EXPECT_EQ(m.currentTime, 500.0f);
    EXPECT_EQ(m.timeScale, 250.0f);
    EXPECT_FALSE(m.loop);
}

TEST_F(Ms3dPlayback, KeysInterpolateBetweenTheirTimes) {
    m.SetClip(0, 24, 1000, false);
    m.AdvanceAnimation(0.25);
    m.AdvanceAnimation(0.25);  // the cursors carry on from the last search
    EXPECT_FLOAT_EQ(m.currentTime, 500);
    const JointState& root = m.jointStates[0];
    ExpectNear(root.animTranslation, Vec3(0.5f, 0, 0), "halfway translation");
    // Halfway through a quarter turn about z: an eighth of a turn.
    const double half = std::sin(M_PI / 8), w = std::cos(M_PI / 8);
    EXPECT_NEAR(root.animQuaternion.x, 0, 1e-6);
    EXPECT_NEAR(root.animQuaternion.y, 0, 1e-6);
    EXPECT_NEAR(root.animQuaternion.z, half, 1e-6);
    EXPECT_NEAR(root.animQuaternion.w, w, 1e-6);
    m.UpdateJointMatrices();
    ExpectNear(RotateVector(m.jointStates[0].absolute, Vec3(1, 0, 0)), Vec3(float(w * w - half * half),
                                                                           float(2 * w * half), 0),
               "animated root axis");
    // The loose joint has no keys and keeps its bind pose.
    ExpectNear(MatrixTranslation(m.jointStates[2].absolute), Vec3(0, 0, 2), "loose joint");
}

TEST_F(Ms3dPlayback, WithoutLoopTheClipHoldsItsEnd) {
    m.SetClip(0, 12, 1000, false);
    m.AdvanceAnimation(5.0);
    EXPECT_EQ(m.currentTime, m.clipEnd);
    const JointState before = m.jointStates[0];
    for (int i = 0; i < 3; ++i) m.AdvanceAnimation(0.1);
    EXPECT_EQ(m.currentTime, m.clipEnd);
    EXPECT_EQ(m.jointStates[0].animTranslation, before.animTranslation);
    EXPECT_EQ(m.jointStates[0].translationCursor, before.translationCursor);
    EXPECT_EQ(m.jointStates[0].rotationCursor, before.rotationCursor);
}

TEST_F(Ms3dPlayback, WithLoopALargeStepReturnsExactlyToTheStart) {
    m.SetClip(6, 18, 1000, true);
    m.AdvanceAnimation(0.1);
    m.AdvanceAnimation(123.4);
    EXPECT_EQ(m.currentTime, m.clipStart);
    EXPECT_EQ(m.jointStates[0].translationCursor, 1);  // searched again from the first key
    m.AdvanceAnimation(0.1);
    m.RestartClip();
    EXPECT_EQ(m.currentTime, 250.0f);
    EXPECT_EQ(m.jointStates[1].rotationCursor, 0);
}

TEST_F(Ms3dPlayback, AClipAfterTheLastKeyHoldsThatKey) {
    m.SetClip(30, 40, 1000, false);  // 1250 ms on: after every key of the model
    m.AdvanceAnimation(0.01);
    const JointState& root = m.jointStates[0];
    ExpectNear(root.animTranslation, Vec3(1, 0, 0), "last translation key");
    ExpectNear(root.animRotation, Vec3(0, 0, 90), "last rotation key, in degrees");
    EXPECT_EQ(root.lastRotationKey, 2);
    const JointState& arm = m.jointStates[1];
    ExpectNear(arm.animRotation, Vec3(0.1f, 0.2f, 0.3f) * kRadiansToDegrees, "arm's only key");
    ExpectNear(arm.animTranslation, Vec3(), "arm has no translation keys");
}

TEST_F(Ms3dPlayback, AClipBeforeTheFirstKeyHoldsTheFirst) {
    m.SetClip(0, 10, 1000, false);
    m.AdvanceAnimation(0.1);  // 100 ms: before the arm's only key at 500 ms
    const JointState& arm = m.jointStates[1];
    EXPECT_EQ(arm.rotationCursor, 0);
    EXPECT_EQ(arm.lastRotationKey, 0);
    ExpectNear(arm.animRotation, Vec3(0.1f, 0.2f, 0.3f) * kRadiansToDegrees, "first key held");
}
