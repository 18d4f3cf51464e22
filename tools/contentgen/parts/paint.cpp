/*
 * Paints in floating-point colour and converts to bytes only on writing. All drawing ends in Put,
 * which drops pixels outside the image, while Get repeats the nearest edge pixel. Grain passes
 * each pixel through Get, ValueNoise and Put in place, so running it twice compounds the effect.
 */
#include "parts/paint.h"

#include <algorithm>
#include <cmath>

Colour Mix(const Colour& a, const Colour& b, float u) {
    return {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u};
}

Colour Scale(const Colour& c, float s) { return {c.r * s, c.g * s, c.b * s}; }

void Put(RgbImage& image, int x, int y, const Colour& c) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    // Adding 0.5 before the cast rounds to nearest: 99.6 becomes 100.1 and is stored as 100.
    auto clamp = [](float v) { return uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f > 255 ? 255 : std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    image.Set(x, y, clamp(c.r), clamp(c.g), clamp(c.b));
}

Colour Get(const RgbImage& image, int x, int y) {
    x = std::clamp(x, 0, image.width - 1), y = std::clamp(y, 0, image.height - 1);
    const uint8_t* p = image.At(x, y);
    return {float(p[0]), float(p[1]), float(p[2])};
}

void FillRect(RgbImage& image, int x0, int y0, int x1, int y1, const Colour& c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) Put(image, x, y, c);
}

namespace {

float Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

}  // namespace

float ValueNoise(float x, float y, uint32_t seed, int periodX) {
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // The second modulo lifts negative columns into range: with period 8, -1 becomes 7. Zero or
    // less turns wrapping off.
    auto wrap = [&](int v) { return periodX > 0 ? ((v % periodX) + periodX) % periodX : v; };
    float a = Hash(wrap(x0), y0, seed), b = Hash(wrap(x0 + 1), y0, seed);
    float c = Hash(wrap(x0), y0 + 1, seed), d = Hash(wrap(x0 + 1), y0 + 1, seed);
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

void Grain(RgbImage& image, int x0, int y0, int x1, int y1, float amount, float scale, uint32_t seed) {
    // Opposite edges join smoothly when the width is a multiple of scale: 64 pixels at scale 8
    // give period 8, so column 64 would wrap to lattice column 0.
    int period = std::max(1, int((x1 - x0) / scale));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float n = ValueNoise((x - x0) / scale, (y - y0) / scale, seed, period);
            Put(image, x, y, Scale(Get(image, x, y), 1 + amount * (n - 0.5f)));
        }
}
