// Painting the part textures: colours, noise and simple shapes on an
// RgbImage, deterministic for a given seed.
#pragma once

#include <cstdint>

#include "formats/bmp_writer.h"

struct Colour {
    float r, g, b;  // 0..255
};

Colour Mix(const Colour& a, const Colour& b, float u);
Colour Scale(const Colour& c, float s);
void Put(RgbImage& image, int x, int y, const Colour& c);
Colour Get(const RgbImage& image, int x, int y);
// Fills a rectangle of pixels (x0 inclusive, x1 exclusive).
void FillRect(RgbImage& image, int x0, int y0, int x1, int y1, const Colour& c);
// Smooth value noise in 0..1, tiling with the given period in x.
float ValueNoise(float x, float y, uint32_t seed, int periodX);
// Multiplies every pixel of the rectangle by 1 + amount * (noise - 0.5).
void Grain(RgbImage& image, int x0, int y0, int x1, int y1, float amount, float scale, uint32_t seed);
