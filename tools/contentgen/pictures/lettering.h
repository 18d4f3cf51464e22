// Lettering for the pictures: text rasterised with FreeType from the DejaVu
// font files of font_files.h, into coverage masks that the painting kit then
// outlines, bevels and shades. Glyphs are placed at sub-pixel positions with
// the font's kerning plus optional extra tracking.
#pragma once

#include <string>
#include <vector>

#include "pictures/raster.h"

// Font files in the DejaVu folder; each is listed in font_files.h.
constexpr const char* kFontSansBold = "DejaVuSans-Bold.ttf";
constexpr const char* kFontSansBoldOblique = "DejaVuSans-BoldOblique.ttf";
constexpr const char* kFontCondensedBold = "DejaVuSansCondensed-Bold.ttf";
constexpr const char* kFontCondensedBoldOblique = "DejaVuSansCondensed-BoldOblique.ttf";
constexpr const char* kFontSerifBold = "DejaVuSerif-Bold.ttf";
constexpr const char* kFontSans = "DejaVuSans.ttf";

struct TextStyle {
    const char* font = kFontSansBold;
    float pixelSize = 32;   // em size in pixels
    float tracking = 0;     // extra pixels between letters
};

// Ink bounds of a text set with its pen starting at x = 0 on baseline y = 0
// (y grows downwards, so the top is negative).
struct InkBox {
    float left = 0, top = 0, right = 0, bottom = 0;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
};

// False when the font cannot be opened; the generator then fails loudly
// rather than ship a picture without its lettering.
bool MeasureText(const std::string& text, const TextStyle& style, InkBox* ink);
// Adds the text's coverage to the mask with the pen at (x, baseline).
bool DrawText(Mask& mask, const std::string& text, const TextStyle& style, float x, float baseline);
// Adds the text with its ink box centred on (cx, cy).
bool DrawTextCentred(Mask& mask, const std::string& text, const TextStyle& style, float cx, float cy);
// The largest pixel size at most `maxSize` whose ink fits `width` pixels.
float FitTextSize(const std::string& text, TextStyle style, float width, float maxSize);

// A glyph's outline as closed contours with the curves flattened, in units
// where the em is `emSize`, y up, the pen at the origin. The contours keep
// the font's winding (solid parts one way, holes the other).
struct OutlinePoint {
    float x = 0, y = 0;
};
struct GlyphOutline {
    std::vector<std::vector<OutlinePoint>> contours;
    float advance = 0;
};
// False when the font cannot be opened or has no such glyph.
bool LoadGlyphOutline(const char* font, unsigned char code, float emSize, GlyphOutline* out);
