// The flat font: 96 white glyphs for codes 32 to 127 in one strip of 32 x 32
// cells. Text is drawn with glyphs overlapping by a quarter of their width,
// so each glyph's ink is centred in the middle three quarters of its cell;
// the cell's vertical middle is the middle of a capital letter, which is
// where a line of text is placed. Black is transparent, white opaque.
#include <string>

#include "pictures/lettering.h"
#include "pictures/pictures.h"

namespace {

constexpr int kCell = 32;
constexpr int kFirstCode = 32;
constexpr int kGlyphCount = 96;
// A wide bold face fills the fixed advance; the few glyphs wider than the
// advance and a little (M, W, @) are narrowed to fit. Capitals stand 20
// pixels tall.
constexpr float kEmPixels = 28.0f;
constexpr float kCapHeightEm = 0.729f;
constexpr float kWidestInk = 27.0f;

}  // namespace

bool PaintFlatFont(Canvas& canvas) {
    Mask ink(canvas.width, canvas.height);
    TextStyle style{kFontSansBold, kEmPixels, 0};
    float baseline = kCell / 2.0f + kEmPixels * kCapHeightEm / 2.0f;
    for (int i = 0; i < kGlyphCount; ++i) {
        int code = kFirstCode + i;
        if (code == ' ' || code == 127) continue;
        std::string glyph(1, char(code));
        InkBox box;
        if (!MeasureText(glyph, style, &box)) return false;
        TextStyle fitted = style;
        if (box.Width() > kWidestInk) fitted.pixelSize = style.pixelSize * kWidestInk / box.Width();
        if (!MeasureText(glyph, fitted, &box)) return false;
        float x = float(i * kCell) + kCell / 2.0f - (box.left + box.right) / 2;
        if (!DrawText(ink, glyph, fitted, x, baseline)) return false;
    }
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) canvas.Blend(x, y, Rgb{1, 1, 1}, ink.At(x, y));
    return true;
}
