// Text that stays the same from frame to frame, drawn once into a picture
// of its own and pasted from then on.
//
// A line of outlined flat text is five blended layers of mipmapped glyphs,
// and a line of solid text hundreds of sphere-mapped triangles, which a
// software rasteriser pays for at every frame. Either drawing only ever
// adds a colour and lets a share of what lies under it show through, so
// it is measured once over black and once over white: the first gives the
// colour it adds, the difference the share of the background that shows
// through. Pasting that picture with one blend gives the same pixels, to
// the rounding of the eight-bit steps (none for opaque solid letters).
//
// A text is measured only once it has stood still: drawn the same, at the
// same place, two frames running. Until then, and while it changes (a
// score counting up, the ring turning), it is drawn as text, so a moving
// text costs no more than before.
#pragma once
#include <cstdint>

struct TextPicture {
    char text[128] = {};
    float size = 0, alpha = 0, red = 0, green = 0, blue = 0;
    bool centred = false;
    // Where it was measured: the window pixels of its box, the viewport.
    int left = 0, bottom = 0, width = 0, height = 0;
    int viewportWidth = 0, viewportHeight = 0;
    uint32_t texture = 0;
    int textureWidth = 0, textureHeight = 0;
    uint32_t seen = 0;  // what the last frame drew, hashed: measured when it repeats
};

// DrawText2D at the current origin, through `picture`: pasted while the
// text, its look, its place on the window and the viewport are those it
// was measured with, measured again once a new one has held for a frame,
// and drawn as text until then or where no picture can be made.
void DrawTextPicture(TextPicture& picture, const char* text, float size, float alpha, float red, float green,
                     float blue, bool centred);

// Forgets the picture and its texture (with the fonts, before the GL
// context goes).
void FreeTextPicture(TextPicture& picture);

// Everything that decides how a solid text looks on the window.
struct SolidTextView {
    float modelview[16], projection[16], colour[4];
    int32_t viewport[4];
    uint32_t texture, switches;  // the bound texture; the capabilities that change its pixels
    char text[64];
};

struct SolidTextPicture {
    SolidTextView shown = {}, seen = {};
    TextPicture picture;  // the texture and the box it covers
};

// Draw3DText at the current origin, with the current colour, texture and
// matrices, through `picture`, as DrawTextPicture does for flat text.
// Its letters must be the first drawing in their part of the frame since
// the depth buffer was cleared; where they are not, or the text reaches
// behind the eye, it is drawn as text.
void DrawSolidTextPicture(SolidTextPicture& picture, const char* text, bool centred);
void FreeSolidTextPicture(SolidTextPicture& picture);
