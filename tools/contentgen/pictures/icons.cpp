// The two icons: a rounded badge with a gold rim and two crossed swords,
// crimson for the program and blue with a gold start arrow for the
// launcher. Painted at four times the size over black with a coverage mask,
// then reduced.
#include <cmath>

#include "pictures/pictures.h"

namespace {

constexpr int kDetail = 4;

struct BadgeColours {
    Rgb top, bottom;
};

struct Sword {
    float hiltX, hiltY, tipX, tipY;
};

// One sword as four shapes: blade, guard, grip and pommel.
struct SwordMasks {
    Mask blade, hilt;
};

SwordMasks SwordShapes(int size, const Sword& s) {
    float ax = s.tipX - s.hiltX, ay = s.tipY - s.hiltY;
    float length = std::hypot(ax, ay);
    ax /= length, ay /= length;
    float nx = -ay, ny = ax;
    const float bladeHalf = size * 0.035f, guardHalf = size * 0.11f, gripLength = size * 0.12f;
    std::vector<float> blade = {
        s.hiltX + nx * bladeHalf, s.hiltY + ny * bladeHalf,
        s.tipX - ax * size * 0.08f + nx * bladeHalf * 0.8f, s.tipY - ay * size * 0.08f + ny * bladeHalf * 0.8f,
        s.tipX, s.tipY,
        s.tipX - ax * size * 0.08f - nx * bladeHalf * 0.8f, s.tipY - ay * size * 0.08f - ny * bladeHalf * 0.8f,
        s.hiltX - nx * bladeHalf, s.hiltY - ny * bladeHalf,
    };
    SwordMasks masks;
    masks.blade = ShapeMask(size, size, [&](float x, float y) { return PolygonDistance(x, y, blade); });
    masks.hilt = ShapeMask(size, size, [&](float x, float y) {
        float guard = SegmentDistance(x, y, s.hiltX - nx * guardHalf, s.hiltY - ny * guardHalf, s.hiltX + nx * guardHalf,
                                      s.hiltY + ny * guardHalf) - size * 0.022f;
        float gripEndX = s.hiltX - ax * gripLength, gripEndY = s.hiltY - ay * gripLength;
        float grip = SegmentDistance(x, y, s.hiltX, s.hiltY, gripEndX, gripEndY) - size * 0.018f;
        float pommel = CircleDistance(x, y, gripEndX - ax * size * 0.02f, gripEndY - ay * size * 0.02f, size * 0.032f);
        return std::fmin(guard, std::fmin(grip, pommel));
    });
    return masks;
}

void PaintLit(Canvas& canvas, const Mask& shape, float radius, float strength) {
    Mask light = EmbossLight(shape, radius, 125);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float cover = shape.At(x, y), l = light.At(x, y);
            if (cover <= 0) continue;
            if (l > 0) canvas.Blend(x, y, Hex(0xFFFFFF), cover * l * strength);
            else canvas.Blend(x, y, Hex(0x000000), cover * -l * strength);
        }
}

void PaintSword(Canvas& canvas, const Sword& sword) {
    const int size = canvas.width;
    SwordMasks masks = SwordShapes(size, sword);
    Mask whole = Union(masks.blade, masks.hilt);
    Paint(canvas, Blur(Offset(whole, size / 64, size / 40), size * 0.03f), Hex(0x000000), 0.5f);
    Paint(canvas, Grow(whole, size * 0.014f), Hex(0x160808));
    // Steel: a bright edge along the upper side of the blade.
    PaintShaded(canvas, masks.blade, [&](int x, int y) {
        float ax = sword.tipX - sword.hiltX, ay = sword.tipY - sword.hiltY;
        float side = ((x - sword.hiltX) * -ay + (y - sword.hiltY) * ax) / std::hypot(ax, ay);
        return Mix(Hex(0x8E9AAE), Hex(0xF4F8FF), SmoothStep(-size * 0.02f, size * 0.02f, side));
    });
    Paint(canvas, masks.hilt, Hex(0xE2A53A));
    PaintLit(canvas, masks.hilt, size * 0.02f, 0.5f);
}

bool PaintBadge(IconPicture& icon, const BadgeColours& colours, bool startArrow) {
    const int size = icon.colour.width * kDetail;
    const float s = float(size), margin = s * 0.05f, corner = s * 0.2f;
    Canvas canvas(size, size);

    Mask badge = ShapeMask(size, size, [&](float x, float y) {
        return RoundedBoxDistance(x, y, s / 2, s / 2 - s * 0.01f, s / 2 - margin, s / 2 - margin - s * 0.01f, corner);
    });
    Mask inner = ShapeMask(size, size, [&](float x, float y) {
        float inset = s * 0.06f;
        return RoundedBoxDistance(x, y, s / 2, s / 2 - s * 0.01f, s / 2 - margin - inset, s / 2 - margin - inset - s * 0.01f,
                                  corner - inset);
    });
    Mask shadow = Blur(Offset(badge, 0, int(s * 0.02f)), s * 0.04f);

    Paint(canvas, shadow, Hex(0x000000), 0.5f);
    PaintShaded(canvas, badge, [&](int x, int y) {
        float shine = std::exp(-std::pow(std::hypot(x - s * 0.4f, y - s * 0.3f) / (s * 0.45f), 2.0f));
        return Mix(Mix(colours.top, colours.bottom, (y + 0.5f) / s), Mix(colours.top, Hex(0xFFFFFF), 0.3f), shine * 0.5f);
    });
    Mask rim = Subtract(badge, inner);
    PaintShaded(canvas, rim, [&](int, int y) { return Mix(Hex(0xFFE08A), Hex(0xB06A14), (y + 0.5f) / s); });
    PaintLit(canvas, rim, s * 0.02f, 0.55f);

    PaintSword(canvas, {s * 0.33f, s * 0.7f, s * 0.8f, s * 0.2f});
    PaintSword(canvas, {s * 0.67f, s * 0.7f, s * 0.2f, s * 0.2f});

    if (startArrow) {
        const float cx = s * 0.74f, cy = s * 0.74f, r = s * 0.15f;
        Mask button = ShapeMask(size, size, [&](float x, float y) { return CircleDistance(x, y, cx, cy, r); });
        std::vector<float> arrow = {cx - r * 0.35f, cy - r * 0.5f, cx + r * 0.55f, cy, cx - r * 0.35f, cy + r * 0.5f};
        Mask play = ShapeMask(size, size, [&](float x, float y) { return PolygonDistance(x, y, arrow); });
        Paint(canvas, Blur(Offset(button, 0, size / 60), s * 0.03f), Hex(0x000000), 0.5f);
        Paint(canvas, Grow(button, s * 0.015f), Hex(0x1A1004));
        PaintShaded(canvas, button, [&](int, int y) { return Mix(Hex(0xFFE9A0), Hex(0xD08A1C), (y - (cy - r)) / (2 * r)); });
        PaintLit(canvas, button, s * 0.03f, 0.4f);
        Paint(canvas, play, Hex(0x2A1404));
    }

    // Reduce colour and coverage together.
    icon.colour = Downscale(canvas, kDetail);
    Canvas alphaCanvas(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float a = badge.At(x, y) + (1 - badge.At(x, y)) * shadow.At(x, y) * 0.5f;
            alphaCanvas.At(x, y) = Rgb{a, a, a};
        }
    Canvas reduced = Downscale(alphaCanvas, kDetail);
    for (int y = 0; y < icon.alpha.height; ++y)
        for (int x = 0; x < icon.alpha.width; ++x) icon.alpha.At(x, y) = reduced.At(x, y).r;
    return true;
}

}  // namespace

bool PaintProgramIcon(IconPicture& icon) { return PaintBadge(icon, {Hex(0xE03A22), Hex(0x5E0808)}, false); }
bool PaintLauncherIcon(IconPicture& icon) { return PaintBadge(icon, {Hex(0x3A6CE8), Hex(0x0A1650)}, true); }
