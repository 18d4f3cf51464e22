// The arena, sky and shadows drawn through real GL on the offscreen
// driver, checked in the picture where the picture shows the fault.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>
#include <string>

#include "assets/texture.h"
#include "characters/part_mesh.h"
#include "math/random.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "world/camera.h"
#include "world/particles.h"
#include "world/scenery.h"
#include "characters/shadow_faces.h"
#include "world/shadows.h"
#include "world/sky.h"
#include "world/world.h"
#include "world_fixture_ids.h"
#include "world_gl.h"

namespace {

class ArenaFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureWorldContext());
        snprintf(settings.dataPath, sizeof settings.dataPath, "%sarena/", WORLD_PACK_FOLDERS);
        ASSERT_TRUE(DiscoverSceneries(settings.dataPath));
        currentScenery = 0;
        SeedRandom(21);
        scaledDelta = 0;
    }
    void TearDown() override {
        ShutdownArena();
        FreeSceneryCatalogue();
    }
    // The camera at `eye` looking at `target`, then the world as a match
    // frame draws it.
    // With `aspect`, the picture is that much wider than high, at the
    // bottom of the frame.
    void DrawFrame(const Vec3& eye, const Vec3& target, double aspect = 0) {
        BeginWorldFrame();
        if (aspect > 0) {
            glViewport(0, 0, kPictureWidth, static_cast<int>(kPictureWidth / aspect));
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            gluPerspective(45.0, aspect, 0.5, 150.0);
            glMatrixMode(GL_MODELVIEW);
        }
        cameraEye = eye;
        cameraTarget = target;
        cameraUp = Vec3(0, 1, 0);
        LoadCameraView();
        ExtractFrustum();
        DrawWorld();
    }
};

TEST_F(ArenaFixture, EnteringLoadsTheArenaAndLeavingFreesIt) {
    InitArena();
    ASSERT_NE(currentScene, nullptr);
    EXPECT_EQ(currentScene->textureCount, kFixtureArenaMaterials);
    EXPECT_NE(currentScene->staticList, 0u);
    EXPECT_NE(currentScene->moonTexture, 0u);
    EXPECT_FLOAT_EQ(currentScene->textures[1].transparency, 0.5f);
    EXPECT_EQ(currentScene->textures[2].mode & kMaterialShiny, kMaterialShiny);
    EXPECT_TRUE(cameraEye == sceneries[0].cameraStart);
    EXPECT_EQ(shotMode, ShotSideView);
    EXPECT_NE(particles, nullptr);
    EXPECT_NE(stars, nullptr);
    // Groups: floor and glass static; the banner animated; the mixed group
    // static by its first vertex.
    const Ms3dModel& model = *currentScene->model;
    ASSERT_EQ(model.groupCount, 4);
    EXPECT_TRUE(IsStaticGroup(model, 0));
    EXPECT_TRUE(IsStaticGroup(model, 1));
    EXPECT_FALSE(IsStaticGroup(model, 2));
    EXPECT_TRUE(IsStaticGroup(model, 3));
    LeaveArena();
    EXPECT_EQ(currentScene, nullptr);
    EXPECT_FALSE(hasSky);
    EXPECT_FALSE(isRaining);
}

TEST_F(ArenaFixture, AnimatedPartsMoveWithTheClockAndStaticOnesStay) {
    InitArena();
    Ms3dModel& model = *currentScene->model;
    const int bannerVertex = model.triangles[model.groups[2].triangleIndices[0]].vertexIndices[1];
    const int floorVertex = model.triangles[model.groups[0].triangleIndices[0]].vertexIndices[0];
    const Vec3 banner(model.vertices[bannerVertex].position[0], 0, model.vertices[bannerVertex].position[2]);
    const Vec3 floor(model.vertices[floorVertex].position[0], 0, model.vertices[floorVertex].position[2]);
    AnimateArena(0);
    for (int i = 0; i < 50; ++i) AnimateArena(0.01);  // half a second into the turn
    const float* moved = model.vertices[bannerVertex].position;
    EXPECT_GT(std::fabs(moved[0] - banner.x) + std::fabs(moved[2] - banner.z), 0.5f);
    EXPECT_FLOAT_EQ(model.vertices[floorVertex].position[0], floor.x);
    EXPECT_FLOAT_EQ(model.vertices[floorVertex].position[2], floor.z);
}

TEST_F(ArenaFixture, SkyIsBehindTheArena) {
    InitArena();
    isDaylight = 1;
    SetSky(1);
    cloudsEnabled = false;
    // The sun straight ahead and low, beyond the floor's far edge, seen
    // from just above the floor looking down at it.
    const Vec3 eye(0, 3, 12), target(0, 0, 0);
    sunPosition = Normalise(target - eye) * kSunDistance;
    sunSize = 9.9f;
    DrawFrame(eye, target);
    int x = 0, y = 0;
    ASSERT_TRUE(ProjectPoint(eye + sunPosition, &x, &y));
    const Pixel covered = ReadPixel(x, y);
    // The floor is lit red-brown; the sun would be bright yellow-white.
    EXPECT_GT(covered.r, covered.b + 30) << covered.r << " " << covered.g << " " << covered.b;
    EXPECT_LT(covered.g, 150);
    // Above the horizon the day sky shows its colour.
    const Pixel sky = ReadPixel(kPictureWidth / 2, 2);
    EXPECT_GT(sky.b, sky.r);
}

TEST_F(ArenaFixture, StarsStayAboveTheHorizonAndRestByDay) {
    InitArena();
    isDaylight = 0;
    for (int i = 0; i < 2000; ++i) UpdateStars(0.05);
    for (int i = 0; i < kStarCount; ++i) EXPECT_GE(stars[i].position.y, 0) << i;
    isDaylight = 1;
    const float before = stars[0].brightness;
    UpdateStars(1.0);
    EXPECT_EQ(stars[0].brightness, before);
}

// A closed box of 12 triangles as a part mesh with shadow records, at
// heights 1 .. 3 above the origin.
struct BoxMesh {
    PartMesh mesh;
    Ms3dVertex vertices[8];
    Ms3dTriangle triangles[12];
    ShadowTriangle faces[12];
    BoxMesh() {
        for (int i = 0; i < 8; ++i) {
            vertices[i].position[0] = (i & 1) ? 0.5f : -0.5f;
            vertices[i].position[1] = (i & 2) ? 3.0f : 1.0f;
            vertices[i].position[2] = (i & 4) ? 0.5f : -0.5f;
        }
        // Counter-clockwise seen from outside.
        const uint16_t quads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                      {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
        for (int q = 0; q < 6; ++q) {
            const uint16_t* v = quads[q];
            const uint16_t tris[2][3] = {{v[0], v[1], v[2]}, {v[0], v[2], v[3]}};
            for (int t = 0; t < 2; ++t)
                for (int c = 0; c < 3; ++c) triangles[q * 2 + t].vertexIndices[c] = tris[t][c];
        }
        mesh.vertexCount = 8;
        mesh.vertices = vertices;
        mesh.triangleCount = 12;
        mesh.triangles = triangles;
        mesh.shadowFaces = faces;
        FindTriangleNeighbours(mesh);
        UpdateShadowPlanes(mesh);
    }
    void Draw() const {
        glBegin(GL_TRIANGLES);
        for (const Ms3dTriangle& t : triangles)
            for (uint16_t v : t.vertexIndices) glVertex3fv(vertices[v].position);
        glEnd();
    }
    // Drawn plain after the world, then, when `shadows`, with the volumes
    // of the groups given cast from `light`.
    void DrawWithShadow(bool shadows, const Vec3& light, const CastingGroups& groups = {}) {
        glDisable(GL_TEXTURE_2D);
        glColor4f(0.9f, 0.9f, 0.9f, 1);
        Draw();
        glEnable(GL_TEXTURE_2D);
        if (!shadows) return;
        BeginShadowVolumes();
        DrawShadowVolumeFront(mesh, light, groups);
        DrawShadowVolumeBack(mesh, light, groups);
        EndShadowVolumes();
    }
};

// The box's shadow on the floor reaches from x = -1.1 (its bottom) to
// x = -4.1 (its top) with the light high to the right, seen from all round
// and through a window three times as wide as high with the shadow near
// its left edge: darkened once by 40 % at its middle and near its far end,
// and untouched beyond it.
TEST_F(ArenaFixture, StencilShadowDarkensTheGroundUnderTheFighterAndOnlyThere) {
    if (!WorldContextHasStencil()) GTEST_SKIP() << "no stencil bits on this driver";
    InitArena();
    hasSky = false;
    cloudsEnabled = false;
    const Vec3 light(20, 20, 0);
    const struct {
        const char* name;
        Vec3 eye, target;
        double aspect;
    } views[] = {{"from the front", Vec3(0, 8, 14), Vec3(0, 0, 0), 0},
                 {"from behind", Vec3(0, 8, -14), Vec3(0, 0, 0), 0},
                 {"from the front left", Vec3(-8, 9, 11), Vec3(0, 0, 0), 0},
                 {"from behind right, high", Vec3(7, 12, -9), Vec3(0, 0, 0), 0},
                 {"wide, the shadow near the left edge", Vec3(8, 8, 14), Vec3(8, 0, 0), 3}};
    const struct {
        const char* name;
        Vec3 point;
        bool shaded;
    } spots[] = {{"middle", Vec3(-2, 0, 0), true}, {"far end", Vec3(-3.7f, 0, 0), true},
                 {"beyond", Vec3(-5, 0, 0), false}, {"other side", Vec3(4, 0, 2), false}};
    BoxMesh box;
    for (const auto& view : views) {
        auto draw = [&](bool shadows) {
            DrawFrame(view.eye, view.target, view.aspect);
            box.DrawWithShadow(shadows, light);
        };
        draw(false);
        int x[4], y[4];
        Pixel lit[4];
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(ProjectPoint(spots[i].point, &x[i], &y[i])) << view.name << ", " << spots[i].name;
            lit[i] = ReadPixel(x[i], y[i]);
        }
        draw(true);
        for (int i = 0; i < 4; ++i) {
            const double expected = spots[i].shaded ? lit[i].r * 0.6 : lit[i].r;
            EXPECT_NEAR(ReadPixel(x[i], y[i]).r, expected, spots[i].shaded ? 6 : 1) << view.name << ", " << spots[i].name;
        }
        // The state is back to what every step expects.
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        GLboolean depthWrites = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_TRUE(depthWrites);
    }
}

// A caster can be limited to some of its groups (a retractable blade casts
// apart from its hilt): the box, all of group 0, casts only when its group
// is among them.
TEST_F(ArenaFixture, OnlyTheCastingGroupsOfAMeshCastAShadow) {
    if (!WorldContextHasStencil()) GTEST_SKIP() << "no stencil bits on this driver";
    InitArena();
    hasSky = false;
    cloudsEnabled = false;
    const Vec3 eye(0, 8, 14), light(20, 20, 0), middle(-2, 0, 0);
    const struct {
        const char* name;
        CastingGroups groups;
        bool shaded;
    } cases[] = {{"every group", {}, true},
                 {"its own group alone", {0, -1}, true},
                 {"another group alone", {1, -1}, false},
                 {"all but its own group", {-1, 0}, false},
                 {"all but another group", {-1, 1}, true}};
    BoxMesh box;
    int x = 0, y = 0;
    for (const auto& c : cases) {
        auto draw = [&](bool shadows) {
            DrawFrame(eye, Vec3(0, 0, 0));
            box.DrawWithShadow(shadows, light, c.groups);
        };
        draw(false);
        ASSERT_TRUE(ProjectPoint(middle, &x, &y));
        const Pixel lit = ReadPixel(x, y);
        draw(true);
        EXPECT_NEAR(ReadPixel(x, y).r, c.shaded ? lit.r * 0.6 : lit.r, c.shaded ? 6 : 1) << c.name;
    }
}

// Two boxes whose flattened shadows overlap: with a stencil buffer the
// ground is darkened by 40 % once wherever either lands, overlap or not;
// without one the shadows come out solid black.
TEST_F(ArenaFixture, FlattenedShadowsShadeEachGroundPixelOnce) {
    if (!WorldContextHasStencil()) GTEST_SKIP() << "no stencil bits on this driver";
    InitArena();
    hasSky = false;
    cloudsEnabled = false;
    const Vec3 eye(0, 8, 14), target(0, 0, 0);
    const Vec3 keptLight = lightPosition;
    lightPosition = Vec3(20, 20, 0);  // a point at height h lands h to the left
    BoxMesh left, right;
    for (Ms3dVertex& v : right.vertices) v.position[0] += 1;
    auto draw = [&](bool shadows, bool stencil) {
        DrawFrame(eye, target);
        if (!shadows) return;
        BeginPlanarShadow(stencil);
        left.Draw();
        right.Draw();
        EndPlanarShadow(stencil);
    };
    const struct {
        const char* name;
        Vec3 ground;
        bool shaded;
    } spots[] = {{"both shadows", Vec3(-1.5f, 0, 0), true},
                 {"the left box's alone", Vec3(-3.2f, 0, 0), true},
                 {"the right box's alone", Vec3(0.2f, 0, 0), true},
                 {"no shadow", Vec3(3, 0, 2), false}};
    int x[4], y[4];
    Pixel lit[4];
    draw(false, true);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(ProjectPoint(spots[i].ground, &x[i], &y[i]));
        lit[i] = ReadPixel(x[i], y[i]);
    }
    for (bool stencil : {true, false}) {
        draw(true, stencil);
        for (int i = 0; i < 4; ++i) {
            const Pixel p = ReadPixel(x[i], y[i]);
            const double expected = !spots[i].shaded ? lit[i].r : stencil ? lit[i].r * 0.6 : 0;
            EXPECT_NEAR(p.r, expected, 6) << spots[i].name << (stencil ? ", stencil" : ", no stencil");
        }
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }
    lightPosition = keptLight;
}

TEST_F(ArenaFixture, APartWithAShadowStandInCastsItsVolumesFromTheStandIn) {
    if (!WorldContextHasStencil()) GTEST_SKIP() << "no stencil bits on this driver";
    InitArena();
    hasSky = false;
    cloudsEnabled = false;
    const Vec3 eye(0, 8, 14), target(0, 0, 0);
    const Vec3 light(20, 20, 0);
    BoxMesh part, standIn;
    for (Ms3dVertex& v : standIn.vertices) v.position[0] += 3;  // moved right: its shadow falls near x = 1
    UpdateShadowPlanes(standIn.mesh);
    part.mesh.shadowProxy = &standIn.mesh;
    auto draw = [&](bool shadows) {
        DrawFrame(eye, target);
        if (!shadows) return;
        BeginShadowVolumes();
        DrawShadowVolumeFront(part.mesh, light);
        DrawShadowVolumeBack(part.mesh, light);
        EndShadowVolumes();
    };
    int px = 0, py = 0, sx = 0, sy = 0;
    ASSERT_TRUE(ProjectPoint(Vec3(-2.2f, 0, 0), &px, &py));
    ASSERT_TRUE(ProjectPoint(Vec3(1.1f, 0, 0), &sx, &sy));
    draw(false);
    const Pixel partSpot = ReadPixel(px, py), standInSpot = ReadPixel(sx, sy);
    draw(true);
    EXPECT_NEAR(ReadPixel(sx, sy).r, standInSpot.r * 0.6, 6) << "the stand-in's shadow";
    EXPECT_NEAR(ReadPixel(px, py).r, partSpot.r, 1) << "none from the part's own faces";
    part.mesh.shadowProxy = nullptr;
}

}  // namespace
