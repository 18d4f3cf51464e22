// The sky's pictures: sun, moon and star spot. They are drawn blended with
// their brightness as alpha, so black is clear sky and every glow must reach
// black before the picture's edge.
#include <cmath>

#include "pictures/pictures.h"

namespace {

constexpr float kPi = 3.14159265f;

// 1 at the centre, 0 from `outer` on: keeps glows off the picture's edge.
float EdgeFade(float distance, float outer, float width) { return SmoothStep(outer, outer - width, distance); }

}  // namespace

// A white-hot disc in a warm corona with soft, slowly varying rays. Also
// the reflection of the menu's 3D letters, so the corona stays golden.
bool PaintSun(Canvas& canvas) {
    const float centre = canvas.width / 2.0f;
    const float discRadius = canvas.width * 0.14f;
    const Rgb core = Hex(0xFFFDF2), rim = Hex(0xFFE7A0), corona = Hex(0xFFB347), haze = Hex(0xE86A1E);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
            float r = std::hypot(dx, dy);
            float angle = std::atan2(dy, dx);
            // Rays: two sets of uneven spokes that brighten the corona.
            float rays = 0.5f + 0.3f * std::pow(std::fabs(std::sin(angle * 6.0f)), 8.0f) +
                         0.2f * std::pow(std::fabs(std::sin(angle * 11.0f + 0.7f)), 16.0f);
            float t = std::fmax(0.0f, r - discRadius) / (centre - discRadius);
            float glow = std::exp(-t * 3.4f) * (0.5f + 0.5f * rays * (1 - t));
            Rgb colour = Mix(haze, corona, std::exp(-t * 3.0f)) * glow;
            // The disc: brightest in the middle, warm at its limb.
            float disc = Clamp01(discRadius + 0.5f - r);
            Rgb surface = Mix(core, rim, std::pow(Clamp01(r / discRadius), 3.0f));
            colour = Mix(colour, surface, disc);
            canvas.At(x, y) = colour * EdgeFade(r, centre - 1, centre * 0.35f);
        }
    return true;
}

// A full moon: pale blue-grey, dark seas, craters lit from the upper left,
// a darkened limb and a faint halo.
bool PaintMoon(Canvas& canvas) {
    const float centre = canvas.width / 2.0f;
    const float radius = canvas.width * 0.39f;
    const Rgb highland = Hex(0xE4E8EF), sea = Hex(0x8C93A3), halo = Hex(0x7F93B8);

    // Craters: centre (in units of the radius), size, depth.
    struct Crater {
        float x, y, size, depth;
    };
    Crater craters[18];
    NoiseStream random(127);
    for (Crater& c : craters) {
        float angle = random.Next() * 2 * kPi, reach = std::sqrt(random.Next()) * 0.88f;
        c = {std::cos(angle) * reach, std::sin(angle) * reach, 0.03f + 0.11f * random.Next() * random.Next(),
             0.3f + 0.4f * random.Next()};
    }

    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float px = (x + 0.5f - centre) / radius, py = (y + 0.5f - centre) / radius;
            float r = std::hypot(px, py);
            float rPixels = r * radius;
            // Halo outside the disc, fading out well inside the edge.
            Rgb colour = halo * (0.22f * std::exp(-(r - 1) * 7.0f) * EdgeFade(rPixels, centre - 1, centre * 0.2f));
            if (r < 1.02f) {
                float seas = SmoothStep(0.42f, 0.68f, FractalNoise(px * 2.2f + 5, py * 2.2f + 3, 4, 31));
                float grain = FractalNoise(px * 14, py * 14, 3, 77);
                Rgb surface = Mix(highland, sea, seas * 0.72f) * (0.9f + 0.2f * grain);
                for (const Crater& c : craters) {
                    float d = std::hypot(px - c.x, py - c.y) / c.size;
                    if (d > 1.3f) continue;
                    // Floor darker, rim lit on the side towards the light.
                    float toward = ((px - c.x) * -0.7f + (py - c.y) * -0.7f) / (c.size * d + 1e-4f);
                    float floorShade = 1 - 0.28f * c.depth * SmoothStep(1.0f, 0.6f, d);
                    float rimLight = 1 + 0.3f * c.depth * SmoothStep(0.7f, 1.0f, d) * SmoothStep(1.3f, 1.0f, d) * toward;
                    surface = surface * (floorShade * rimLight);
                }
                // Limb darkening, a little stronger towards the lower right.
                float facing = std::sqrt(Clamp01(1 - r * r));
                surface = surface * (0.55f + 0.45f * facing) * (1.02f - 0.1f * (px + py) * 0.5f);
                colour = Mix(colour, surface, Clamp01(radius + 0.5f - rPixels));
            }
            canvas.At(x, y) = colour;
        }
    return true;
}

// A soft point with a faint four-way glint.
bool PaintStarSpot(Canvas& canvas) {
    const float centre = canvas.width / 2.0f;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
            float r = std::hypot(dx, dy);
            float spot = std::exp(-r * r / 2.2f);
            float glint = 0.35f * (std::exp(-dx * dx * 3.0f) + std::exp(-dy * dy * 3.0f)) * std::exp(-r / 2.0f);
            float value = (spot + glint) * EdgeFade(r, centre, centre * 0.5f);
            canvas.At(x, y) = Rgb{value, value, value};
        }
    return true;
}
