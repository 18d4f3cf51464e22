/*
 * Paints textures by calling a shader at pixel centres. Lattice hashes wrapped grid points; the
 * noise functions blend and sum those values, and block tones draw on the same hash. No state is
 * kept, so equal seeds repeat a picture.
 */
#include "arenas/arena_paint.h"

#include <cmath>

namespace {

float Lattice(int x, int y, int cells, uint32_t seed) {
    // The second modulo lifts negative remainders: with 8 cells, -1 becomes 7, while 8 becomes 0
    // and joins the edges.
    x = ((x % cells) + cells) % cells;
    y = ((y % cells) + cells) % cells;
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

}  // namespace

float TileNoise(float u, float v, int cells, uint32_t seed) {
    float x = u * cells, y = v * cells;
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - float(ix), fy = y - float(iy);
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = Lattice(ix, iy, cells, seed) * (1 - sx) + Lattice(ix + 1, iy, cells, seed) * sx;
    float bottom = Lattice(ix, iy + 1, cells, seed) * (1 - sx) + Lattice(ix + 1, iy + 1, cells, seed) * sx;
    return top * (1 - sy) + bottom * sy;
}

float TileFractal(float u, float v, int cells, int octaves, uint32_t seed) {
    float sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += TileNoise(u, v, cells << i, seed + uint32_t(i) * 131u) * weight;
        total += weight;
        weight *= 0.5f;
    }
    // Three octaves weigh 1.75 together; dividing restores 0..1. Zero octaves would divide 0 by 0.
    return sum / total;
}

Course CourseAt(float u, float v, int rows, int perRow, bool staggered) {
    Course c;
    float y = v * rows;
    c.row = int(std::floor(y));
    float x = u * perRow + (staggered && (c.row & 1) ? 0.5f : 0.0f);
    c.column = int(std::floor(x));
    c.along = x - float(c.column);
    c.across = y - float(c.row);
    // Wrapped after along is taken: with perRow 4, u = 0.9 in a shifted row gives 4.1, hence
    // column 0, the block cut by the left edge.
    c.column = ((c.column % perRow) + perRow) % perRow;
    float ex = std::fmin(c.along, 1 - c.along) / perRow;
    float ey = std::fmin(c.across, 1 - c.across) / rows;
    c.edge = std::fmin(ex, ey);
    return c;
}

// The large cell count keeps ordinary block indices from wrapping.
float BlockRandom(int row, int column, uint32_t seed) { return Lattice(column, row, 1 << 20, seed + 77u); }

void PaintEach(Canvas& canvas, const std::function<Rgb(float u, float v)>& shader) {
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            canvas.At(x, y) = shader((x + 0.5f) / canvas.width, (y + 0.5f) / canvas.height);
}

RgbImage ToBitmap(const Canvas& canvas) { return ToImage(canvas); }
