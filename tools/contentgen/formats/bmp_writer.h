// BMP (device-independent bitmap) files: the one place the generator
// writes them. Images are held top row first; the file stores rows bottom
// row first with 4-byte aligned rows, as every reader expects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // R, G, B per pixel, top row first

    RgbImage() = default;
    RgbImage(int w, int h) : width(w), height(h), pixels(size_t(w) * h * 3, 0) {}
    uint8_t* At(int x, int y) { return &pixels[(size_t(y) * width + x) * 3]; }
    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * width + x) * 3]; }
    void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        uint8_t* p = At(x, y);
        p[0] = r, p[1] = g, p[2] = b;
    }
};

// 24-bit uncompressed.
std::vector<uint8_t> EncodeBmp24(const RgbImage& image);
// 8-bit palettised with a 256-entry grey ramp (for brightness-alpha art):
// each pixel's value is the brightest of its three channels.
std::vector<uint8_t> EncodeBmp8Grey(const RgbImage& image);
// 8-bit palettised with the 256 colours given (R, G, B each); indices per pixel.
std::vector<uint8_t> EncodeBmp8(int width, int height, const std::vector<uint8_t>& indices,
                                const std::vector<uint8_t>& paletteRgb);
// 32-bit B, G, R, A (for icons); rgba top row first.
std::vector<uint8_t> EncodeBmp32(int width, int height, const std::vector<uint8_t>& rgba);

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
