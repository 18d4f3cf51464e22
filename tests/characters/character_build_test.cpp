// Building skeletons and characters from the fixture program and packs.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "assets/texture.h"
#include "characters/character.h"
#include "characters/pose.h"
#include "characters/soft_body.h"
#include "gl_fixture.h"
#include "core/error_report.h"
#include "core/settings.h"
#include "characters/shadow_faces.h"

namespace {

bool SameColour(FixtureColour a, FixtureColour b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The settings are global and take effect when a character is built, so SetUp and TearDown both
// put them back for the tests that change them. TearDown frees both models even when a test built
// none or has already freed one itself, so FreeCharacter has to accept that.
class CharacterBuild : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureCharacterWorld()) << "no GL context or fixture resources: " << lastErrorText;
        settings.wobbles = true;
        settings.shadowDetail = ShadowMedium;
        lastErrorText[0] = 0;
    }
    void TearDown() override {
        FreeCharacter(model);
        FreeCharacter(other);
        settings.wobbles = true;
        settings.shadowDetail = ShadowMedium;
    }
    CharacterModel model, other;
};

TEST_F(CharacterBuild, SkeletonsCarryKeysInMillisecondsAndQuaternionsOfTheirAngles) {
    for (int s = 0; s < kSkeletonCount; ++s) {
        const CharacterSkeleton& skeleton = skeletons[s];
        ASSERT_EQ(skeleton.jointCount, 56);
        EXPECT_EQ(skeleton.framesPerSecond, 24);
        EXPECT_EQ(skeleton.totalFrames, kFixtureFrames);
        const SkeletonJoint& arm = skeleton.joints[18];
        ASSERT_EQ(arm.rotationKeyCount, 3);
        // Keys are stored in milliseconds: frame 20 at 24 frames a second is 833.33.
        EXPECT_NEAR(arm.rotationKeys[1].time, 20 * 1000.0 / 24, 1e-3);
        const float turn = s == 0 ? kFixtureArmTurn : -kFixtureArmTurn;
        // Radians to degrees, narrowed to float: the exact comparisons below hold only if the
        // angle is rounded the same way as when the skeleton was built.
        const Quaternion q = QuaternionFromEuler(0, 0, static_cast<float>(turn * 57.29578));
        EXPECT_EQ(arm.keyQuaternions[1].z, q.z);
        EXPECT_EQ(arm.keyQuaternions[1].w, q.w);
        const SkeletonJoint& pelvis = skeleton.joints[1];
        EXPECT_FLOAT_EQ(pelvis.translationKeys[1].value[1], kFixturePelvisDip * 0.02f);
        // Element 13 is the y translation of the column-major matrix, narrowed here to compare
        // with the float position.
        EXPECT_FLOAT_EQ(static_cast<float>(pelvis.bindMatrix[13]), pelvis.position.y);
        EXPECT_NEAR(pelvis.position.y, 2.0, 1e-5);
        EXPECT_EQ(skeleton.joints[54].parent, 22);
    }
}

TEST_F(CharacterBuild, SkinSetFillsItsTableSlotsFromTheListedBitmaps) {
    // Pairs of table slot and bitmap id. The ids do not follow the slots: 10 takes 111 but 11
    // takes 107, so filling the table with a fixed offset would fail here.
    const int slots[16][2] = {{8, 112}, {9, 113}, {10, 111}, {11, 107}, {12, 108}, {13, 109}, {14, 110}, {15, 114},
                              {16, 116}, {17, 115}, {18, 122}, {19, 117}, {20, 121}, {21, 119}, {22, 120}, {23, 118}};
    for (const auto& [slot, bitmap] : slots)
        EXPECT_TRUE(SameColour(TextureColour(TextureTable[slot]), BitmapColour(bitmap))) << "slot " << slot;
}

TEST_F(CharacterBuild, MaterialsTakeSkinToneTexturesAndPackBitmapsInOrder) {
    // The last row traced: tone 2 takes skin slot 10, top slot 20 and bottom slot 23, eyes 1 slot
    // 13, lips 2 slot 17. Its pack bitmap is 300 + 10 × 2 + 3 = 323, and the other rows fit the
    // same sum.
    struct Case {
        int tone, eyes, lips, headTexture, packBitmap;
    } cases[] = {{0, 0, 0, 1, 301}, {1, 2, 1, 0, 310}, {2, 1, 2, 3, 323}};
    for (const Case& c : cases) {
        CharacterSpec spec = FixtureSpec(c.tone, 0, c.headTexture);
        spec.eyeColour = c.eyes;
        spec.lipColour = c.lips;
        ASSERT_TRUE(BuildPosedCharacter(model, spec)) << lastErrorText;
        const PartMesh& head = *model.head;
        ASSERT_EQ(head.materialCount, 5);
        EXPECT_EQ(head.materials[0].texture, TextureTable[8 + c.tone]);
        EXPECT_EQ(head.materials[1].texture, TextureTable[12 + c.eyes]);
        EXPECT_EQ(head.materials[2].texture, TextureTable[15 + c.lips]);
        EXPECT_EQ(head.materials[3].texture, TextureTable[11]);
        EXPECT_TRUE(SameColour(TextureColour(head.materials[4].texture), BitmapColour(c.packBitmap))) << c.tone;
        EXPECT_EQ(model.top->materials[0].texture, TextureTable[8 + c.tone]);
        EXPECT_EQ(model.top->materials[1].texture, TextureTable[18 + c.tone]);
        EXPECT_EQ(model.bottom->materials[1].texture, TextureTable[21 + c.tone]);
        // Four top materials: the pack's bitmaps textureId and textureId + 1.
        EXPECT_TRUE(SameColour(TextureColour(model.top->materials[2].texture), BitmapColour(kFixtureTopTex)));
        EXPECT_TRUE(SameColour(TextureColour(model.top->materials[3].texture), BitmapColour(kFixtureTopTex + 1)));
        EXPECT_TRUE(SameColour(TextureColour(model.weapon->materials[1].texture), BitmapColour(kFixtureWeaponTex + 1)));
        EXPECT_EQ(model.weapon->materials[0].mode, 128);
        EXPECT_FLOAT_EQ(model.top->materials[3].ambient[0], 0.3f);
        FreeCharacter(model);
    }
}

TEST_F(CharacterBuild, ReleasingKeepsSharedSkinTexturesAndDeletesPackTextures) {
    ASSERT_TRUE(BuildPosedCharacter(model, FixtureSpec()));
    // The GL names are saved first, as FreeCharacter sets head to null.
    const uint32_t pack = model.head->materials[4].texture;
    const uint32_t skin = model.head->materials[0].texture;
    ASSERT_TRUE(glIsTexture(pack));
    FreeCharacter(model);
    EXPECT_FALSE(glIsTexture(pack));
    EXPECT_TRUE(glIsTexture(skin));
    EXPECT_EQ(model.head, nullptr);
    EXPECT_EQ(model.poses, nullptr);
    EXPECT_EQ(model.skeleton, &skeletons[0]);  // shared, stays
}

TEST_F(CharacterBuild, SameSpecTwiceGivesIdenticalMeshes) {
    ASSERT_TRUE(BuildPosedCharacter(model, FixtureSpec(1)));
    ASSERT_TRUE(BuildPosedCharacter(other, FixtureSpec(1)));
    const PartMesh* a[4] = {model.head, model.top, model.bottom, model.weapon};
    const PartMesh* b[4] = {other.head, other.top, other.bottom, other.weapon};
    for (int p = 0; p < 4; ++p) {
        ASSERT_EQ(a[p]->vertexCount, b[p]->vertexCount);
        ASSERT_EQ(a[p]->triangleCount, b[p]->triangleCount);
        for (int v = 0; v < a[p]->vertexCount; ++v) {
            EXPECT_EQ(a[p]->vertices[v].jointIndex, b[p]->vertices[v].jointIndex);
            // 12 bytes are the three position floats; below, 36 are three normals of three floats
            // and 6 the three 16-bit indices. Comparing bytes lets no rounding difference through.
            EXPECT_EQ(std::memcmp(a[p]->vertices[v].position, b[p]->vertices[v].position, 12), 0) << p << " " << v;
        }
        for (int t = 0; t < a[p]->triangleCount; ++t) {
            EXPECT_EQ(std::memcmp(a[p]->triangles[t].normals, b[p]->triangles[t].normals, 36), 0) << p << " " << t;
            EXPECT_EQ(std::memcmp(a[p]->triangles[t].vertexIndices, b[p]->triangles[t].vertexIndices, 6), 0);
        }
        for (int m = 0; m < a[p]->materialCount; ++m)
            EXPECT_TRUE(SameColour(TextureColour(a[p]->materials[m].texture), TextureColour(b[p]->materials[m].texture)));
    }
    EXPECT_NE(model.head->materials[4].texture, other.head->materials[4].texture);  // loaded anew
    EXPECT_EQ(model.weapon->extension, 0);
}

TEST_F(CharacterBuild, WithoutPhysicsHairIsRigidOnItsParent) {
    settings.wobbles = false;
    ASSERT_TRUE(BuildPosedCharacter(model, FixtureSpec()));
    EXPECT_EQ(model.head->softJointCount, 0);
    EXPECT_EQ(model.head->softJoints, nullptr);
    EXPECT_EQ(model.chestLeft, nullptr);
    EXPECT_EQ(model.chestRight, nullptr);
    // Face 0..7, eyes 8..23, the three hair boxes 24..47: all on the head now.
    for (int v = 24; v < 48; ++v) EXPECT_EQ(model.head->vertices[v].jointIndex, 16) << v;
    // The skeleton has joints 0 to 55; 56 and up are soft joints, which do not exist in this
    // build.
    for (int v = 0; v < model.head->vertexCount; ++v) EXPECT_LT(model.head->vertices[v].jointIndex, 56);
    // In the still pose the hair sits where the model put it.
    const Ms3dVertex& tip = model.head->vertices[24];
    EXPECT_EQ(tip.jointIndex, 16);
    // Head height 3.58, plus the hair's offset 0.3, minus the box's height 0.3: the corner is
    // level with the head joint.
    EXPECT_NEAR(tip.position[1], 3.58f + 0.3f - 0.3f, 1e-4);
}

TEST_F(CharacterBuild, WithPhysicsEachSoftJointGetsItsRestOffsetOnceAndABody) {
    ASSERT_TRUE(BuildPosedCharacter(model, FixtureSpec()));
    const PartMesh& head = *model.head;
    ASSERT_EQ(head.softJointCount, 3);
    const float xs[3] = {0.16f, -0.16f, 0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(head.softJoints[k].restOffset.x, xs[k], 1e-5);
        EXPECT_NEAR(head.softJoints[k].restOffset.y, 0.3f, 1e-5);
        EXPECT_NEAR(head.softJoints[k].restOffset.z, -0.35f, 1e-5);
        // Soft joints are numbered on after the skeleton's 56, so number k is joint 56 + k, with
        // the head joint 16 as parent.
        EXPECT_EQ(head.jointParents[56 + k], 16);
    }
    // A hair vertex in joint space is relative to the head: offset once.
    const int v = 24;  // first vertex of hair box 0: its minimum corner
    EXPECT_EQ(head.vertices[v].jointIndex, 56);
    // 0.3 - 0.3 = 0. An offset added a second time would give 0.3.
    EXPECT_NEAR(head.restPositions[v].y, 0.3f - kFixtureHairHeights[0], 1e-4);
    // Bodies: chests with anchors, hair heights 0.3, 0.1, 0.6 → 3, 2, 4 layers.
    ASSERT_NE(model.chestLeft, nullptr);
    ASSERT_NE(model.chestRight, nullptr);
    EXPECT_EQ(model.chestLeft->springCount, 32);
    EXPECT_EQ(model.chestLeft->joint, 51);
    EXPECT_EQ(model.chestRight->referenceJoint, 52);
    // The spring counts go with the layers: 28 for two and 26 more for each further layer, so 54
    // for three and 80 for four.
    const int layers[3] = {3, 2, 4}, springs[3] = {54, 28, 80};
    for (int k = 0; k < 3; ++k) {
        const SoftBody* body = head.softJoints[k].body;
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->ny, layers[k]);
        EXPECT_EQ(body->springCount, springs[k]);
        EXPECT_EQ(body->referenceJoint, 16);
        EXPECT_EQ(body->bindingCount, 8);
    }
}

// The records go on what casts: the stand-in of a jointed part, which then
// keeps none of its own.
TEST_F(CharacterBuild, HighShadowDetailAddsConnectedShadowRecords) {
    ASSERT_TRUE(BuildPosedCharacter(model, FixtureSpec()));
    EXPECT_EQ(model.top->shadowFaces, nullptr);
    EXPECT_EQ(model.top->shadowProxy, nullptr);
    FreeCharacter(model);
    settings.shadowDetail = ShadowHigh;
    ASSERT_TRUE(BuildPosedCharacter(model, FixtureSpec()));
    ASSERT_NE(model.top->shadowProxy, nullptr);
    EXPECT_EQ(model.top->shadowFaces, nullptr);
    const PartMesh& top = *model.top->shadowProxy;
    ASSERT_NE(top.shadowFaces, nullptr);
    for (int t = 0; t < top.triangleCount; ++t)
        for (int e = 0; e < 3; ++e) EXPECT_GE(top.shadowFaces[t].neighbours[e], 0);  // hulls are closed
    const ShadowPlane plane = top.shadowFaces[0].plane;
    EXPECT_FALSE(plane.a == 0 && plane.b == 1 && plane.c == 0 && plane.d == 0);
    // The volumes' stand-ins go where the posed parts go.
    SetAnimation(model, 0, 40, 1000, true, false);
    for (int frame = 0; frame < 20; ++frame) UpdatePose(model, 1.0 / 60);
    for (PartMesh* part : {model.head, model.top, model.bottom}) {
        UpdateShadowPlanes(*part);
        ASSERT_NE(part->shadowProxy, nullptr);
        const PartMesh& proxy = *part->shadowProxy;
        for (int i = 0; i < proxy.vertexCount; ++i)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(proxy.vertices[i].position[c], part->vertices[proxy.proxySources[i]].position[c]);
        const ShadowTriangle& face = proxy.shadowFaces[0];
        const Vec3 corner(proxy.vertices[proxy.triangles[0].vertexIndices[0]].position[0],
                          proxy.vertices[proxy.triangles[0].vertexIndices[0]].position[1],
                          proxy.vertices[proxy.triangles[0].vertexIndices[0]].position[2]);
        // A point on the plane gives 0 in a·x + b·y + c·z + d, so planes left over from another
        // pose would in general miss this corner.
        EXPECT_NEAR(face.plane.a * corner.x + face.plane.b * corner.y + face.plane.c * corner.z + face.plane.d, 0,
                    1e-3) << "the planes are the posed ones";
    }
}

TEST_F(CharacterBuild, PosedHairFollowsTheHeadAndSettles) {
    ASSERT_TRUE(BuildPosedCharacter(model, FixtureSpec()));
    SetAnimation(model, 0, 40, 1000, true, false);
    model.softBodySnap = false;
    // Four seconds, over two rounds of the 1667 ms clip, so the hair also goes through the jump
    // back to the start.
    for (int frame = 0; frame < 240; ++frame) UpdatePose(model, 1.0 / 60);
    for (int v = 0; v < model.head->vertexCount; ++v)
        for (float c : model.head->vertices[v].position) ASSERT_TRUE(std::isfinite(c));
    // Standing still again, the hair comes to rest within a second (it
    // hangs clear of the neck, so no collider keeps kicking it).
    SetAnimation(model, 1, 1, 0, false, false);
    for (int frame = 0; frame < 60; ++frame) UpdatePose(model, 1.0 / 60);
    // The third hair is the tallest, 0.6 with four layers. Its pinned points and its last point
    // are left out of the check.
    const SoftBody& body = *model.head->softJoints[2].body;
    for (int p = 0; p + 1 < body.pointCount; ++p) {
        const Vec3& v = body.current[p].velocity;
        if (!body.current[p].pinned) {
            EXPECT_LT(Length(v), 0.05) << p;
        }
    }
}

TEST_F(CharacterBuild, BadSpecsAreReportedNotFollowed) {
    // Each spec has one wrong choice. The last is a matter of combination: head texture 1 builds
    // with tone 0, and tone 1 builds with its default texture, but the two together do not.
    CharacterSpec bad[4] = {FixtureSpec(), FixtureSpec(), FixtureSpec(0, 5), FixtureSpec(1, 0, 1)};
    bad[0].headPack = 3;
    bad[1].weaponModel = -1;
    for (const CharacterSpec& spec : bad) {
        // Emptied each round, so the message has to come from this build and not the one before.
        lastErrorText[0] = 0;
        CharacterModel broken;
        broken.spec = spec;
        EXPECT_FALSE(BuildCharacter(broken, &skeletons[0], kCharacterScale));
        EXPECT_STREQ(lastErrorText, "Unable to load data!");
        // Runs on a model whose build failed, so FreeCharacter must cope with parts that were
        // never made.
        FreeCharacter(broken);
    }
}

}  // namespace
