// A small painting kit for the program's pictures: a floating-point colour
// canvas, coverage masks made from signed distances, blur, growth (for
// outlines and glows), emboss lighting (for bevels) and deterministic noise.
// Pictures are painted layer by layer the way an artist would stack them:
// background, shadow, body, highlight.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "formats/bmp_writer.h"

struct Rgb {
    float r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb Mix(Rgb a, Rgb b, float t) { return a * (1 - t) + b * t; }
// 0..255 components, as colours are picked.
inline Rgb Hex(uint32_t rgb) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f};
}

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float SmoothStep(float edge0, float edge1, float v) {
    float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

struct Canvas {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // top row first

    Canvas(int w, int h, Rgb fill = {}) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    Rgb& At(int x, int y) { return pixels[size_t(y) * width + x]; }
    const Rgb& At(int x, int y) const { return pixels[size_t(y) * width + x]; }
    void Blend(int x, int y, Rgb colour, float alpha) {
        Rgb& p = At(x, y);
        p = Mix(p, colour, Clamp01(alpha));
    }
};

// Coverage 0..1 per pixel; reads outside the mask are 0.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> values;

    Mask() = default;
    Mask(int w, int h) : width(w), height(h), values(size_t(w) * h, 0.0f) {}
    float& At(int x, int y) { return values[size_t(y) * width + x]; }
    float At(int x, int y) const { return values[size_t(y) * width + x]; }
    float Sample(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : At(x, y);
    }
};

// Coverage of a shape given by its signed distance in pixels (negative
// inside), evaluated at pixel centres: edges come out anti-aliased.
template <typename Distance>
Mask ShapeMask(int width, int height, Distance distance) {
    Mask mask(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) mask.At(x, y) = Clamp01(0.5f - distance(x + 0.5f, y + 0.5f));
    return mask;
}

// Signed distances, in the canvas's pixels.
inline float CircleDistance(float x, float y, float cx, float cy, float radius) {
    return std::hypot(x - cx, y - cy) - radius;
}
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by);
float RoundedBoxDistance(float x, float y, float cx, float cy, float halfW, float halfH, float corner);
// Closed polygon, corners in order (x0, y0, x1, y1, ...).
float PolygonDistance(float x, float y, const std::vector<float>& corners);

// Mask algebra, pixel by pixel.
Mask Union(const Mask& a, const Mask& b);
Mask Subtract(const Mask& a, const Mask& b);
Mask Intersect(const Mask& a, const Mask& b);

// Gaussian-like blur (three box passes) of about `radius` pixels.
Mask Blur(const Mask& mask, float radius);
// The mask grown outwards by `radius` pixels with an anti-aliased edge.
Mask Grow(const Mask& mask, float radius);
// The mask shrunk inwards by `radius` pixels.
Mask Shrink(const Mask& mask, float radius);
// Moved by whole pixels.
Mask Offset(const Mask& mask, int dx, int dy);
// Emboss light of the shape seen as a raised plateau with edges rounded
// over `radius` pixels, lit from `lightAngle` degrees (0 = from the right,
// 90 = from the top): -1 facing away, +1 facing the light, 0 flat.
Mask EmbossLight(const Mask& mask, float radius, float lightAngle);

// Paints a colour through a mask.
void Paint(Canvas& canvas, const Mask& mask, Rgb colour, float opacity = 1.0f);
// Paints through a mask with a colour chosen per pixel.
template <typename Shader>
void PaintShaded(Canvas& canvas, const Mask& mask, Shader shader, float opacity = 1.0f) {
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float a = mask.Sample(x, y) * opacity;
            if (a > 0) canvas.Blend(x, y, shader(x, y), a);
        }
}

// Smooth value noise in 0..1, repeatable from its seed, and its fractal sum.
float ValueNoise(float x, float y, uint32_t seed);
float FractalNoise(float x, float y, int octaves, uint32_t seed);
// A deterministic stream of numbers in 0..1.
struct NoiseStream {
    uint32_t state;
    explicit NoiseStream(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    float Next();
};

// The canvas rounded to 8 bits per channel, with a fixed ordered dither so
// that broad gradients do not band.
RgbImage ToImage(const Canvas& canvas);
// A downscaled copy (box filter, integer factor): pictures are painted at a
// multiple of their size where fine detail needs it.
Canvas Downscale(const Canvas& canvas, int factor);
