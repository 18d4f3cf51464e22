// Clip control, the keyframe advance, the blink and the skinning, on a
// hand-made skeleton.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "characters/allocation.h"
#include "characters/character.h"
#include "characters/pose.h"
#include "math/random.h"
#include "test_meshes.h"

namespace {

// Checks clip playback, blending, blinking, eyelids, pose matrices and skinning on a small
// skeleton made in code. SetUp attaches a new skeleton to a new model for each test. A test then
// picks a clip with SetAnimation, in frames that become milliseconds at 24 frames a second, moves
// the clock with Advance, in seconds, and reads joint 1 through Animated. Tests that look at
// matrices call UpdatePoseMatrices once the turns are set.
class AnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        skeleton = MakeTestSkeleton();
        AttachSkeleton(model, skeleton);
    }
    void TearDown() override {
        FreeCharacter(model);
        FreeSkeleton(skeleton);
    }
    void Advance(double dt) {
        AdvanceAnimation(model, dt);
    }
    const JointPose& Animated() const { return model.poses[1]; }

    CharacterSkeleton skeleton;
    CharacterModel model;
};

// Compares the four numbers exactly, not the rotations: q and -q turn a joint alike but count as
// different here.
bool SameQuaternion(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

TEST_F(AnimationTest, OneFrameStillPoseHoldsForever) {
    // Frame 1 to frame 1 at speed 0: the clip has no length and the clock gets no time, so nothing
    // may move.
    SetAnimation(model, 1, 1, 0, false, false);
    Advance(0.1);
    const JointPose held = Animated();
    const float time = model.currentTime;
    for (int frame = 0; frame < 100; ++frame) Advance(0.1);
    EXPECT_EQ(model.currentTime, time);
    EXPECT_EQ(model.currentTime, model.clipStart);
    EXPECT_TRUE(SameQuaternion(Animated().animQuaternion, held.animQuaternion));
    EXPECT_EQ(Animated().animTranslation, held.animTranslation);
}

TEST_F(AnimationTest, LoopingReturnsExactlyToClipStartHoweverLongTheFrame) {
    for (double dt : {0.45, 0.6, 1.0, 7.5}) {
        // The first Advance reaches 350 ms. Another 0.45 s makes 800, past the end at 750, and the
        // clock must land on 250 exactly, with the excess dropped. 7.5 s overshoots by many clip
        // lengths and must give the same.
        SetAnimation(model, 6, 18, 1000, true, false);  // 250 .. 750 ms
        Advance(0.1);
        Advance(dt);
        EXPECT_EQ(model.currentTime, model.clipStart) << dt;
    }
}

TEST_F(AnimationTest, NonLoopingClipStopsAtItsEndAndHolds) {
    SetAnimation(model, 0, 12, 1000, false, false);  // 0 .. 500 ms
    Advance(0.4);
    // 400 ms plus 400 ms would be 800, so the clock is cut to the end at 500, not wrapped.
    Advance(0.4);
    EXPECT_EQ(model.currentTime, model.clipEnd);
    const Quaternion q = Animated().animQuaternion;
    Advance(0.4);
    EXPECT_TRUE(SameQuaternion(Animated().animQuaternion, q));
    // At 500 ms joint 1 holds key 1 exactly: 1 rad about z.
    EXPECT_TRUE(SameQuaternion(q, skeleton.joints[1].keyQuaternions[1]));
}

TEST_F(AnimationTest, PlayingInterpolatesBetweenKeys) {
    SetAnimation(model, 0, 24, 1000, false, false);
    // 250 ms is half way between key 0 at 0 ms and key 1 at 500 ms, hence the 0.5 in the Slerp.
    Advance(0.25);
    const SkeletonJoint& joint = skeleton.joints[1];
    const Quaternion expected = Slerp(joint.keyQuaternions[0], joint.keyQuaternions[1], 0.5);
    EXPECT_NEAR(Animated().animQuaternion.z, expected.z, 1e-12);
    EXPECT_NEAR(Animated().animTranslation.y, 2.5f, 1e-5);
    EXPECT_EQ(Animated().lastRotationKey, 1);
}

TEST_F(AnimationTest, BlendHoldsTheClockAtClipStartUntilItEnds) {
    SetAnimation(model, 0, 24, 1000, false, false);
    Advance(0.25);  // joint 1 half way to its first turn
    const Quaternion from = Animated().animQuaternion;
    const Vec3 fromTranslation = Animated().animTranslation;

    SetAnimation(model, 12, 24, 1000, false, true);  // starts at 500 ms, on key 1
    const SkeletonJoint& joint = skeleton.joints[1];
    for (int step = 1; step <= 3; ++step) {
        Advance(0.1);
        EXPECT_EQ(model.currentTime, model.clipStart) << step;
        // Each step of 0.1 s adds 0.4, so the weights are 0.4, 0.8 and 1, with 1.2 capped. The
        // height goes from 2.5 to 5.5, 8.5 and 10.
        const double blend = std::fmin(0.4 * step, 1.0);
        const Quaternion expected = Slerp(from, joint.keyQuaternions[1], blend);
        EXPECT_NEAR(Animated().animQuaternion.z, expected.z, 1e-6) << step;
        EXPECT_NEAR(Animated().animTranslation.y, fromTranslation.y + (10 - fromTranslation.y) * blend, 1e-4) << step;
    }
    EXPECT_FALSE(model.blending);
    EXPECT_EQ(model.blend, 1);
    Advance(0.1);  // the clip plays from the next frame on
    EXPECT_FLOAT_EQ(model.currentTime, model.clipStart + 100);
}

TEST_F(AnimationTest, BlendIntoAClipAfterTheLastKeyAimsAtTheLastKey) {
    SetAnimation(model, 36, 48, 1000, false, true);  // 1500 ms, after every key of joint 1
    model.blendRate = 1000;                          // finish in one step
    Advance(0.1);
    // The blend starts from the default quaternion, as no clip has moved this model yet. Comparing
    // with Slerp at weight 1, not with the key itself, keeps the rounding equal on both sides for
    // the exact test.
    EXPECT_TRUE(SameQuaternion(Animated().animQuaternion, Slerp(Quaternion(), skeleton.joints[1].keyQuaternions[2], 1)));
    EXPECT_EQ(Animated().animTranslation, Vec3(0, 10, 0));
}

TEST_F(AnimationTest, BlinkClosesForAQuarterSecondThenWaitsADrawnInterval) {
    model.blinkClosing = false;
    model.blinkTimer = 0;
    UpdateBlink(model, 0.01);  // the timer ran out: the lids start closing
    EXPECT_TRUE(model.blinkClosing);
    // The timer gets the full 0.25 s, without this frame's 0.01 taken off, and the lids turn in
    // the same call: 45 × 0.01 × 15 = 6.75 degrees.
    EXPECT_FLOAT_EQ(model.blinkTimer, 0.25f);
    EXPECT_FLOAT_EQ(model.eyelidAngle, 45 * 0.01f * 15);

    // Reads the next random number, then seeds again so that UpdateBlink draws the same one. The
    // wait is 0 to 5.9 s in tenths.
    SeedRandom(1234);
    const int draw = Rand();
    SeedRandom(1234);
    model.blinkTimer = 0.005f;
    UpdateBlink(model, 0.01);  // they start opening; the next blink is drawn
    EXPECT_FALSE(model.blinkClosing);
    EXPECT_FLOAT_EQ(model.blinkTimer, (draw % 60) * 0.1f);

    model.blinkTimer = 0;  // an interval of 0 closes them again on the next frame
    UpdateBlink(model, 0.01);
    EXPECT_TRUE(model.blinkClosing);
}

TEST_F(AnimationTest, EyelidsTurnOppositeWaysRelativeToTheHead) {
    model.eyelidAngle = 20;
    ApplyEyelids(model);
    UpdatePoseMatrices(model);
    // A lower lid also takes on the turn of its upper lid, so it is given twice the angle the
    // other way to end up 20 degrees open from the head.
    const Matrix4 upper = MatrixFromEuler(-20, 0, 0), lower = MatrixFromEuler(40, 0, 0);
    for (int j : {44, 47})
        for (int e = 0; e < 16; ++e) EXPECT_EQ(model.poses[j].animMatrix[e], upper[e]);
    for (int j : {45, 48})
        for (int e = 0; e < 16; ++e) EXPECT_EQ(model.poses[j].animMatrix[e], lower[e]);
    // The lower lid's turn seen from the head: upper·lower = +20 degrees.
    const Matrix4 net = Multiply(model.poses[44].animMatrix, model.poses[45].animMatrix);
    const Matrix4 turn = MatrixFromEuler(20, 0, 0);
    for (int e = 0; e < 11; ++e) EXPECT_NEAR(net[e], turn[e], 1e-12);
}

TEST_F(AnimationTest, PoseMatricesChainBindAndAnimation) {
    SetAnimation(model, 0, 24, 1000, false, false);
    Advance(0.5);
    UpdatePoseMatrices(model);
    const JointPose& pose = Animated();
    // The translation goes into a copy of the joint's turn, leaving the pose alone. The product
    // runs parent, bind, animation, so the animation acts in the joint's own space.
    Matrix4 animated = pose.animMatrix;
    SetTranslation(animated, 0, pose.animTranslation.y, 0);
    const Matrix4 expected = Multiply(model.poses[0].absolute, Multiply(skeleton.joints[1].bindMatrix, animated));
    for (int e = 0; e < 16; ++e) EXPECT_NEAR(pose.absolute[e], expected[e], 1e-12);
}

// Skinning from the joint-space copy gives what carrying the vertices back
// and forth in place gives, without the drift.
TEST_F(AnimationTest, SkinningFromTheCopyMatchesSkinningInPlace) {
    PartMesh copy = MakeBoxMesh({{1, Vec3(-0.1f, 0.2f, -0.1f), Vec3(0.1f, 0.6f, 0.1f)}, {0, Vec3(0, 0, 0), Vec3(1, 1, 1)}});
    PartMesh inPlace = MakeBoxMesh({{1, Vec3(-0.1f, 0.2f, -0.1f), Vec3(0.1f, 0.6f, 0.1f)}, {0, Vec3(0, 0, 0), Vec3(1, 1, 1)}});
    AllocateArray(copy.restPositions, copy.vertexCount);
    AllocateArray(copy.restNormals, copy.triangleCount * 3);
    for (int v = 0; v < copy.vertexCount; ++v)
        copy.restPositions[v] = Vec3(copy.vertices[v].position[0], copy.vertices[v].position[1], copy.vertices[v].position[2]);
    for (int t = 0; t < copy.triangleCount; ++t)
        for (int c = 0; c < 3; ++c) copy.restNormals[3 * t + c] = Vec3(0, 1, 0);

    SetAnimation(model, 0, 24, 1000, true, false);
    for (int frame = 0; frame < 2000; ++frame) {
        // Has to come before the clock moves: the in-place mesh is carried back with the matrices
        // that posed it, and new ones would put it in the wrong space.
        UnskinMesh(copy, model.poses);
        UnskinMesh(inPlace, model.poses);
        AdvanceAnimation(model, 0.013);
        UpdatePoseMatrices(model);
        SkinMesh(copy, model.poses);
        SkinMesh(inPlace, model.poses);
        if (frame == 0) {  // the first frame is the same to the bit
            for (int v = 0; v < copy.vertexCount; ++v)
                for (int a = 0; a < 3; ++a) EXPECT_EQ(copy.vertices[v].position[a], inPlace.vertices[v].position[a]) << v;
        }
    }
    // The exact place is worked out once from the rest copy. The in-place mesh gets a tolerance a
    // hundred times wider, as each of the 2000 trips rounds its floats again.
    for (int v = 0; v < copy.vertexCount; ++v) {
        const Vec3 exact = TransformPoint(model.poses[copy.vertices[v].jointIndex].absolute, copy.restPositions[v]);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(copy.vertices[v].position[a], (&exact.x)[a], 1e-6);
            EXPECT_NEAR(inPlace.vertices[v].position[a], (&exact.x)[a], 1e-4);
        }
    }
    FreePartMesh(copy);
    FreePartMesh(inPlace);
}

}  // namespace
