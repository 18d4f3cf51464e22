// The fonts built from the program's own resources on a real GL context:
// where flat text lands, how solid text advances, that the marks the menus
// spell with `<` and `>` come out as an exclamation mark and a full stop,
// and a review picture of both fonts, fonts.png in the test's own folder.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "formats/png_writer.h"
#include "frontend/fonts.h"
#include "frontend/text_picture.h"
#include "platform/platform.h"

namespace {

constexpr int kWidth = 512, kHeight = 384;

class Fonts : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        PlatformRegisterWindowClass("FontTests", PlatformDefaultWindowProc);
        window = PlatformCreateWindow("FontTests", "fonts", WindowStyleGame, kWidth, kHeight, 0, nullptr);
        ready = window != nullptr && PlatformCreateGlContext(window, nullptr);
        if (ready) LoadFonts(PlatformProgramModule());
    }
    void SetUp() override {
        if (!ready) GTEST_SKIP() << "no GL context";
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Pixel space, origin bottom left, as the overlay draws.
    static void Begin2D() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, 0, kHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glEnable(GL_TEXTURE_2D);
    }

    static std::vector<uint8_t> ReadRgb() {
        std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }

    // First and last column with any lit pixel in rows [y0, y1).
    static void LitColumns(const std::vector<uint8_t>& rgb, int y0, int y1, int* first, int* last) {
        *first = -1, *last = -1;
        for (int x = 0; x < kWidth; ++x)
            for (int y = y0; y < y1; ++y) {
                const uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
                if (p[0] + p[1] + p[2] > 60) {
                    if (*first < 0) *first = x;
                    *last = x;
                    break;
                }
            }
    }

    static PlatformWindow* window;
    static bool ready;
};

PlatformWindow* Fonts::window = nullptr;
bool Fonts::ready = false;

// Without its bitmap the flat font could draw no text at all: the program
// ends with a message instead of running on blank.
TEST_F(Fonts, AMissingFontBitmapEndsTheProgramWithItsMessage) {
    const std::string path = std::string(SCUFFLER_DATA_DIR) + "/Castle.pk4";
    PlatformModule* pack = PlatformLoadModule(path.c_str());
    ASSERT_NE(pack, nullptr);
    uint32_t size = 0;
    if (PlatformFindResource(pack, "BITMAP", kFlatFontBitmap, &size) != nullptr) {
        PlatformFreeModule(pack);
        GTEST_SKIP() << "the pack happens to hold a bitmap of the font's number";
    }
    FreeFonts();
    quitPosted = false;
    lastErrorText[0] = '\0';
    LoadFonts(pack);
    EXPECT_TRUE(quitPosted);
    EXPECT_STREQ(lastErrorText, "Failed to load resource!");
    PlatformFreeModule(pack);
    quitPosted = false;
    FreeFonts();
    LoadFonts(PlatformProgramModule());
    EXPECT_FALSE(quitPosted) << lastErrorText;
}

TEST_F(Fonts, FlatTextCentredStartsHalfItsAdvanceLeftAndStepsThreeQuarters) {
    // Solid squares in place of the glyphs show exactly where each quad lies.
    uint32_t saved[kFlatGlyphCount];
    std::copy(fontTextures, fontTextures + kFlatGlyphCount, saved);
    GLuint white = 0;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const uint8_t texel[4] = {255, 255, 255, 255};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    for (uint32_t& t : fontTextures) t = white;

    struct Case {
        const char* text;
        float size;
        bool centred;
        float left, right;  // expected quad span around x = 200
    };
    const Case cases[] = {
        {"ABC", 20, true, 200 - 22.5f, 200 - 22.5f + 2 * 15 + 20},
        {"ABC", 20, false, 200, 200 + 2 * 15 + 20},
        {"A C", 40, false, 200, 200 + 2 * 30 + 40},  // the space still advances
        {"AB", 32, true, 200 - 24, 200 - 24 + 24 + 32},
    };
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        Begin2D();
        glTranslatef(200, 100, 0);
        DrawText2D(c.text, c.size, 1, 1, 1, 1, c.centred);
        int first = 0, last = 0;
        LitColumns(ReadRgb(), 90, 110, &first, &last);
        EXPECT_NEAR(first, c.left, 1.0f) << c.text;
        EXPECT_NEAR(last + 1, c.right, 1.0f) << c.text;
    }
    std::copy(saved, saved + kFlatGlyphCount, fontTextures);
    glDeleteTextures(1, &white);
}

// A striped background shows whether the picture lets through exactly
// what the text's own layers let through, and whether the pixels under it
// are put back after it is measured.
void PaintStripes() {
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    for (int x = 0; x < kWidth; x += 8) {
        const float shade = float(x % 48) / 48.0f;
        glColor3f(shade, 1 - shade, 0.5f);
        glVertex2f(float(x), 0), glVertex2f(float(x + 8), 0);
        glVertex2f(float(x + 8), kHeight), glVertex2f(float(x), kHeight);
    }
    glEnd();
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
}

int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

TEST_F(Fonts, ATextPictureDrawsWhatTheTextDrawsWhereverItStands) {
    struct Case {
        const char* text;
        float x, y, size, alpha, red, green, blue;
        bool centred;
    };
    const Case cases[] = {
        {"Left/Right: Move Menu", 256, 20, 20, 0.5f, 1, 1, 1, true},
        {"Left/Right: Move Menu", 256.5f, 300, 20, 0.5f, 1, 1, 1, true},  // moved: measured again
        {"v1.0 - Visit", 10, 200, 32, 1, 1, 0, 1, false},
        {"edge", 490, 380, 24, 0.75f, 0.2f, 0.4f, 1, false},  // cut by the window's edge
    };
    TextPicture picture;
    for (const Case& c : cases) {
        Begin2D();
        PaintStripes();
        glTranslatef(c.x, c.y, 0);
        DrawText2D(c.text, c.size, c.alpha, c.red, c.green, c.blue, c.centred);
        const std::vector<uint8_t> direct = ReadRgb();
        for (int frame = 0; frame < 3; ++frame) {  // drawn, measured once it held still, then pasted
            Begin2D();
            PaintStripes();
            glTranslatef(c.x, c.y, 0);
            DrawTextPicture(picture, c.text, c.size, c.alpha, c.red, c.green, c.blue, c.centred);
            EXPECT_LE(LargestDifference(direct, ReadRgb()), 2) << c.text << " at " << c.x << ", " << c.y << " frame " << frame;
        }
        GLint blendSource = 0;
        glGetIntegerv(GL_BLEND_SRC, &blendSource);
        EXPECT_EQ(blendSource, GL_SRC_ALPHA);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }
    EXPECT_NE(picture.texture, 0u);
    FreeTextPicture(picture);
    EXPECT_EQ(picture.texture, 0u);
}

// The front-end camera's view of the menu ring before it turns.
void LookAtRing() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, double(kWidth) / kHeight, 0.5, 150);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 2, 10, 0, 3, 0, 0, 1, 0);
}

// The menu ring's view: perspective, the sphere-mapped texture bound, the
// depth test on, as the front end draws its solid letters.
void BeginRingView(float turn) {
    LookAtRing();
    glRotatef(turn, 0, 1, 0);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
}

void EndRingView() {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_DEPTH_TEST);
    glColor4f(1, 1, 1, 1);
}

// A grey square standing in front of where the text is drawn, so that
// only the depth test keeps the letters off it.
void DrawNearSquare() {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glColor3f(0.5f, 0.5f, 0.5f);
    glBegin(GL_QUADS);
    glVertex3f(-1, 5.5f, 2), glVertex3f(1, 5.5f, 2), glVertex3f(1, 7, 2), glVertex3f(-1, 7, 2);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
}

TEST_F(Fonts, ASolidTextPictureDrawsWhatTheTextDraws) {
    struct Case {
        const char* text;
        float turn, height, depth, scale;
        bool centred, squareInFront;
    };
    const Case cases[] = {
        {"SCUFFLER 3D GAME MENU", 0, 6, 0, 1, true, false},    // the title over the ring's centre
        {"2 PLAYER GAME", -72, 6, -8, 0.8f, true, false},      // a label turned and scaled on the ring
        {"OPTIONS", 0, 6, -8, 1, false, false},
        {"SCUFFLER", 0, 6, 0, 1, true, true},                  // the depth in its box is not clear
        {"BEHIND", 180, 6, -14, 1, true, false},              // reaching behind the eye
    };
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    uint8_t texels[8 * 8 * 4];
    for (int i = 0; i < 64; ++i)
        for (int c = 0; c < 4; ++c) texels[i * 4 + c] = uint8_t(c == 3 ? 255 : (i * 37 + c * 80) % 256);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    auto drawFrame = [&](const Case& c, SolidTextPicture* picture) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Begin2D();
        PaintStripes();
        BeginRingView(c.turn);
        glBindTexture(GL_TEXTURE_2D, texture);
        if (c.squareInFront) DrawNearSquare();
        glPushMatrix();
        glTranslatef(0, c.height, c.depth);
        glScalef(c.scale, c.scale, c.scale);
        glColor4f(1, 0.5f, 1, 1);
        if (picture != nullptr) DrawSolidTextPicture(*picture, c.text, c.centred);
        else Draw3DText(c.text, c.centred);
        glPopMatrix();
        // What is drawn after the letters still meets the texture they had.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(GLuint(bound), texture) << c.text;
        EndRingView();
    };
    for (const Case& c : cases) {
        drawFrame(c, nullptr);
        const std::vector<uint8_t> direct = ReadRgb();
        SolidTextPicture picture;
        for (int frame = 0; frame < 3; ++frame) {
            drawFrame(c, &picture);
            EXPECT_EQ(LargestDifference(direct, ReadRgb()), 0) << c.text << " frame " << frame;
        }
        const bool pictured = !c.squareInFront && c.turn != 180;
        EXPECT_EQ(picture.picture.texture != 0, pictured) << c.text;
        FreeSolidTextPicture(picture);
    }
    glDeleteTextures(1, &texture);
}

TEST_F(Fonts, EveryFlatGlyphButTheSpaceHasInkInsideItsAdvance) {
    Begin2D();
    for (int code = 33; code < 127; ++code) {
        glClear(GL_COLOR_BUFFER_BIT);
        glLoadIdentity();
        glTranslatef(100, 100, 0);
        char text[2] = {char(code), 0};
        DrawText2D(text, 64, 1, 1, 1, 1, false);
        int first = 0, last = 0;
        LitColumns(ReadRgb(), 60, 140, &first, &last);
        ASSERT_GE(first, 0) << "no ink for code " << code;
        // Ink stays clear of the quarter the next glyph overlaps.
        EXPECT_GE(first, 100) << code;
        EXPECT_LE(last, 100 + 64) << code;
    }
}

TEST_F(Fonts, SolidGlyphsAllExistAndAdvance) {
    // Built on first use, so that the screensaver, which never shows the
    // menu ring, does not keep them.
    FreeFonts();
    LoadFonts(PlatformProgramModule());
    EXPECT_EQ(glyphTable[0].displayList, 0u);
    EXPECT_GT(Solid3DTextWidth("0"), 0.1f);
    for (int g = 0; g < kSolidGlyphCount; ++g) {
        EXPECT_NE(glyphTable[g].displayList, 0u) << g;
        EXPECT_GT(glyphTable[g].advance, 0.1f) << "glyph " << char(kSolidFirstCode + g);
        EXPECT_LT(glyphTable[g].advance, 1.2f) << "glyph " << char(kSolidFirstCode + g);
    }
    // A space takes the room of a zero.
    EXPECT_FLOAT_EQ(Solid3DTextWidth("0 0"), Solid3DTextWidth("000"));
    // The marks are narrow, the letters they stand beside are not.
    EXPECT_LT(glyphTable['<' - kSolidFirstCode].advance, glyphTable['F' - kSolidFirstCode].advance * 0.6f);
    EXPECT_LT(glyphTable['>' - kSolidFirstCode].advance, glyphTable['F' - kSolidFirstCode].advance * 0.6f);
}

// Draws solid text flat-on in an orthographic view where one world unit is
// `pixels` pixels, its origin at pixel (x, y).
void DrawSolidAt(const char* text, float x, float y, float pixels, bool centred) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(x, y, 0);
    glScalef(pixels, pixels, pixels);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glColor3f(1, 1, 1);
    Draw3DText(text, centred);
    glEnable(GL_TEXTURE_2D);
}

TEST_F(Fonts, SolidMarksReadAsExclamationAndFullStop) {
    // The exclamation mark stands as tall as a capital with a gap above its
    // dot; the full stop is only a dot on the baseline.
    const float pixels = 200;
    auto inkRows = [&](const char* text, int* bottom, int* top, int* gaps) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawSolidAt(text, 200, 40, pixels, false);
        std::vector<uint8_t> rgb = ReadRgb();
        *bottom = -1, *top = -1, *gaps = 0;
        bool previous = false;
        for (int y = 0; y < kHeight; ++y) {
            bool lit = false;
            for (int x = 0; x < kWidth && !lit; ++x) lit = rgb[(size_t(y) * kWidth + x) * 3] > 100;
            if (lit && *bottom < 0) *bottom = y;
            if (lit) *top = y;
            if (!lit && previous) ++*gaps;
            previous = lit;
        }
    };
    int bottom, top, gaps;
    inkRows("<", &bottom, &top, &gaps);
    EXPECT_NEAR(bottom, 40, 3);
    EXPECT_NEAR(top - bottom, 0.55f * pixels, 0.05f * pixels);
    EXPECT_EQ(gaps, 2);  // the bar ends, then the dot ends
    inkRows(">", &bottom, &top, &gaps);
    EXPECT_NEAR(bottom, 40, 3);
    EXPECT_LT(top - bottom, 0.2f * pixels);
    EXPECT_EQ(gaps, 1);
}

TEST_F(Fonts, ReviewPicture) {
    // The menu ring as the front-end camera sees it: the title over the
    // ring's centre, the selected item across the ring, lit from the front.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    LookAtRing();
    const float light[4] = {3, 10, 12, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    const char* items[] = {"1 PLAYER GAME", "2 PLAYER GAME", "OPTIONS", "CREDITS", "QUIT"};
    glPushMatrix();
    glTranslatef(0, 6, 0);
    glColor4f(1, 1, 1, 1);
    Draw3DText("SCUFFLER 3D GAME MENU", true);
    glPopMatrix();
    for (int i = 0; i < 5; ++i) {
        glPushMatrix();
        glRotatef(-72.0f * i, 0, 1, 0);
        glTranslatef(0, 6, -8);
        if (i == 0) glColor4f(1, 0, 1, 1);
        else glColor4f(0.75f, 0, 0.75f, 1);
        Draw3DText(items[i], true);
        glPopMatrix();
    }
    glPushMatrix();
    glTranslatef(0, 2.5f, -8);
    glColor4f(0.2f, 0.2f, 1, 1);
    Draw3DText("FIGHT< 0123456789 :;=?@", true);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(0, 1.3f, -8);
    Draw3DText("ABCDEFGHIJKLMNOPQRSTUVWXYZ>", true);
    glPopMatrix();
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);

    Begin2D();
    const char* lines[] = {"Left/Right: Move Menu - Up/Down: Change Option - Enter: Select",
                           "Press Space To Play The Game", "Loading...  GET READY!  0123456789",
                           "abcdefghijklmnopqrstuvwxyz {|}~ !\"#$%&'()*+,-./"};
    const float sizes[] = {8, 20, 20, 14};
    for (int i = 0; i < 4; ++i) {
        glLoadIdentity();
        glTranslatef(kWidth / 2.0f, 80.0f - i * 22, 0);
        DrawText2D(lines[i], sizes[i], 1, 1, 1, i == 1 ? 0.4f : 1, true);
    }
    std::vector<uint8_t> rgb = ReadRgb();
    RgbImage image(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = &rgb[(size_t(kHeight - 1 - y) * kWidth + x) * 3];
            image.Set(x, y, p[0], p[1], p[2]);
        }
    int lit = 0;
    for (size_t i = 0; i < rgb.size(); i += 3) lit += rgb[i] + rgb[i + 1] + rgb[i + 2] > 60;
    EXPECT_GT(lit, kWidth * kHeight / 50);
    // Kept only where the test has a folder of its own to write in.
    const char* own = std::getenv("SCUFFLER_TEST_FOLDER");
    if (own != nullptr) EXPECT_TRUE(WritePng(std::string(own) + "/fonts.png", image));
}

}  // namespace
