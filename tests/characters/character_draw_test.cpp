// Drawing a fixture character through real GL and reading the picture back.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "characters/character.h"
#include "characters/character_draw.h"
#include "characters/pose.h"
#include "formats/png_writer.h"
#include "gl_fixture.h"
#include "core/settings.h"

namespace {

constexpr int kSize = 240;  // pixels; the view spans 6 units, 40 pixels per unit

struct Rgb {
    int r, g, b;
};

class CharacterPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureCharacterWorld()) << "no GL context or fixture resources";
        settings.wobbles = true;
        ASSERT_TRUE(BuildPosedCharacter(model, FixtureSpec()));
        model.position = Vec3(0, 0, -1);
    }
    void TearDown() override { FreeCharacter(model); }

    // Seen from her right (from -x), orthographic: screen x is world z from
    // -3 to 3, screen y is world y from -0.5 to 5.5. Flat texture colours.
    std::vector<uint8_t> Draw() {
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-3, 3, -0.5, 5.5, 1, 30);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(-10, 0, 0, 0, 0, 0, 0, 1, 0);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glColor4f(1, 1, 1, 1);
        DrawCharacter(model);
        std::vector<uint8_t> pixels(kSize * kSize * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        SaveForReview(pixels);
        return pixels;
    }
    // SCUFFLER_TEST_PICTURES=<folder> keeps what the test drew, to look at.
    static void SaveForReview(const std::vector<uint8_t>& pixels) {
        const char* folder = std::getenv("SCUFFLER_TEST_PICTURES");
        if (!folder) return;
        RgbImage image(kSize, kSize);
        for (int y = 0; y < kSize; ++y) std::memcpy(image.At(0, y), &pixels[(kSize - 1 - y) * kSize * 3], kSize * 3);
        WritePng(std::string(folder) + "/character_picture.png", image);
    }
    static Rgb At(const std::vector<uint8_t>& pixels, float worldZ, float worldY) {
        const int x = static_cast<int>((worldZ + 3) * 40), y = static_cast<int>((worldY + 0.5f) * 40);
        const uint8_t* p = &pixels[(y * kSize + x) * 3];
        return {p[0], p[1], p[2]};
    }
    static bool Is(Rgb pixel, int bitmap) {
        const FixtureColour c = BitmapColour(bitmap);
        return std::abs(pixel.r - c.r) <= 2 && std::abs(pixel.g - c.g) <= 2 && std::abs(pixel.b - c.b) <= 2;
    }
    static bool IsBackground(Rgb pixel) { return pixel.r == 0 && pixel.g == 0 && pixel.b == 0; }

    CharacterModel model;
};

TEST_F(CharacterPicture, SheStandsAtHerPositionWithTheWeaponInHerRightHand) {
    const std::vector<uint8_t> picture = Draw();
    // Face (light skin), torso (top pack texture), hips (bottom pack) at z = -1.
    EXPECT_TRUE(Is(At(picture, -1.0f, 3.75f), 112));
    EXPECT_TRUE(Is(At(picture, -1.12f, 2.7f), kFixtureTopTex));
    EXPECT_TRUE(Is(At(picture, -1.0f, 1.95f), kFixtureBottomTex));
    EXPECT_TRUE(IsBackground(At(picture, 1.0f, 3.75f)));  // nothing where she is not
    // The blade runs forward (+z) from the right grip at (-1.07, 2.20, 0.06).
    const Vec3 grip = MatrixTranslation(model.poses[54].absolute) + model.position;
    EXPECT_NEAR(grip.y, 2.2f, 1e-4);
    for (float along : {0.4f, 1.0f, 1.6f}) EXPECT_TRUE(Is(At(picture, grip.z + along, grip.y), kFixtureWeaponTex)) << along;
    EXPECT_TRUE(IsBackground(At(picture, grip.z + 1.0f, grip.y + 0.3f)));
}

TEST_F(CharacterPicture, TheLastGroupOfEveryPartIsNeverDrawn) {
    const std::vector<uint8_t> picture = Draw();
    // Each part's waste box sits 1.5 units in front of its joint, the
    // weapon.s 1 unit above and in front of the grip.
    EXPECT_TRUE(IsBackground(At(picture, -1.0f + 1.5f, 3.58f)));
    EXPECT_TRUE(IsBackground(At(picture, -1.0f + 1.5f, 2.62f)));
    EXPECT_TRUE(IsBackground(At(picture, -1.0f + 1.5f, 2.0f)));
    EXPECT_TRUE(IsBackground(At(picture, -1.0f + 1.06f, 3.2f)));
}

TEST_F(CharacterPicture, DrawingTwiceGivesTheSamePictureAndLeavesTheMeshesAlone) {
    std::vector<Ms3dVertex> before(model.top->vertices, model.top->vertices + model.top->vertexCount);
    const std::vector<uint8_t> first = Draw();
    const std::vector<uint8_t> second = Draw();
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::memcmp(before.data(), model.top->vertices, before.size() * sizeof(Ms3dVertex)), 0);
}

}  // namespace
