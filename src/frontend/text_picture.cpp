// Text measured once over black and over white, then pasted.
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

// The window pixels that `count` corners in the current model space can
// touch, at the current matrices; false when the box is empty or a corner
// lies behind the eye.
bool BoxOfCorners(const float (*corners)[3], int count, WindowBox* box) {
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const bool perspective = projection[11] != 0;
    double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
    for (int i = 0; i < count; ++i) {
        const float* c = corners[i];
        const double eyeZ = model[2] * c[0] + model[6] * c[1] + model[10] * c[2] + model[14];
        if (perspective && eyeZ >= 0) return false;
        GLdouble wx, wy, wz;
        if (!gluProject(c[0], c[1], c[2], model, projection, viewport, &wx, &wy, &wz)) return false;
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

// The box of a line of flat text, its rims included.
bool FlatTextBox(const char* text, float size, bool centred, WindowBox* box) {
    const float count = float(std::strlen(text));
    const float reach = size * kOutlineReach;
    const float start = centred ? -count * size * kFlatAdvance / 2 : 0;
    const float left = start - reach, right = start + (count - 1) * size * kFlatAdvance + size + reach;
    const float bottom = -size / 2 - reach, top = size / 2 + reach;
    const float corners[4][3] = {{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}};
    return BoxOfCorners(corners, 4, box);
}

// The box of a line of solid text: the font's reach round the whole line.
bool SolidTextBox(const char* text, bool centred, WindowBox* box) {
    const float width = Solid3DTextWidth(text);
    const float start = centred ? -width / 2 : 0;
    const SolidFontReach& r = solidFontReach;
    const float xs[2] = {start + r.left, start + width}, ys[2] = {r.bottom, r.top}, zs[2] = {r.back, r.front};
    float corners[8][3];
    for (int i = 0; i < 8; ++i) corners[i][0] = xs[i & 1], corners[i][1] = ys[(i >> 1) & 1], corners[i][2] = zs[i >> 2];
    return BoxOfCorners(corners, 8, box);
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

// FNV-1a, enough to tell this frame's text from the last one's; a clash
// only costs a measurement.
uint32_t Hash(const void* bytes, size_t size, uint32_t hash = 2166136261u) {
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ b[i]) * 16777619u;
    return hash;
}

// True when `key` is what the last frame drew too; remembers it for the next.
bool HeldStill(uint32_t* seen, uint32_t key) {
    const bool still = *seen == key;
    *seen = key;
    return still;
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

// A rectangle of window pixels written as it stands: no lighting, texture,
// blend, depth test or fog in the way. The caller's are put back after.
void BeginPlainPixels(const WindowBox& box) {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    for (GLenum capability : {GL_LIGHTING, GL_DEPTH_TEST, GL_FOG, GL_ALPHA_TEST, GL_STENCIL_TEST, GL_CULL_FACE,
                              GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_BLEND, GL_TEXTURE_2D})
        glDisable(capability);
    BeginPixels(box);
}

void EndPlainPixels() {
    EndPixels();
    glPopAttrib();
}

void ReadBox(const WindowBox& box, uint8_t* rgba) {
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(box.left, box.bottom, box.width, box.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// The pixels read before, put back as they were.
void WriteBox(const WindowBox& box, const uint8_t* rgba) {
    BeginPlainPixels(box);
    glRasterPos2i(box.left, box.bottom);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDrawPixels(box.width, box.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EndPlainPixels();
}

// True when the whole box holds the depth it is cleared to, so that
// clearing it again after the measuring puts back what was there.
bool DepthIsClear(const WindowBox& box) {
    GLfloat clearDepth = 1;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    float* depth = static_cast<float*>(std::malloc(size_t(box.width) * size_t(box.height) * sizeof(float)));
    if (depth == nullptr) return false;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(box.left, box.bottom, box.width, box.height, GL_DEPTH_COMPONENT, GL_FLOAT, depth);
    bool clear = true;
    for (size_t i = 0, n = size_t(box.width) * size_t(box.height); i < n && clear; ++i) clear = depth[i] == clearDepth;
    std::free(depth);
    return clear;
}

typedef void (*Drawing)(const void* what);

// The drawing over a plain background filling its box; `buffers` are
// cleared there first (the colour to `shade`).
void DrawOver(const WindowBox& box, float shade, GLbitfield buffers, Drawing draw, const void* what) {
    glPushAttrib(GL_SCISSOR_BIT | GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.left, box.bottom, box.width, box.height);
    glClearColor(shade, shade, shade, 1);
    glClear(buffers);
    glPopAttrib();
    glPushAttrib(GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.left, box.bottom, box.width, box.height);
    draw(what);
    glPopAttrib();
}

// Measures the drawing into the picture's texture and leaves the box as
// it found it.
bool Measure(TextPicture& p, const WindowBox& box, GLbitfield buffers, Drawing draw, const void* what) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const int textureWidth = NextPowerOfTwo(box.width), textureHeight = NextPowerOfTwo(box.height);
    if (textureWidth > largest || textureHeight > largest) return false;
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
    DrawOver(box, 0, buffers, draw, what);
    ReadBox(box, overBlack);
    DrawOver(box, 1, buffers, draw, what);
    ReadBox(box, overWhite);
    WriteBox(box, under);
    if (buffers & GL_DEPTH_BUFFER_BIT) {
        glPushAttrib(GL_SCISSOR_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(box.left, box.bottom, box.width, box.height);
        glClear(GL_DEPTH_BUFFER_BIT);
        glPopAttrib();
    }
    // Colour: what the drawing adds over black. Alpha: how much of the
    // background still shows, which is the same for every channel.
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) {
            const uint8_t* black = overBlack + (size_t(y) * box.width + x) * 4;
            const uint8_t* white = overWhite + (size_t(y) * box.width + x) * 4;
            uint8_t* out = picture + (size_t(y) * textureWidth + x) * 4;
            out[0] = black[0], out[1] = black[1], out[2] = black[2];
            out[3] = uint8_t(std::clamp(int(white[1]) - int(black[1]), 0, 255));
        }
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (p.texture == 0) glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textureWidth, textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    std::free(under);
    std::free(picture);
    p.left = box.left, p.bottom = box.bottom, p.width = box.width, p.height = box.height;
    p.viewportWidth = box.viewportWidth, p.viewportHeight = box.viewportHeight;
    p.textureWidth = textureWidth, p.textureHeight = textureHeight;
    return true;
}

// Result = the drawing's colour + the background x its show-through. The
// bound texture stays as it was.
void Paste(const TextPicture& p) {
    const WindowBox box = {p.left, p.bottom, p.width, p.height, p.viewportWidth, p.viewportHeight};
    const float s = float(p.width) / float(p.textureWidth), t = float(p.height) / float(p.textureHeight);
    const float x0 = float(p.left), y0 = float(p.bottom), x1 = x0 + float(p.width), y1 = y0 + float(p.height);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    BeginPlainPixels(box);
    glEnable(GL_TEXTURE_2D);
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
    EndPlainPixels();
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    // As both text drawings leave it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

struct FlatText {
    const char* text;
    float size, alpha, red, green, blue;
    bool centred;
};

void DrawFlat(const void* what) {
    const FlatText& t = *static_cast<const FlatText*>(what);
    DrawText2D(t.text, t.size, t.alpha, t.red, t.green, t.blue, t.centred);
}

// The paste leaves blending and the colour as the text's own drawing does.
void PasteFlat(const TextPicture& p) {
    Paste(p);
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}

struct SolidText {
    const char* text;
    bool centred;
};

void DrawSolid(const void* what) {
    const SolidText& t = *static_cast<const SolidText*>(what);
    Draw3DText(t.text, t.centred);
}

// The capabilities that change how solid text comes out, one bit each.
constexpr GLenum kSolidSwitches[] = {GL_LIGHTING,   GL_TEXTURE_2D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_BLEND,
                                     GL_DEPTH_TEST, GL_CULL_FACE,  GL_NORMALIZE,     GL_FOG,           GL_ALPHA_TEST};

SolidTextView CurrentSolidView(const char* text, bool centred) {
    SolidTextView view;
    std::memset(&view, 0, sizeof view);
    glGetFloatv(GL_MODELVIEW_MATRIX, view.modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, view.projection);
    glGetFloatv(GL_CURRENT_COLOR, view.colour);
    GLint viewport[4], bound = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    for (int i = 0; i < 4; ++i) view.viewport[i] = viewport[i];
    view.texture = uint32_t(bound);
    uint32_t bit = 1;
    for (GLenum capability : kSolidSwitches) {
        if (glIsEnabled(capability)) view.switches |= bit;
        bit <<= 1;
    }
    if (centred) view.switches |= bit;
    std::strncpy(view.text, text, sizeof view.text - 1);
    return view;
}

}  // namespace

void DrawTextPicture(TextPicture& picture, const char* text, float size, float alpha, float red, float green,
                     float blue, bool centred) {
    const FlatText flat = {text, size, alpha, red, green, blue, centred};
    WindowBox box;
    if (std::strlen(text) >= sizeof picture.text || !FlatTextBox(text, size, centred, &box)) {
        DrawFlat(&flat);
        return;
    }
    const bool current = picture.texture != 0 && SameLook(picture, text, size, alpha, red, green, blue, centred) &&
                         SamePlace(picture, box);
    const float look[5] = {size, alpha, red, green, blue};
    const uint32_t key = Hash(&box, sizeof box, Hash(look, sizeof look, Hash(text, std::strlen(text) + 1))) ^ centred;
    if (current) {
        picture.seen = key;
        PasteFlat(picture);
        return;
    }
    if (!HeldStill(&picture.seen, key) || !Measure(picture, box, GL_COLOR_BUFFER_BIT, DrawFlat, &flat)) {
        DrawFlat(&flat);
        return;
    }
    std::strcpy(picture.text, text);
    picture.size = size, picture.alpha = alpha, picture.red = red, picture.green = green, picture.blue = blue;
    picture.centred = centred;
    PasteFlat(picture);
}

void FreeTextPicture(TextPicture& picture) {
    if (picture.texture != 0) {
        GLuint name = picture.texture;
        glDeleteTextures(1, &name);
    }
    picture = TextPicture();
}

void DrawSolidTextPicture(SolidTextPicture& picture, const char* text, bool centred) {
    const SolidText solid = {text, centred};
    const SolidTextView view = CurrentSolidView(text, centred);
    if (picture.picture.texture != 0 && std::memcmp(&view, &picture.shown, sizeof view) == 0) {
        Paste(picture.picture);
        return;
    }
    const bool still = std::memcmp(&view, &picture.seen, sizeof view) == 0;
    picture.seen = view;
    WindowBox box;
    if (!still || std::strlen(text) >= sizeof view.text || !SolidTextBox(text, centred, &box) || !DepthIsClear(box) ||
        !Measure(picture.picture, box, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, DrawSolid, &solid)) {
        DrawSolid(&solid);
        return;
    }
    picture.shown = view;
    Paste(picture.picture);
}

void FreeSolidTextPicture(SolidTextPicture& picture) {
    FreeTextPicture(picture.picture);
    picture = SolidTextPicture();
}
