// The game's name as arcade metal lettering: "SCUFFLER" in polished gold
// with a chrome-style horizon line, "3D" beneath it in red steel, both with
// a dark outline, a rounded bevel lit from the upper left and a hot red glow
// behind them.
#include <cmath>

#include "pictures/lettering.h"
#include "pictures/pictures.h"

namespace {

const char* const kName = "SCUFFLER";
const char* const kDimension = "3D";

// A polished-metal ramp down a line of letters: bright sky reflection on
// top, a dark horizon just below the middle, warm ground reflection below.
struct MetalRamp {
    Rgb top, upper, horizon, lower, bottom;
    Rgb At(float t) const {
        t = Clamp01(t);
        const float horizonAt = 0.52f, edge = 0.035f;
        if (t < horizonAt) return Mix(top, upper, SmoothStep(0.0f, horizonAt, t));
        Rgb below = Mix(horizon, Mix(lower, bottom, SmoothStep(horizonAt, 1.0f, t)), SmoothStep(horizonAt, horizonAt + edge * 4, t));
        return Mix(upper, below, SmoothStep(horizonAt, horizonAt + edge, t));
    }
};

const MetalRamp kGold = {Hex(0xFFFBEA), Hex(0xF4B73E), Hex(0x6E3606), Hex(0xB5620E), Hex(0xFFD774)};
const MetalRamp kRedSteel = {Hex(0xFFD2C2), Hex(0xF0402A), Hex(0x4A0606), Hex(0x9E1410), Hex(0xFF7A52)};

struct LetterLine {
    Mask mask;
    float top, bottom;  // ink rows
};

bool SetLine(const std::string& text, const TextStyle& style, int width, int height, float cx, float cy,
             LetterLine* line) {
    InkBox ink;
    if (!MeasureText(text, style, &ink)) return false;
    line->mask = Mask(width, height);
    line->top = cy - ink.Height() / 2;
    line->bottom = cy + ink.Height() / 2;
    return DrawTextCentred(line->mask, text, style, cx, cy);
}

}  // namespace

bool PaintGameLettering(Canvas& canvas, float cx, float cy, float width) {
    TextStyle nameStyle{kFontCondensedBoldOblique, 0, 0};
    nameStyle.tracking = width * 0.004f;
    nameStyle.pixelSize = FitTextSize(kName, nameStyle, width, 1000);
    InkBox nameInk, dimensionInk;
    TextStyle dimensionStyle{kFontSansBoldOblique, nameStyle.pixelSize * 0.8f, nameStyle.tracking};
    if (!MeasureText(kName, nameStyle, &nameInk) || !MeasureText(kDimension, dimensionStyle, &dimensionInk))
        return false;

    // Stack the two lines, centred together on (cx, cy).
    float gap = nameInk.Height() * 0.14f;
    float blockHeight = nameInk.Height() + gap + dimensionInk.Height();
    float nameCentre = cy - blockHeight / 2 + nameInk.Height() / 2;
    float dimensionCentre = cy + blockHeight / 2 - dimensionInk.Height() / 2;
    LetterLine name, dimension;
    if (!SetLine(kName, nameStyle, canvas.width, canvas.height, cx, nameCentre, &name) ||
        !SetLine(kDimension, dimensionStyle, canvas.width, canvas.height, cx, dimensionCentre, &dimension))
        return false;

    Mask letters = Union(name.mask, dimension.mask);
    const float stroke = nameInk.Height() * 0.055f;

    // Glow, then outline, then the metal, then the bevel's light and shade.
    Mask glow = Blur(Grow(letters, stroke * 1.5f), stroke * 4.0f);
    Paint(canvas, glow, Hex(0xE0200C), 0.7f);
    Paint(canvas, Grow(letters, stroke), Hex(0x180303));
    auto metal = [](const LetterLine& line, const MetalRamp& ramp) {
        return [&line, &ramp](int, int y) { return ramp.At((y + 0.5f - line.top) / (line.bottom - line.top)); };
    };
    PaintShaded(canvas, name.mask, metal(name, kGold));
    PaintShaded(canvas, dimension.mask, metal(dimension, kRedSteel));

    Mask light = EmbossLight(letters, stroke * 1.6f, 125);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float cover = letters.At(x, y);
            if (cover <= 0) continue;
            float l = light.At(x, y);
            if (l > 0) canvas.Blend(x, y, Hex(0xFFFFFF), cover * l * 0.55f);
            else canvas.Blend(x, y, Hex(0x200000), cover * -l * 0.5f);
        }
    return true;
}
