// Painting arena textures: noise that tiles (so a texture repeats without a
// seam), laid courses of stone or planks, and the shared finish that turns
// a canvas into a model bitmap. Coordinates are in 0..1 across the image.
#pragma once

#include <cstdint>
#include <functional>

#include "formats/bmp_writer.h"
#include "pictures/raster.h"

// Value noise on a `cells` x `cells` lattice that wraps at u, v = 1.
float TileNoise(float u, float v, int cells, uint32_t seed);
// Octaves of TileNoise from `cells` up, each twice as fine and half as strong; 0..1.
float TileFractal(float u, float v, int cells, int octaves, uint32_t seed);

// Laid courses (bricks, slabs, planks): which block a point falls in and how
// far it is from the joints. Rows of `rows` per image, `perRow` blocks per
// row, every other row shifted by half a block (when `staggered`).
struct Course {
    int row = 0, column = 0;  // block indices (column wraps with perRow)
    float edge = 0;           // distance to the nearest joint, in image units
    float along = 0, across = 0;  // position inside the block, 0..1
};
Course CourseAt(float u, float v, int rows, int perRow, bool staggered);
// A repeatable random number 0..1 for a block.
float BlockRandom(int row, int column, uint32_t seed);

// Paints every pixel of a canvas from a function of (u, v).
void PaintEach(Canvas& canvas, const std::function<Rgb(float u, float v)>& shader);
// The canvas as a model bitmap (24-bit), dithered.
RgbImage ToBitmap(const Canvas& canvas);
