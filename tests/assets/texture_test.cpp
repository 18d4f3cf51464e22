// Textures from bitmap resources on a real GL context (a hidden window
// on the offscreen video driver), read back with glGetTexImage. The fixture bitmaps are this test
// program's own resources.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "assets/texture.h"
#include "platform/platform.h"
#include "texture_fixtures.h"

namespace {

// Gives each test its own window and GL context. The read-back helpers leave the texture they
// query bound, and the tests rely on that when they ask for its filter settings afterwards.
class TextureTest : public testing::Test {
protected:
    void SetUp() override {
        PlatformRegisterWindowClass("TextureTest", PlatformDefaultWindowProc);
        window = PlatformCreateWindow("TextureTest", "textures", WindowStyleGame, 64, 64, 0, nullptr);
        // GTEST_SKIP returns from SetUp and the test body does not run, but TearDown still does,
        // so window and hasContext must tell it how far the set-up got.
        if (window == nullptr) GTEST_SKIP() << "no video window";
        hasContext = PlatformCreateGlContext(window, nullptr);
        if (!hasContext) GTEST_SKIP() << "no GL context";
    }
    void TearDown() override {
        // Deleting textures needs the context, so the table goes before the window.
        if (hasContext) DeleteTextureTable();
        if (window != nullptr) PlatformDestroyWindow(window);
    }

    static int LevelWidth(uint32_t name, int level = 0) {
        glBindTexture(GL_TEXTURE_2D, name);
        // GL reports width 0 for a level without an image, so -1 is left to mean a query that
        // wrote nothing.
        GLint width = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        return width;
    }
    static int LevelHeight(uint32_t name) {
        glBindTexture(GL_TEXTURE_2D, name);
        GLint height = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        return height;
    }
    static std::vector<uint8_t> ReadBack(uint32_t name, GLenum format, int width, int height) {
        std::vector<uint8_t> pixels(size_t(width) * height * (format == GL_RGBA ? 4 : 3), 0xEE);
        glBindTexture(GL_TEXTURE_2D, name);
        // The default alignment of 4 pads each row: 10 RGB pixels take 30 bytes but would be
        // written as 32, shifting later rows and overrunning the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    PlatformWindow* window = nullptr;
    bool hasContext = false;
};

TEST_F(TextureTest, ModelTexturesKeepEveryRowsColours) {
    for (const OpaqueFixture& f : kOpaqueFixtures) {
        SCOPED_TRACE(testing::Message() << f.width << " x " << f.height << (f.topDown ? " top-down" : ""));
        uint32_t name = LoadTexture(PlatformProgramModule(), f.id);
        ASSERT_NE(name, 0u);
        ASSERT_EQ(LevelWidth(name), f.width);
        ASSERT_EQ(LevelHeight(name), f.height);
        EXPECT_EQ(LevelWidth(name, 1), 0) << "no mipmaps";
        GLint minFilter = 0, magFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        EXPECT_EQ(minFilter, GL_LINEAR);
        EXPECT_EQ(magFilter, GL_LINEAR);

        // Texture row 0 is the picture's bottom row (t = 0 at the bottom).
        std::vector<uint8_t> pixels = ReadBack(name, GL_RGB, f.width, f.height);
        for (int row = 0; row < f.height; ++row)
            for (int x = 0; x < f.width; ++x) {
                uint8_t want[3];
                // FixtureColour counts y from the top, so with height 6 texture row 0 must match y
                // = 5. The top-down fixture expects the same colours as its bottom-up twin: the
                // file's row order must not reach the texture.
                FixtureColour(x, f.height - 1 - row, want);
                const uint8_t* got = &pixels[(size_t(row) * f.width + x) * 3];
                ASSERT_EQ((std::vector<int>{got[0], got[1], got[2]}), (std::vector<int>{want[0], want[1], want[2]}))
                    << "pixel " << x << " of texture row " << row;
            }
        glDeleteTextures(1, &name);
    }
}

TEST_F(TextureTest, MissingOrDamagedBitmapGivesAnEmptyName) {
    // Neither 999 nor 0 is an id in the fixture tables. A failed load still has to return a name,
    // one whose level 0 has no image.
    std::vector<int> ids = {999, 0};
    for (const DamagedFixture& f : kDamagedFixtures) ids.push_back(f.id);
    for (int id : ids) {
        uint32_t name = LoadTexture(PlatformProgramModule(), id);
        EXPECT_NE(name, 0u) << id;
        EXPECT_EQ(LevelWidth(name), 0) << "bitmap " << id << " should leave the texture without an image";
        glDeleteTextures(1, &name);
    }
    // GL keeps an error until it is read, so one check after the loop covers all the ids.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureTest, BrightnessAlphaIsTheLargestChannelTopRowFirst) {
    for (int id : {kAlphaFixtureId, kAlphaFixture24Id}) {
        SCOPED_TRACE(id);
        LoadAlphaTexture(id, SlotStar);
        uint32_t name = TextureTable[SlotStar];
        ASSERT_NE(name, 0u);
        ASSERT_EQ(LevelWidth(name), kAlphaWidth);
        EXPECT_EQ(LevelWidth(name, 1), 0) << "linear minification samples the full image only: no mipmaps";
        GLint minFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(minFilter, GL_LINEAR);
        std::vector<uint8_t> pixels = ReadBack(name, GL_RGBA, kAlphaWidth, kAlphaHeight);
        for (int i = 0; i < kAlphaWidth * kAlphaHeight; ++i) {
            // Pixel i is compared with colour i directly: here texture row 0 is the picture's top
            // row, the reverse of the model textures.
            const uint8_t* c = kAlphaColours[i];
            // For example, (10, 40, 200) needs alpha 200 and (77, 77, 77) needs 77, while the
            // colour channels stay as stored.
            int alpha = std::max({c[0], c[1], c[2]});
            const uint8_t* got = &pixels[size_t(i) * 4];
            EXPECT_EQ((std::vector<int>{got[0], got[1], got[2], got[3]}), (std::vector<int>{c[0], c[1], c[2], alpha}))
                << "pixel " << i % kAlphaWidth << "," << i / kAlphaWidth;
        }
        EXPECT_EQ(pixels[3], 200) << "(200, 40, 10) is as opaque as its red";
        EXPECT_EQ(pixels[7], 0) << "black is clear";
        // Empties the slot, so the second id cannot pass on the texture left by the first.
        DeleteTextureTable();
    }
}

TEST_F(TextureTest, MissingAlphaBitmapGivesAnEmptyName) {
    LoadAlphaTexture(999, SlotSun);
    EXPECT_NE(TextureTable[SlotSun], 0u);
    EXPECT_EQ(LevelWidth(TextureTable[SlotSun]), 0);
    // Nothing is asserted after these two calls; they only have to return.
    LoadAlphaTexture(kAlphaFixtureId, kTextureTableSize);  // no such slot: ignored
    LoadAlphaTexture(kAlphaFixtureId, -1);
}

TEST_F(TextureTest, ReleasingMaterialsKeepsTableTexturesAndDeletesTheirOwn) {
    TextureTable[SlotSkinFirst] = LoadTexture(PlatformProgramModule(), 1);
    uint32_t packTexture = LoadTexture(PlatformProgramModule(), 2);

    MeshMaterial skin, pack, none;
    // skin shares its name with a table slot, pack holds a name that is in no slot, and none keeps
    // its default texture.
    skin.texture = TextureTable[SlotSkinFirst];
    skin.transparency = 0.5f;
    pack.texture = packTexture;
    ReleaseMeshMaterial(skin);
    ReleaseMeshMaterial(pack);
    ReleaseMeshMaterial(none);

    EXPECT_TRUE(glIsTexture(TextureTable[SlotSkinFirst])) << "the table's texture stays alive";
    EXPECT_FALSE(glIsTexture(packTexture)) << "the material's own texture is deleted";
    for (const MeshMaterial* m : {&skin, &pack, &none}) {
        EXPECT_EQ(m->texture, 0u);
        EXPECT_EQ(m->transparency, 1.0f);
    }

    // Saved first because DeleteTextureTable zeroes the slots, and the old name is needed to ask
    // GL whether the texture is gone.
    uint32_t tableName = TextureTable[SlotSkinFirst];
    DeleteTextureTable();
    EXPECT_FALSE(glIsTexture(tableName));
    for (uint32_t name : TextureTable) EXPECT_EQ(name, 0u);
}

}  // namespace
