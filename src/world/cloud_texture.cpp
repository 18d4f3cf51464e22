// The cloud texture, made from noise once when the sky is built: five
// octaves of smoothed random grids, the coarsest weighted most, then a
// cover curve that turns low noise into opaque white cloud and high noise
// into clear sky.
#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "assets/texture.h"
#include "math/random.h"
#include "world/sky.h"

int32_t cloudCover = 65;
float cloudSharpness = 0.05f;

namespace {

constexpr double kThickCloudGrey = 38;  // how much darker the thickest cloud is than white

inline int Wrap(int i, int n) { return i < 0 ? i + n : (i >= n ? i - n : i); }

}  // namespace

void SmoothImage(const uint8_t* src, uint8_t* dst, int n) {
    for (int y = 0; y < n; ++y) {
        const int ym = Wrap(y - 1, n);
        for (int x = 0; x < n; ++x) {
            const int xm = Wrap(x - 1, n);
            const int sum = src[ym * n + xm] + src[ym * n + x] + src[y * n + xm] + src[y * n + x];
            dst[y * n + x] = static_cast<uint8_t>(static_cast<int>(0.2 * sum));
        }
    }
}

void UpscaleGrid(const uint8_t* grid, int n, uint8_t* image, int size, int s) {
    const int period = n * s;
    for (int py = 0; py < size; ++py) {
        const int ty = py % period;
        const int j0 = ty / s, j1 = Wrap(j0 + 1, n);
        const double fy = double(ty % s) / s;
        for (int px = 0; px < size; ++px) {
            const int tx = px % period;
            const int i0 = tx / s, i1 = Wrap(i0 + 1, n);
            const double fx = double(tx % s) / s;
            const double a = grid[j0 * n + i0], b = grid[j0 * n + i1];
            const double c = grid[j1 * n + i0], d = grid[j1 * n + i1];
            // Along the rows first, then down; and down first, then along.
            const double rowsFirst = (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
            const double columnsFirst = (a + (c - a) * fy) + ((b + (d - b) * fy) - (a + (c - a) * fy)) * fx;
            image[py * size + px] = static_cast<uint8_t>(static_cast<int>((rowsFirst + columnsFirst) * 0.5));
        }
    }
}

uint8_t CloudCover(int value) {
    int c = value - cloudCover;
    if (c < 0) c = 0;
    const double opacity = 255 - c * cloudSharpness * 255;
    return static_cast<uint8_t>(opacity < 0 ? 0 : static_cast<int>(opacity));
}

// A cloud is white where it thins out and a little grey in its thick
// middle. Its colour must not follow its opacity: a half-clear edge dark
// as well as half-clear blends into a dull violet ring on the blue sky.
uint8_t CloudShade(uint8_t opacity) {
    const double thickness = opacity / 255.0;
    return static_cast<uint8_t>(255 - static_cast<int>(kThickCloudGrey * thickness * thickness));
}

void BuildCloudPixels(uint8_t* rgba, uint8_t* work, int n, int size) {
    const int pixels = size * size;
    uint8_t* up = work;
    uint8_t* smooth = up + pixels;
    uint8_t* sum = smooth + pixels;
    uint8_t* a = sum + pixels;
    uint8_t* b = a + n * n;
    memset(work, 0, 3 * pixels + 2 * n * n);
    const int m = size / n;
    for (int s = 1; s <= m; s *= 2) {
        for (int i = 0; i < n * n; ++i) a[i] = static_cast<uint8_t>(Rand() & 0xFF);
        SmoothImage(a, b, n);
        SmoothImage(b, a, n);
        SmoothImage(a, b, n);
        UpscaleGrid(b, n, up, size, s);
        SmoothImage(up, smooth, size);
        const int w = m - s < 1 ? 1 : m - s;
        for (int i = 0; i < pixels; ++i) sum[i] = static_cast<uint8_t>(sum[i] + smooth[i] / w);
    }
    for (int i = 0; i < pixels; ++i) {
        const uint8_t opacity = CloudCover(sum[i]);
        const uint8_t shade = CloudShade(opacity);
        rgba[4 * i + 0] = rgba[4 * i + 1] = rgba[4 * i + 2] = shade;
        rgba[4 * i + 3] = opacity;
    }
}

void GenerateCloudTexture(int slot, int n, int size) {
    if (n < 1 || size < n) return;
    const size_t pixels = size_t(size) * size;
    uint8_t* rgba = new (std::nothrow) uint8_t[4 * pixels];
    uint8_t* work = new (std::nothrow) uint8_t[3 * pixels + 2 * size_t(n) * n];
    if (rgba != nullptr && work != nullptr) {
        BuildCloudPixels(rgba, work, n, size);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        if (TextureTable[slot] == 0) glGenTextures(1, &TextureTable[slot]);
        glBindTexture(GL_TEXTURE_2D, TextureTable[slot]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    } else {
        fprintf(stderr, "sky: no memory for the cloud texture, the sky stays clear\n");
    }
    delete[] rgba;
    delete[] work;
}
