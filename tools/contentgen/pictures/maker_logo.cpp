// The maker's logo for the splash: Quernwick's mark, a dressed millstone
// (a quern) whose eye and rim make a "Q" and whose tail is a candle's
// flame (the wick), over the "QUERNWICK" wordmark. The splash shows it on
// a 600 x 600 square over a light grey clear colour of 0.8, so the
// picture's border is exactly that grey and the square has no edge.
#include <cmath>

#include "pictures/lettering.h"
#include "pictures/pictures.h"

namespace {

constexpr float kPi = 3.14159265f;
const Rgb kSplashGrey = {0.8f, 0.8f, 0.8f};

struct Point {
    float x, y;
};

// The light behind the logo: a soft lift in the middle, the splash grey
// from the inscribed circle outwards.
Rgb Backdrop(float x, float y, float size) {
    float r = std::hypot(x - size / 2, y - size / 2) / (size / 2);
    return Mix(kSplashGrey, Hex(0xE9EBEF), SmoothStep(0.97f, 0.15f, r));
}

// The flame as a polygon around a curved spine: it leaves the stone at the
// lower right and licks upwards, fattest a third of the way along.
std::vector<float> FlameOutline(Point base, Point control, Point tip, float widest) {
    const int kSteps = 48;
    std::vector<Point> left, right;
    for (int i = 1; i < kSteps; ++i) {
        float t = float(i) / kSteps;
        float u = 1 - t;
        Point p = {u * u * base.x + 2 * u * t * control.x + t * t * tip.x,
                   u * u * base.y + 2 * u * t * control.y + t * t * tip.y};
        Point d = {2 * u * (control.x - base.x) + 2 * t * (tip.x - control.x),
                   2 * u * (control.y - base.y) + 2 * t * (tip.y - control.y)};
        float length = std::hypot(d.x, d.y);
        Point n = {-d.y / length, d.x / length};
        float w = widest * std::pow(std::sin(kPi * std::pow(t, 0.62f)), 1.1f) * (1 - 0.15f * t);
        left.push_back({p.x + n.x * w, p.y + n.y * w});
        right.push_back({p.x - n.x * w, p.y - n.y * w});
    }
    std::vector<float> corners = {base.x, base.y};
    for (const Point& p : left) corners.insert(corners.end(), {p.x, p.y});
    corners.insert(corners.end(), {tip.x, tip.y});
    for (auto p = right.rbegin(); p != right.rend(); ++p) corners.insert(corners.end(), {p->x, p->y});
    return corners;
}

}  // namespace

bool PaintMakerLogo(Canvas& canvas) {
    const float size = float(canvas.width);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) canvas.At(x, y) = Backdrop(x + 0.5f, y + 0.5f, size);

    // The stone.
    const Point centre = {size * 0.5f, size * 0.41f};
    const float radius = size * 0.245f, eye = radius * 0.2f;
    Mask disc = ShapeMask(canvas.width, canvas.height,
                          [&](float x, float y) { return CircleDistance(x, y, centre.x, centre.y, radius); });
    Mask hole = ShapeMask(canvas.width, canvas.height,
                          [&](float x, float y) { return CircleDistance(x, y, centre.x, centre.y, eye); });
    Mask stone = Subtract(disc, hole);

    Paint(canvas, Blur(Offset(stone, 0, int(size * 0.02f)), size * 0.05f), Hex(0x1A2230), 0.4f);
    PaintShaded(canvas, stone, [&](int x, int y) {
        float r = std::hypot(x + 0.5f - centre.x, y + 0.5f - centre.y) / radius;
        float grain = FractalNoise(x * 0.03f, y * 0.03f, 4, 134) - 0.5f;
        return Mix(Hex(0x44597A), Hex(0x202D42), SmoothStep(0.1f, 1.0f, r)) * (1 + 0.16f * grain);
    });

    // The dressing: curved furrows running from the eye to near the rim in
    // twelve harps, cut into the face and lit as grooves.
    const int kFurrows = 12;
    Mask furrows = ShapeMask(canvas.width, canvas.height, [&](float x, float y) {
        float dx = x - centre.x, dy = y - centre.y;
        float r = std::hypot(dx, dy);
        float reach = r / radius;
        if (reach < 0.3f || reach > 0.86f) return 1e9f;
        float phase = std::atan2(dy, dx) / (2 * kPi) * kFurrows - reach * 1.1f;
        float offset = std::fabs(phase - std::round(phase)) * 2 * kPi / kFurrows * r;
        float width = radius * 0.022f * SmoothStep(0.3f, 0.42f, reach) * SmoothStep(0.86f, 0.74f, reach);
        return offset - width;
    });
    Paint(canvas, furrows, Hex(0x121A28), 0.9f);
    Mask groove = EmbossLight(furrows, radius * 0.03f, 125);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float g = groove.At(x, y) * stone.At(x, y);
            // Carved, not raised: the side facing the light is in shade.
            if (g < 0) canvas.Blend(x, y, Hex(0x8FA6C8), -g * 0.6f);
        }

    // The rim and the eye, rounded over and lit from the upper left.
    Mask stoneLight = EmbossLight(stone, radius * 0.08f, 125);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float cover = stone.At(x, y), l = stoneLight.At(x, y);
            if (cover <= 0) continue;
            if (l > 0) canvas.Blend(x, y, Hex(0xC9D8EE), cover * l * 0.55f);
            else canvas.Blend(x, y, Hex(0x070B12), cover * -l * 0.55f);
        }

    // The flame tail, cut free of the stone by a band of backdrop.
    Point base = {centre.x + radius * 0.5f, centre.y + radius * 0.52f};
    Point control = {centre.x + radius * 1.15f, centre.y + radius * 1.3f};
    Point tip = {centre.x + radius * 1.45f, centre.y + radius * 0.3f};
    std::vector<float> outline = FlameOutline(base, control, tip, radius * 0.17f);
    Mask flame = ShapeMask(canvas.width, canvas.height, [&](float x, float y) { return PolygonDistance(x, y, outline); });
    PaintShaded(canvas, Grow(flame, radius * 0.045f), [&](int x, int y) { return Backdrop(x + 0.5f, y + 0.5f, size); });
    Paint(canvas, Blur(flame, radius * 0.25f), Hex(0xFF8A1E), 0.35f);
    auto along = [&](int x, int y) {
        // How far along the flame a pixel lies, from base (0) to tip (1).
        float bx = x - base.x, by = y - base.y, tx = tip.x - base.x, ty = tip.y - base.y;
        float span = std::hypot(control.x - base.x, control.y - base.y) + std::hypot(tip.x - control.x, tip.y - control.y);
        return Clamp01(std::hypot(bx, by) / (span * 0.72f) * 0.7f + 0.3f * (bx * tx + by * ty) / (tx * tx + ty * ty));
    };
    PaintShaded(canvas, flame, [&](int x, int y) {
        float t = along(x, y);
        return Mix(Mix(Hex(0xC8200E), Hex(0xF2561A), SmoothStep(0.0f, 0.4f, t)), Hex(0xFFB02A), SmoothStep(0.4f, 1.0f, t));
    });
    // A pale hot core, strongest near the base.
    Mask core = Blur(Shrink(flame, radius * 0.07f), radius * 0.06f);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) core.At(x, y) *= 1 - 0.8f * along(x, y);
    Paint(canvas, core, Hex(0xFFE9A0), 0.9f);
    Mask flameLight = EmbossLight(flame, radius * 0.06f, 125);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float l = flameLight.At(x, y) * flame.At(x, y);
            if (l > 0) canvas.Blend(x, y, Hex(0xFFF6D8), l * 0.45f);
        }

    // The wordmark and its line.
    TextStyle word{kFontSansBold, 0, size * 0.02f};
    word.pixelSize = FitTextSize("QUERNWICK", word, size * 0.72f, 400);
    Mask wordmark(canvas.width, canvas.height);
    const float wordY = size * 0.8f;
    if (!DrawTextCentred(wordmark, "QUERNWICK", word, size / 2, wordY)) return false;
    InkBox wordInk;
    if (!MeasureText("QUERNWICK", word, &wordInk)) return false;
    Paint(canvas, Blur(Offset(wordmark, 0, int(size * 0.006f)), size * 0.008f), Hex(0x1A2230), 0.3f);
    PaintShaded(canvas, wordmark, [&](int, int y) {
        return Mix(Hex(0x33445E), Hex(0x151D2A), Clamp01((y - (wordY - wordInk.Height() / 2)) / wordInk.Height()));
    });

    TextStyle strap{kFontSans, size * 0.03f, size * 0.018f};
    Mask strapline(canvas.width, canvas.height);
    const float strapY = wordY + wordInk.Height() * 0.5f + size * 0.06f;
    if (!DrawTextCentred(strapline, "INTERACTIVE", strap, size / 2, strapY)) return false;
    InkBox strapInk;
    if (!MeasureText("INTERACTIVE", strap, &strapInk)) return false;
    float ruleGap = strapInk.Width() / 2 + size * 0.03f, ruleEnd = wordInk.Width() / 2;
    Mask rules = ShapeMask(canvas.width, canvas.height, [&](float x, float y) {
        float leftRule = SegmentDistance(x, y, size / 2 - ruleEnd, strapY, size / 2 - ruleGap, strapY);
        float rightRule = SegmentDistance(x, y, size / 2 + ruleGap, strapY, size / 2 + ruleEnd, strapY);
        return std::fmin(leftRule, rightRule) - size * 0.0018f;
    });
    Paint(canvas, rules, Hex(0xE8601C));
    Paint(canvas, strapline, Hex(0x4E5B70));
    return true;
}
