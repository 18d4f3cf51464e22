// Flat text measured once over black and over white, then pasted.
#include "frontend/text_picture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "frontend/fonts.h"

namespace {

constexpr float kOutlineReach = 0.08f;  // of the glyph size, as the flat font draws its rim
constexpr int kMarginPixels = 2;       // filtering reaches a little past the quads

struct WindowBox {
    int left = 0, bottom = 0, width = 0, height = 0;
    int viewportWidth = 0, viewportHeight = 0;
};

int NextPowerOfTwo(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

// The window pixels the text's quads can touch, at the current matrices.
bool MeasureBox(const char* text, float size, bool centred, WindowBox* box) {
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float count = float(std::strlen(text));
    const float reach = size * kOutlineReach;
    const float start = centred ? -count * size * kFlatAdvance / 2 : 0;
    const float corners[2][2] = {{start - reach, -size / 2 - reach},
                                 {start + (count - 1) * size * kFlatAdvance + size + reach, size / 2 + reach}};
    double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
    for (const float* cx : {corners[0], corners[1]})
        for (const float* cy : {corners[0], corners[1]}) {
            GLdouble wx, wy, wz;
            if (!gluProject(cx[0], cy[1], 0, model, projection, viewport, &wx, &wy, &wz)) return false;
            lo[0] = std::fmin(lo[0], wx), lo[1] = std::fmin(lo[1], wy);
            hi[0] = std::fmax(hi[0], wx), hi[1] = std::fmax(hi[1], wy);
        }
    const int x0 = std::max(int(std::floor(lo[0])) - kMarginPixels, int(viewport[0]));
    const int y0 = std::max(int(std::floor(lo[1])) - kMarginPixels, int(viewport[1]));
    const int x1 = std::min(int(std::ceil(hi[0])) + kMarginPixels, int(viewport[0] + viewport[2]));
    const int y1 = std::min(int(std::ceil(hi[1])) + kMarginPixels, int(viewport[1] + viewport[3]));
    box->left = x0, box->bottom = y0, box->width = x1 - x0, box->height = y1 - y0;
    box->viewportWidth = viewport[2], box->viewportHeight = viewport[3];
    return box->width > 0 && box->height > 0;
}

bool SameLook(const TextPicture& p, const char* text, float size, float alpha, float red, float green, float blue,
              bool centred) {
    return std::strcmp(p.text, text) == 0 && p.size == size && p.alpha == alpha && p.red == red &&
           p.green == green && p.blue == blue && p.centred == centred;
}

bool SamePlace(const TextPicture& p, const WindowBox& box) {
    return p.left == box.left && p.bottom == box.bottom && p.width == box.width && p.height == box.height &&
           p.viewportWidth == box.viewportWidth && p.viewportHeight == box.viewportHeight;
}

// Window-pixel matrices, so that rectangles land on whole pixels.
void BeginPixels(const WindowBox& box) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, box.viewportWidth, 0, box.viewportHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void EndPixels() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void ReadBox(const WindowBox& box, uint8_t* rgba) {
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(box.left, box.bottom, box.width, box.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// The pixels read before, put back as they were.
void WriteBox(const WindowBox& box, const uint8_t* rgba) {
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D), blending = glIsEnabled(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    BeginPixels(box);
    glRasterPos2i(box.left, box.bottom);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDrawPixels(box.width, box.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EndPixels();
    if (texturing) glEnable(GL_TEXTURE_2D);
    if (blending) glEnable(GL_BLEND);
}

// The text drawn over a plain background filling its box.
void DrawOver(const WindowBox& box, float shade, const char* text, float size, float alpha, float red, float green,
              float blue, bool centred) {
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.left, box.bottom, box.width, box.height);
    glClearColor(shade, shade, shade, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    DrawText2D(text, size, alpha, red, green, blue, centred);
    glDisable(GL_SCISSOR_TEST);
}

bool Measure(TextPicture& p, const WindowBox& box, const char* text, float size, float alpha, float red, float green,
             float blue, bool centred) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const int textureWidth = NextPowerOfTwo(box.width), textureHeight = NextPowerOfTwo(box.height);
    if (textureWidth > largest || textureHeight > largest || std::strlen(text) >= sizeof p.text) return false;
    const size_t bytes = size_t(box.width) * size_t(box.height) * 4;
    uint8_t* under = static_cast<uint8_t*>(std::malloc(bytes * 3));
    uint8_t* picture = static_cast<uint8_t*>(std::calloc(size_t(textureWidth) * size_t(textureHeight), 4));
    if (under == nullptr || picture == nullptr) {
        std::free(under);
        std::free(picture);
        return false;
    }
    uint8_t* overBlack = under + bytes;
    uint8_t* overWhite = overBlack + bytes;
    ReadBox(box, under);
    DrawOver(box, 0, text, size, alpha, red, green, blue, centred);
    ReadBox(box, overBlack);
    DrawOver(box, 1, text, size, alpha, red, green, blue, centred);
    ReadBox(box, overWhite);
    WriteBox(box, under);
    // Colour: what the text adds over black. Alpha: how much of the
    // background still shows, which is the same for every channel.
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) {
            const uint8_t* black = overBlack + (size_t(y) * box.width + x) * 4;
            const uint8_t* white = overWhite + (size_t(y) * box.width + x) * 4;
            uint8_t* out = picture + (size_t(y) * textureWidth + x) * 4;
            out[0] = black[0], out[1] = black[1], out[2] = black[2];
            out[3] = uint8_t(std::clamp(int(white[1]) - int(black[1]), 0, 255));
        }
    if (p.texture == 0) glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textureWidth, textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture);
    std::free(under);
    std::free(picture);
    std::strcpy(p.text, text);
    p.size = size, p.alpha = alpha, p.red = red, p.green = green, p.blue = blue, p.centred = centred;
    p.left = box.left, p.bottom = box.bottom, p.width = box.width, p.height = box.height;
    p.viewportWidth = box.viewportWidth, p.viewportHeight = box.viewportHeight;
    p.textureWidth = textureWidth, p.textureHeight = textureHeight;
    return true;
}

// Result = the text's colour + the background x its show-through.
void Paste(const TextPicture& p, const WindowBox& box) {
    const float s = float(p.width) / float(p.textureWidth), t = float(p.height) / float(p.textureHeight);
    const float x0 = float(p.left), y0 = float(p.bottom), x1 = x0 + float(p.width), y1 = y0 + float(p.height);
    BeginPixels(box);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glBlendFunc(GL_ONE, GL_SRC_ALPHA);
    glEnable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(x0, y0);
    glTexCoord2f(s, 0), glVertex2f(x1, y0);
    glTexCoord2f(s, t), glVertex2f(x1, y1);
    glTexCoord2f(0, t), glVertex2f(x0, y1);
    glEnd();
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EndPixels();
}

}  // namespace

void DrawTextPicture(TextPicture& picture, const char* text, float size, float alpha, float red, float green,
                     float blue, bool centred) {
    WindowBox box;
    if (!MeasureBox(text, size, centred, &box)) {
        DrawText2D(text, size, alpha, red, green, blue, centred);
        return;
    }
    const bool current = picture.texture != 0 && SameLook(picture, text, size, alpha, red, green, blue, centred) &&
                         SamePlace(picture, box);
    if (!current && !Measure(picture, box, text, size, alpha, red, green, blue, centred)) {
        DrawText2D(text, size, alpha, red, green, blue, centred);
        return;
    }
    Paste(picture, box);
}

void FreeTextPicture(TextPicture& picture) {
    if (picture.texture != 0) {
        GLuint name = picture.texture;
        glDeleteTextures(1, &name);
    }
    picture = TextPicture();
}
