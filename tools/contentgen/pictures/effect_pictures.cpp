// The effects' pictures: the ground splat blot and the fighters' blob
// shadow. Both are tinted and faded by their drawers; the pictures only
// give the shape, with brightness as alpha.
#include <cmath>

#include "pictures/pictures.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr int kSplatDetail = 4;  // painted at four times the size, then reduced
}  // namespace

// A wet splash: a lumpy central pool, a few thrown droplets and short
// streaks, brighter in the middle where it is thickest.
bool PaintSplatBlot(Canvas& canvas) {
    const int size = canvas.width * kSplatDetail;
    const float centre = size / 2.0f;
    const float pool = size * 0.27f;
    NoiseStream random(106);

    struct Drop {
        float x, y, radius;
    };
    Drop drops[9];
    for (Drop& d : drops) {
        float angle = random.Next() * 2 * kPi, reach = pool * (1.2f + 0.45f * random.Next());
        d = {centre + std::cos(angle) * reach, centre + std::sin(angle) * reach, size * (0.025f + 0.04f * random.Next())};
    }
    struct Streak {
        float angle, length, width;
    };
    Streak streaks[5];
    for (Streak& s : streaks)
        s = {random.Next() * 2 * kPi, pool * (1.15f + 0.35f * random.Next()), size * (0.025f + 0.02f * random.Next())};

    Mask shape = ShapeMask(size, size, [&](float x, float y) {
        float dx = x - centre, dy = y - centre;
        float angle = std::atan2(dy, dx);
        // A lumpy rim: low angular noise, wrapped around the circle.
        float lumps = ValueNoise(std::cos(angle) * 2.2f + 9, std::sin(angle) * 2.2f + 9, 6) - 0.5f;
        float distance = std::hypot(dx, dy) - pool * (1 + 0.45f * lumps);
        for (const Drop& d : drops) distance = std::fmin(distance, CircleDistance(x, y, d.x, d.y, d.radius));
        for (const Streak& s : streaks) {
            float ex = centre + std::cos(s.angle) * s.length, ey = centre + std::sin(s.angle) * s.length;
            distance = std::fmin(distance, SegmentDistance(x, y, centre, centre, ex, ey) - s.width);
        }
        return distance;
    });
    Mask soft = Blur(shape, kSplatDetail * 1.5f);

    Canvas large(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = std::hypot(x + 0.5f - centre, y + 0.5f - centre) / pool;
            float thickness = 0.78f + 0.22f * SmoothStep(1.3f, 0.0f, r);
            float v = shape.At(x, y) * 0.7f + soft.At(x, y) * 0.3f;
            v *= thickness * (0.92f + 0.08f * ValueNoise(x * 0.08f, y * 0.08f, 11));
            large.At(x, y) = Rgb{v, v, v};
        }
    canvas = Downscale(large, kSplatDetail);
    return true;
}

// Bright in the centre, fading smoothly to black at the rim of the square's
// inscribed circle, so the blob's square never shows.
bool PaintShadowBlob(Canvas& canvas) {
    const float centre = canvas.width / 2.0f;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float r = Clamp01(std::hypot(x + 0.5f - centre, y + 0.5f - centre) / centre);
            float falloff = 1 - r * r;
            float v = falloff * falloff * (0.6f + 0.4f * falloff);
            canvas.At(x, y) = Rgb{v, v, v};
        }
    return true;
}
