// Flat text that stays the same from frame to frame, drawn once into a
// picture of its own and pasted from then on.
//
// A line of outlined flat text is five blended layers of mipmapped glyphs,
// which a software rasteriser pays for at every pixel of every frame. The
// layers only ever add a colour and darken what lies under them, so the
// line is measured once over black and once over white: the first gives
// the colour it adds, the difference the share of the background that
// shows through. Pasting that picture with one blend gives the same
// pixels, to the rounding of the eight-bit steps.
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
};

// DrawText2D at the current origin, through `picture`: measured afresh
// when the text, its look, its place on the window or the viewport has
// changed, pasted otherwise. Falls back to drawing the text itself where
// no picture can be made.
void DrawTextPicture(TextPicture& picture, const char* text, float size, float alpha, float red, float green,
                     float blue, bool centred);

// Forgets the picture and its texture (with the fonts, before the GL
// context goes).
void FreeTextPicture(TextPicture& picture);
