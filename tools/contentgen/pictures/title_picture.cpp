// The title picture of the loading screen, shown over black: the metal
// lettering in front of a sword's slash and a dim red haze. Its border is
// pure black so the picture has no visible edge.
#include <cmath>

#include "pictures/pictures.h"

namespace {

constexpr int kDetail = 2;  // painted at twice the size, then reduced

// Darkens everything towards the border, reaching black `margin` pixels in.
void FadeBorder(Canvas& canvas, float margin) {
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float edge = std::fmin(std::fmin(x + 0.5f, canvas.width - x - 0.5f), std::fmin(y + 0.5f, canvas.height - y - 0.5f));
            canvas.At(x, y) = canvas.At(x, y) * SmoothStep(margin * 0.25f, margin, edge);
        }
}

// A blade's slash: a thin arc, widest in its middle, tapering to nothing
// at both ends, with a cold glow.
void PaintSlash(Canvas& canvas, float cx, float cy, float radius, float fromAngle, float toAngle, float width) {
    Mask arc = ShapeMask(canvas.width, canvas.height, [&](float x, float y) {
        float dx = x - cx, dy = y - cy;
        float angle = std::atan2(dy, dx);
        float t = (angle - fromAngle) / (toAngle - fromAngle);
        if (t < 0 || t > 1) return 1e9f;
        float thickness = width * std::pow(std::sin(t * 3.14159265f), 1.5f);
        return std::fabs(std::hypot(dx, dy) - radius) - thickness;
    });
    Paint(canvas, Blur(arc, width * 8), Hex(0x4F7BFF), 0.55f);
    Paint(canvas, Blur(arc, width * 2), Hex(0xA9C4FF), 0.8f);
    Paint(canvas, arc, Hex(0xF4F8FF));
}

}  // namespace

bool PaintTitle(Canvas& canvas) {
    Canvas large(canvas.width * kDetail, canvas.height * kDetail);
    const float w = float(large.width), h = float(large.height);

    // A dim crimson haze behind the letters, gone long before the border.
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x) {
            float u = (x + 0.5f - w / 2) / (w * 0.48f), v = (y + 0.5f - h / 2) / (h * 0.46f);
            float r = std::hypot(u, v);
            float streaks = 0.85f + 0.15f * ValueNoise(x * 0.004f, y * 0.05f, 138);
            large.At(x, y) = Mix(Hex(0x000000), Hex(0x3A0714), SmoothStep(1.0f, 0.1f, r) * streaks);
        }

    // The slash sweeps up from the lower left, behind the letters.
    PaintSlash(large, h * 1.45f, h * 1.65f, h * 1.49f, -2.52f, -1.33f, h * 0.012f);

    if (!PaintGameLettering(large, w / 2, h * 0.5f, w * 0.86f)) return false;
    FadeBorder(large, 6.0f * kDetail);
    canvas = Downscale(large, kDetail);
    return true;
}
