// The product pictures at the top of the two dialogs: the game's lettering
// on a night-arena banner, with the dialog's purpose beneath it.
#include <cmath>

#include "pictures/lettering.h"
#include "pictures/pictures.h"

namespace {

constexpr int kDetail = 2;  // painted at twice the size, then reduced

bool PaintBanner(Canvas& canvas, const char* purpose) {
    Canvas large(canvas.width * kDetail, canvas.height * kDetail);
    const float w = float(large.width), h = float(large.height);

    // Night sky to arena red, with a bloom of light behind the letters and
    // a scatter of faint stars in the dark top.
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x) {
            float v = (y + 0.5f) / h;
            Rgb sky = Mix(Hex(0x0C0A24), Hex(0x46091C), SmoothStep(0.15f, 1.0f, v));
            float bloom = std::exp(-std::pow(std::hypot((x - w * 0.5f) / (w * 0.42f), (y - h * 0.4f) / (h * 0.45f)), 2.0f));
            large.At(x, y) = Mix(sky, Hex(0x8A2448), bloom * 0.55f);
        }
    NoiseStream random(199);
    for (int i = 0; i < 70; ++i) {
        float sx = random.Next() * w, sy = random.Next() * h * 0.5f, bright = random.Next();
        int x = int(sx), y = int(sy);
        float fade = 1 - sy / (h * 0.5f);
        large.Blend(x, y, Hex(0xE8EEFF), bright * fade * 0.8f);
    }

    if (!PaintGameLettering(large, w / 2, h * 0.4f, w * 0.74f)) return false;

    // The purpose line between two gold rules.
    TextStyle style{kFontSansBold, h * 0.085f, h * 0.02f};
    const float lineY = h * 0.86f;
    Mask text(large.width, large.height);
    InkBox ink;
    if (!MeasureText(purpose, style, &ink) || !DrawTextCentred(text, purpose, style, w / 2, lineY)) return false;
    float gap = ink.Width() / 2 + h * 0.05f;
    Mask rules = ShapeMask(large.width, large.height, [&](float x, float y) {
        float left = SegmentDistance(x, y, w * 0.08f, lineY, w / 2 - gap, lineY);
        float right = SegmentDistance(x, y, w / 2 + gap, lineY, w * 0.92f, lineY);
        return std::fmin(left, right) - h * 0.004f;
    });
    Paint(large, rules, Hex(0xE8A838), 0.9f);
    Paint(large, Blur(Offset(text, 0, kDetail), 3), Hex(0x000000), 0.7f);
    Paint(large, text, Hex(0xF6EBD6));

    // A bevelled frame, as the dialogs' other panels have.
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x) {
            int edge = std::min(std::min(x, large.width - 1 - x), std::min(y, large.height - 1 - y));
            if (edge < kDetail * 2) large.At(x, y) = Hex(0x07040C);
            else if (edge < kDetail * 3) large.Blend(x, y, Hex(0xB04868), 0.6f);
        }
    canvas = Downscale(large, kDetail);
    return true;
}

}  // namespace

bool PaintSettingsPicture(Canvas& canvas) { return PaintBanner(canvas, "INTERACTIVE SCREENSAVER"); }
bool PaintLauncherPicture(Canvas& canvas) { return PaintBanner(canvas, "GAME LAUNCHER"); }
