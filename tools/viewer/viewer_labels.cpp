// Names written on the review sheets: a dark bar with white lettering.
#include <algorithm>
#include <cstdio>

#include "pictures/lettering.h"
#include "viewer.h"

bool WriteLabel(RgbImage& image, int x, int y, int width, int height, const std::string& text) {
    constexpr float kBarShade = 0.35f;  // the bar keeps this much of the picture under it
    TextStyle style;
    style.font = kFontCondensedBold;
    style.pixelSize = height * 0.72f;
    Mask mask(width, height);
    InkBox ink;
    if (!MeasureText(text, style, &ink)) return false;
    // Long names shrink to fit the bar.
    if (ink.Width() > width - 6) {
        style.pixelSize *= (width - 6) / ink.Width();
        MeasureText(text, style, &ink);
    }
    if (!DrawText(mask, text, style, 3 - ink.left, height * 0.5f - (ink.top + ink.bottom) * 0.5f)) return false;
    for (int ty = 0; ty < height && y + ty < image.height; ++ty)
        for (int tx = 0; tx < width && x + tx < image.width; ++tx) {
            if (x + tx < 0 || y + ty < 0) continue;
            const uint8_t* p = image.At(x + tx, y + ty);
            const float ink = std::clamp(mask.At(tx, ty), 0.0f, 1.0f);
            uint8_t c[3];
            for (int k = 0; k < 3; ++k) c[k] = uint8_t(p[k] * kBarShade * (1 - ink) + 255 * ink);
            image.Set(x + tx, y + ty, c[0], c[1], c[2]);
        }
    return true;
}
