// The two fonts of the program and their text drawing.
//
// The flat font draws everything on the 2D overlay: 96 square glyph
// textures for codes 32 to 127, cut from bitmap 130, drawn as quads that
// overlap by a quarter of their width. The solid font draws the menu ring:
// one display list per group of model 131 (codes 48 to 90; `<` is drawn as
// an exclamation mark and `>` as a full stop), each drawing its glyph and
// advancing. Both live from start-up to Deinitialize and need a GL context.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int kFlatGlyphCount = 96;   // codes 32..127
constexpr int kFlatFirstCode = 32;
constexpr int kSolidGlyphCount = 43;  // codes 48..90
constexpr int kSolidFirstCode = 48;
constexpr int kFlatFontBitmap = 130;
constexpr int kSolidFontModel = 131;
constexpr float kSolidFontScale = 0.1f;
constexpr float kFlatAdvance = 0.75f;  // of the glyph size

struct SolidGlyph {
    uint32_t displayList = 0;
    float advance = 0;  // model units after scaling
};

// How far the solid font's glyphs reach round a glyph's origin, model
// units after scaling: every glyph lies within [left, advance] across,
// [bottom, top] up and [back, front] in depth. Set when the solid font is
// built: after the first Solid3DTextWidth or Draw3DText.
struct SolidFontReach {
    float left = 0, bottom = 0, top = 0, back = 0, front = 0;
};

extern uint32_t fontTextures[kFlatGlyphCount];
extern SolidGlyph glyphTable[kSolidGlyphCount];
extern SolidFontReach solidFontReach;

// Builds the flat font from the program's resources, and the solid font
// the first time solid text is measured or drawn (only the menu shows it);
// a font that cannot be built ends the program through ShowError.
void LoadFonts(PlatformModule* module);
void FreeFonts();

// Flat text at the current origin: the vertical middle of its left end,
// or of its centre when `centred`. Every letter has a dark rim, so text
// reads over a bright sky as well as a dark night.
void DrawText2D(const char* text, float size, float alpha, float red, float green, float blue, bool centred);
// One flat glyph as a quad from (0, size / 2) to (size, -size / 2), with
// the current colour; nothing for a space or a code outside the font.
void DrawFlatGlyph(char c, float size);
// The same glyph in the colour given, over its dark rim.
void DrawOutlinedGlyph(char c, float size, float red, float green, float blue, float alpha);
// Solid text at the current origin in model space, with the current colour
// and texture settings.
void Draw3DText(const char* text, bool centred);
// The total advance of a solid text (a space advances as far as "0").
float Solid3DTextWidth(const char* text);
