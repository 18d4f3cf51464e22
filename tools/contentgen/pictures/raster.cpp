/*
 * Turns signed distances into numbers a mask can use, then combines, softens, grows and lights
 * those masks and lays colour through them onto a canvas. Mask functions leave their inputs alone
 * and return a new mask, so painters can derive shadow, glow and bevel from one shape. Blur and
 * Grow work on rows and columns separately, which keeps them cheap at large radii. Noise depends
 * on coordinates and seed, so a picture comes out the same on each run. Downscale belongs before
 * ToImage, because it averages the float colours that ToImage rounds to bytes.
 */
#include "pictures/raster.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Distances
// ---------------------------------------------------------------------------

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float lengthSquared = dx * dx + dy * dy;
    // A segment of zero length, as two equal polygon corners give, is measured as the point a
    // instead of dividing by zero.
    float t = lengthSquared > 0 ? Clamp01(((x - ax) * dx + (y - ay) * dy) / lengthSquared) : 0.0f;
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// Measures to a box smaller by `corner` on each side, then moves the surface out again by
// `corner`, which rounds the corners. With half sizes 10 and corner 3, a point 12 right of the
// centre has qx 5 and qy -7, giving 5 - 3 = 2 outside; the centre gives -7 - 3 = -10.
float RoundedBoxDistance(float x, float y, float cx, float cy, float halfW, float halfH, float corner) {
    float qx = std::fabs(x - cx) - (halfW - corner);
    float qy = std::fabs(y - cy) - (halfH - corner);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - corner;
}

// j trails i and starts at the last corner, so the closing edge is included without repeating the
// first corner. An empty list returns 1e30, far outside, which ShapeMask turns into no coverage.
float PolygonDistance(float x, float y, const std::vector<float>& corners) {
    size_t n = corners.size() / 2;
    float nearest = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        float xi = corners[i * 2], yi = corners[i * 2 + 1];
        float xj = corners[j * 2], yj = corners[j * 2 + 1];
        nearest = std::min(nearest, SegmentDistance(x, y, xi, yi, xj, yj));
        // Even-odd crossing test for the sign, in double precision so that
        // very short edges do not throw the crossing point far off.
        if ((yi > y) != (yj > y)) {
            // The two corners lie on different sides of y, so yj - yi cannot be zero. A corner
            // exactly at y counts as not above it, so an outline passing through that corner is
            // crossed once, not twice.
            double crossing = double(xj - xi) * (double(y) - yi) / (double(yj) - yi) + xi;
            if (x < crossing) inside = !inside;
        }
    }
    return inside ? -nearest : nearest;
}

// ---------------------------------------------------------------------------
// Mask operations
// ---------------------------------------------------------------------------

namespace {

// Both masks must have the same size: b is read at a's indices without a check.
template <typename Combine>
Mask Combined(const Mask& a, const Mask& b, Combine combine) {
    Mask out(a.width, a.height);
    for (size_t i = 0; i < out.values.size(); ++i) out.values[i] = combine(a.values[i], b.values[i]);
    return out;
}

// One box pass of width 2r + 1 along rows (step 1) or columns (step width),
// with zero outside the mask.
void BoxPass(const std::vector<float>& in, std::vector<float>& out, int count, int lines, int step,
             int lineStep, int r) {
    float scale = 1.0f / float(2 * r + 1);
    for (int line = 0; line < lines; ++line) {
        const float* src = in.data() + size_t(line) * lineStep;
        float* dst = out.data() + size_t(line) * lineStep;
        float sum = 0;
        for (int i = 0; i <= r && i < count; ++i) sum += src[size_t(i) * step];
        for (int i = 0; i < count; ++i) {
            dst[size_t(i) * step] = sum * scale;
            int add = i + r + 1, remove = i - r;
            // Cells leaving the window are read again after their results were written, so `in`
            // and `out` must be different buffers.
            if (add < count) sum += src[size_t(add) * step];
            if (remove >= 0) sum -= src[size_t(remove) * step];
        }
    }
}

// Squared distance transform of one line (lower envelope of parabolas).
void DistanceLine(const float* f, float* d, int n, std::vector<int>& v, std::vector<float>& z) {
    // v[k] is the position of the k-th parabola in the envelope, and it is the lowest one between
    // z[k] and z[k + 1]. z therefore needs one entry more than the line has cells.
    int k = 0;
    v[0] = 0;
    z[0] = -1e30f;
    z[1] = 1e30f;
    for (int q = 1; q < n; ++q) {
        float s;
        for (;;) {
            int p = v[k];
            // The place where the parabolas at p and q meet: with both heights 0, p = 0 and q = 4
            // it is 16 / 8 = 2. If that is not beyond z[k], parabola k is nowhere lowest and is
            // dropped.
            s = ((f[q] + float(q) * q) - (f[p] + float(p) * p)) / (2.0f * float(q - p));
            if (s > z[k] || k == 0) break;
            --k;
        }
        if (s <= z[k]) s = z[k];
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = 1e30f;
    }
    // The second sweep moves k forward and never back, so the whole line takes linear time; the
    // closing 1e30 in z stops it at the last parabola. d must not be f, whose values are still
    // read here.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < float(q)) ++k;
        float dq = float(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

}  // namespace

// Overlapping coverages are treated as independent, so the result stays within 0..1: two halves
// give 0.75.
Mask Union(const Mask& a, const Mask& b) {
    return Combined(a, b, [](float p, float q) { return p + q - p * q; });
}
// Subtracting a mask from itself leaves a faint trace on soft edges: 0.5 * (1 - 0.5) = 0.25.
Mask Subtract(const Mask& a, const Mask& b) {
    return Combined(a, b, [](float p, float q) { return p * (1 - q); });
}
Mask Intersect(const Mask& a, const Mask& b) {
    return Combined(a, b, [](float p, float q) { return p * q; });
}

// The box half width is at least 1, so even radius 0 softens the mask. Radius 8 gives r = 4, a box
// 9 pixels wide.
Mask Blur(const Mask& mask, float radius) {
    // Three box passes of width w approximate a gaussian of sigma w / 2;
    // the radius is taken as about two sigma.
    int r = std::max(1, int(std::lround(radius / 2.0f)));
    Mask out = mask;
    std::vector<float> scratch(out.values.size());
    for (int pass = 0; pass < 3; ++pass) {
        // Rows go into scratch and columns come back, so each pass ends with its result in `out`.
        BoxPass(out.values, scratch, mask.width, mask.height, 1, mask.width, r);
        BoxPass(scratch, out.values, mask.height, mask.width, mask.width, 1, r);
    }
    return out;
}

Mask Grow(const Mask& mask, float radius) {
    // Must be finite, since subtracting two infinities in DistanceLine would give NaN, and far
    // below the 1e30 limits there, so that crossings stay between them.
    const float kFar = 1e20f;
    int w = mask.width, h = mask.height;
    std::vector<float> grid(size_t(w) * h);
    for (size_t i = 0; i < grid.size(); ++i) grid[i] = mask.values[i] >= 0.5f ? 0.0f : kFar;

    int longest = std::max(w, h);
    std::vector<float> f(longest), d(longest), z(longest + 1);
    std::vector<int> v(longest);
    // Squared distance splits by axis: columns first give the vertical part, and the row pass adds
    // the horizontal part to it.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[y] = grid[size_t(y) * w + x];
        DistanceLine(f.data(), d.data(), h, v, z);
        for (int y = 0; y < h; ++y) grid[size_t(y) * w + x] = d[y];
    }
    for (int y = 0; y < h; ++y) {
        float* row = &grid[size_t(y) * w];
        std::copy(row, row + w, f.begin());
        DistanceLine(f.data(), d.data(), w, v, z);
        std::copy(d.begin(), d.begin() + w, row);
    }

    Mask out(w, h);
    for (size_t i = 0; i < grid.size(); ++i) {
        // Distances run between pixel centres; the shape's own edge lies
        // half a pixel beyond its last inside centre.
        float distance = std::sqrt(grid[i]) - 0.5f;
        // With radius 3, a pixel three centres from the shape has distance 2.5 and full coverage;
        // at four centres it has none. The maximum keeps soft pixels below 0.5, which the
        // threshold dropped.
        out.values[i] = std::max(mask.values[i], Clamp01(radius + 0.5f - distance));
    }
    return out;
}

// Grows the background instead. Nothing beyond the mask counts as background, so a shape touching
// the border is not eaten from that side.
Mask Shrink(const Mask& mask, float radius) {
    Mask inverse = mask;
    for (float& v : inverse.values) v = 1 - v;
    Mask grown = Grow(inverse, radius);
    for (float& v : grown.values) v = 1 - v;
    return grown;
}

// Positive dx moves right and positive dy down; what leaves the mask is lost and the strip left
// behind is 0.
Mask Offset(const Mask& mask, int dx, int dy) {
    Mask out(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) out.At(x, y) = mask.Sample(x - dx, y - dy);
    return out;
}

Mask EmbossLight(const Mask& mask, float radius, float lightAngle) {
    Mask heightField = Blur(mask, radius);
    float angle = lightAngle * 3.14159265f / 180.0f;
    float lx = std::cos(angle), ly = -std::sin(angle);  // image y runs down
    // Slope scale so that the steepest edge of a rounded plateau gives
    // about full light.
    float gain = radius * 1.2f;
    Mask out(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            // Lit from the right, a shape's right edge falls away with x, so gx is negative and
            // the light positive. Samples beyond the border are 0, so a shape cut off there gets
            // an edge too.
            float gx = (heightField.Sample(x + 1, y) - heightField.Sample(x - 1, y)) * 0.5f;
            float gy = (heightField.Sample(x, y + 1) - heightField.Sample(x, y - 1)) * 0.5f;
            // The surface rises towards the inside, so it faces down-slope.
            float facing = -(gx * lx + gy * ly) * gain;
            out.At(x, y) = std::clamp(facing, -1.0f, 1.0f);
        }
    return out;
}

// The mask may differ in size from the canvas: pixels it lacks stay unpainted. Opacity above 1
// hardens soft edges, as Blend limits the product to 1.
void Paint(Canvas& canvas, const Mask& mask, Rgb colour, float opacity) {
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float a = mask.Sample(x, y) * opacity;
            if (a > 0) canvas.Blend(x, y, colour, a);
        }
}

// ---------------------------------------------------------------------------
// Noise
// ---------------------------------------------------------------------------

namespace {

// Unsigned arithmetic wraps by definition, so negative cells hash reliably too. Changing a
// constant changes the noise in the pictures.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// 24 bits fit a float exactly, and both 0 and 1 can occur.
float Lattice(int x, int y, uint32_t seed) { return float(Hash(x, y, seed) & 0xFFFFFF) / float(0xFFFFFF); }

}  // namespace

float ValueNoise(float x, float y, uint32_t seed) {
    // floor, not truncation, keeps cells even below zero: -0.3 lies in cell -1 at 0.7.
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - float(ix), fy = y - float(iy);
    // These weights have zero slope at both ends, so no creases show along cell borders.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = Lattice(ix, iy, seed) * (1 - sx) + Lattice(ix + 1, iy, seed) * sx;
    float bottom = Lattice(ix, iy + 1, seed) * (1 - sx) + Lattice(ix + 1, iy + 1, seed) * sx;
    return top * (1 - sy) + bottom * sy;
}

// Dividing by the summed weights keeps the result in 0..1; three octaves weigh 1 + 0.5 + 0.25 =
// 1.75. At least one octave is needed, or this is 0 / 0.
float FractalNoise(float x, float y, int octaves, uint32_t seed) {
    float sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + uint32_t(i) * 101u) * weight;
        total += weight;
        weight *= 0.5f;
        x *= 2.03f;
        y *= 2.03f;
    }
    return sum / total;
}

// Uses the upper 24 bits, so the result stays below 1. Each call advances the state, so the order
// of calls decides which value goes where.
float NoiseStream::Next() {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 24);
}

// ---------------------------------------------------------------------------
// Output
// ---------------------------------------------------------------------------

RgbImage ToImage(const Canvas& canvas) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    RgbImage image(canvas.width, canvas.height);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const Rgb& p = canvas.At(x, y);
            // Thresholds run from 1/32 to 31/32. A level of 100.25 reaches 101 where the table
            // holds 12 to 15, four pixels of sixteen, so the average is kept; exact 0 and 255 stay
            // unchanged.
            float dither = (float(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f;
            auto channel = [dither](float v) {
                return uint8_t(std::clamp(int(std::floor(Clamp01(v) * 255.0f + dither)), 0, 255));
            };
            image.Set(x, y, channel(p.r), channel(p.g), channel(p.b));
        }
    return image;
}

// Columns and rows beyond a multiple of the factor are dropped: width 101 at factor 2 gives 50.
Canvas Downscale(const Canvas& canvas, int factor) {
    Canvas out(canvas.width / factor, canvas.height / factor);
    float scale = 1.0f / float(factor * factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            Rgb sum;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) sum = sum + canvas.At(x * factor + i, y * factor + j);
            out.At(x, y) = sum * scale;
        }
    return out;
}
