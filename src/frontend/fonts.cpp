// Building and drawing the flat and the solid font.
#include "frontend/fonts.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "assets/bitmap_reader.h"
#include "assets/ms3d_model.h"
#include "core/error_report.h"

uint32_t fontTextures[kFlatGlyphCount] = {};
SolidGlyph glyphTable[kSolidGlyphCount] = {};
SolidFontReach solidFontReach;

namespace {

constexpr int kFlatCell = 32;
constexpr const char* kErrorTextureMemory = "Error alocating texture memory!!";
constexpr const char* kErrorNoMemory = "Unable to allocate memory!";
constexpr const char* kErrorResource = "Failed to load resource!";  // as for a missing model

// The solid font draws only the menu ring, which the screensaver never
// shows: its display lists (over a megabyte in the GL driver) are built
// when the ring first needs them, from the module the fonts came from.
PlatformModule* solidFontModule = nullptr;
bool solidFontTried = false;

// One glyph square as RGBA: the pixel's colour, alpha its brightest
// channel, so black is clear and white opaque.
void CutGlyph(const DecodedBitmap& bitmap, int glyph, uint8_t* rgba) {
    for (int y = 0; y < kFlatCell; ++y)
        for (int x = 0; x < kFlatCell; ++x) {
            uint8_t* out = rgba + (size_t(y) * kFlatCell + x) * 4;
            BitmapPixel(bitmap, glyph * kFlatCell + x, y, &out[0], &out[1], &out[2]);
            uint8_t alpha = out[0];
            if (out[1] > alpha) alpha = out[1];
            if (out[2] > alpha) alpha = out[2];
            out[3] = alpha;
        }
}

void UploadGlyph(uint32_t name, const uint8_t* rgba) {
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (gluBuild2DMipmaps(GL_TEXTURE_2D, 4, kFlatCell, kFlatCell, GL_RGBA, GL_UNSIGNED_BYTE, rgba) == 0) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, 4, kFlatCell, kFlatCell, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
}

// The flat font from bitmap 130. Without it no text of the overlay could
// be read, so a missing or damaged bitmap ends the program with a message
// like any other font failure.
bool LoadFlatFont(PlatformModule* module) {
    glGenTextures(kFlatGlyphCount, fontTextures);
    uint32_t size = 0;
    const uint8_t* bytes = LoadResourceBytes(module, kFlatFontBitmap, "BITMAP", &size);
    DecodedBitmap bitmap;
    if (bytes == nullptr || !DecodeBitmap(bytes, size, &bitmap) || bitmap.width < kFlatCell * kFlatGlyphCount ||
        bitmap.height < kFlatCell) {
        ShowError(kErrorResource);
        return false;
    }
    uint8_t* rgba = static_cast<uint8_t*>(std::malloc(kFlatCell * kFlatCell * 4));
    if (rgba == nullptr) {
        ShowErrorBox(kErrorTextureMemory, "Error");
        return false;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (int glyph = 0; glyph < kFlatGlyphCount; ++glyph) {
        CutGlyph(bitmap, glyph, rgba);
        UploadGlyph(fontTextures[glyph], rgba);
    }
    std::free(rgba);
    return true;
}

// The solid font from model 131: a display list per group that draws the
// glyph and moves the origin past it.
void LoadSolidFont(PlatformModule* module) {
    Ms3dModel* model = new (std::nothrow) Ms3dModel;
    if (model == nullptr) {
        ShowError(kErrorNoMemory);
        return;
    }
    if (!model->Load(module, kSolidFontModel)) {  // the loader has reported it
        delete model;
        return;
    }
    model->Scale(kSolidFontScale);
    int groups = model->groupCount < kSolidGlyphCount ? model->groupCount : kSolidGlyphCount;
    uint32_t first = glGenLists(kSolidGlyphCount);
    if (first == 0) {
        delete model;
        ShowError(kErrorNoMemory);
        return;
    }
    SolidFontReach reach;
    for (int g = 0; g < kSolidGlyphCount; ++g) {
        float advance = -99.0f;
        if (g < groups) {
            const Ms3dGroup& group = model->groups[g];
            for (int t = 0; t < group.triangleCount; ++t)
                for (uint16_t v : model->triangles[group.triangleIndices[t]].vertexIndices) {
                    const float* p = model->vertices[v].position;
                    if (p[0] > advance) advance = p[0];
                    reach.left = std::fmin(reach.left, p[0]);
                    reach.bottom = std::fmin(reach.bottom, p[1]), reach.top = std::fmax(reach.top, p[1]);
                    reach.back = std::fmin(reach.back, p[2]), reach.front = std::fmax(reach.front, p[2]);
                }
        }
        // A glyph the model lacks draws nothing and takes no room.
        if (advance < 0) advance = 0;
        glyphTable[g].displayList = first + uint32_t(g);
        glyphTable[g].advance = advance;
        glNewList(glyphTable[g].displayList, GL_COMPILE);
        model->DrawGroup(g);
        glTranslatef(advance, 0, 0);
        glEndList();
    }
    solidFontReach = reach;
    delete model;
}

// Once per loading of the fonts: a font that failed has said so already.
void EnsureSolidFont() {
    if (solidFontTried || solidFontModule == nullptr) return;
    solidFontTried = true;
    LoadSolidFont(solidFontModule);
}

const SolidGlyph* SolidGlyphFor(char c) {
    EnsureSolidFont();
    int index = int((unsigned char)c) - kSolidFirstCode;
    return index >= 0 && index < kSolidGlyphCount ? &glyphTable[index] : nullptr;
}

}  // namespace

void LoadFonts(PlatformModule* module) {
    for (SolidGlyph& glyph : glyphTable) glyph = SolidGlyph{};
    solidFontReach = SolidFontReach{};
    solidFontTried = false;
    // One message is enough: the program is ending.
    solidFontModule = LoadFlatFont(module) ? module : nullptr;
}

void FreeFonts() {
    if (fontTextures[0] != 0) glDeleteTextures(kFlatGlyphCount, fontTextures);
    std::memset(fontTextures, 0, sizeof fontTextures);
    if (glyphTable[0].displayList != 0) glDeleteLists(glyphTable[0].displayList, kSolidGlyphCount);
    for (SolidGlyph& glyph : glyphTable) glyph = SolidGlyph{};
    solidFontReach = SolidFontReach{};
    solidFontModule = nullptr;
    solidFontTried = false;
}

namespace {

bool FlatGlyphTexture(char c, uint32_t* texture) {
    int glyph = int((unsigned char)c) - kFlatFirstCode;
    if (c == ' ' || glyph < 0 || glyph >= kFlatGlyphCount) return false;
    *texture = fontTextures[glyph];
    return true;
}

void GlyphQuad(float x, float y, float size) {
    glTexCoord2f(0, 0), glVertex2f(x, y + size / 2);
    glTexCoord2f(0, 1), glVertex2f(x, y - size / 2);
    glTexCoord2f(1, 1), glVertex2f(x + size, y - size / 2);
    glTexCoord2f(1, 0), glVertex2f(x + size, y + size / 2);
}

// The dark rim: the glyph in black, pushed a little towards each corner.
constexpr float kOutlineReach = 0.08f;  // of the glyph size
constexpr float kOutlineOpacity = 0.9f;  // of the letter's own
constexpr float kOutlineCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

}  // namespace

void DrawFlatGlyph(char c, float size) {
    uint32_t texture = 0;
    if (!FlatGlyphTexture(c, &texture)) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    GlyphQuad(0, 0, size);
    glEnd();
}

void DrawOutlinedGlyph(char c, float size, float red, float green, float blue, float alpha) {
    uint32_t texture = 0;
    if (!FlatGlyphTexture(c, &texture)) return;
    const float reach = size * kOutlineReach;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glColor4f(0, 0, 0, alpha * kOutlineOpacity);
    for (const float* corner : kOutlineCorners) GlyphQuad(corner[0] * reach, corner[1] * reach, size);
    glColor4f(red, green, blue, alpha);
    GlyphQuad(0, 0, size);
    glEnd();
}

void DrawText2D(const char* text, float size, float alpha, float red, float green, float blue, bool centred) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    size_t length = std::strlen(text);
    glPushMatrix();
    if (centred) glTranslatef(-float(length) * size * kFlatAdvance / 2, 0, 0);
    for (size_t i = 0; i < length; ++i) {
        DrawOutlinedGlyph(text[i], size, red, green, blue, alpha);
        glTranslatef(size * kFlatAdvance, 0, 0);
    }
    glPopMatrix();
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}

float Solid3DTextWidth(const char* text) {
    EnsureSolidFont();  // the reach, too, for whoever measures next
    float width = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        const SolidGlyph* glyph = SolidGlyphFor(*c == ' ' ? '0' : *c);
        if (glyph != nullptr) width += glyph->advance;
    }
    return width;
}

void Draw3DText(const char* text, bool centred) {
    EnsureSolidFont();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPushMatrix();
    if (centred) glTranslatef(-Solid3DTextWidth(text) / 2, 0, 0);
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == ' ') {
            glTranslatef(glyphTable[0].advance, 0, 0);
            continue;
        }
        const SolidGlyph* glyph = SolidGlyphFor(*c);
        if (glyph != nullptr && glyph->displayList != 0) glCallList(glyph->displayList);
    }
    glPopMatrix();
}
