/*
 * Turns pixel arrays held top row first into complete BMP images in memory, and separately writes
 * a finished byte vector to disk. Each encoder appends the headers, then a palette if it has one,
 * then the rows from last to first. The headers go out before any pixel exists, so the sizes they
 * state are computed up front and must match what the encoder appends afterwards. The grey encoder
 * only prepares a palette and indices and hands them to the 8-bit encoder.
 */
#include "formats/bmp_writer.h"

#include <cstdio>

#include "formats/little_endian.h"

namespace {

// File header (14 bytes) and BITMAPINFOHEADER (40 bytes).
void PutHeaders(std::vector<uint8_t>& out, int width, int height, int bits, uint32_t paletteEntries,
                uint32_t imageBytes) {
    // Pixels start after both headers and the palette, at four bytes per entry: 54 without a
    // palette, 14 + 40 + 1024 = 1078 with 256 entries.
    uint32_t dataOffset = 14 + 40 + paletteEntries * 4;
    out.push_back('B');
    out.push_back('M');
    PutU32(out, dataOffset + imageBytes);
    PutU32(out, 0);
    PutU32(out, dataOffset);
    PutU32(out, 40);
    PutU32(out, uint32_t(width));
    PutU32(out, uint32_t(height));  // positive: bottom row first
    PutU16(out, 1);
    PutU16(out, uint32_t(bits));
    PutU32(out, 0);  // BI_RGB
    PutU32(out, imageBytes);
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, paletteEntries);
    PutU32(out, 0);
}

// Bytes per row, rounded up to whole 32-bit words. Five pixels at 24 bits are 120 bits, (120 + 31)
// / 32 = 4 words, so 16 bytes: 15 of colour and one of padding.
int Stride(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

}  // namespace

std::vector<uint8_t> EncodeBmp24(const RgbImage& image) {
    int stride = Stride(image.width, 24);
    std::vector<uint8_t> out;
    out.reserve(54 + size_t(stride) * image.height);
    PutHeaders(out, image.width, image.height, 24, 0, uint32_t(stride * image.height));
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            // BMP stores blue first, so the R, G, B source is read backwards.
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
        }
        for (int pad = image.width * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

// Expects at least width * height indices, top row first. The entry count comes from the palette's
// length, so each index has to be below paletteRgb.size() / 3.
std::vector<uint8_t> EncodeBmp8(int width, int height, const std::vector<uint8_t>& indices,
                                const std::vector<uint8_t>& paletteRgb) {
    int stride = Stride(width, 8);
    uint32_t entries = uint32_t(paletteRgb.size() / 3);
    std::vector<uint8_t> out;
    PutHeaders(out, width, height, 8, entries, uint32_t(stride * height));
    for (uint32_t i = 0; i < entries; ++i) {
        out.push_back(paletteRgb[i * 3 + 2]);
        out.push_back(paletteRgb[i * 3 + 1]);
        out.push_back(paletteRgb[i * 3 + 0]);
        // Palette entries are four bytes wide; the fourth is reserved and stays zero.
        out.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) out.push_back(indices[size_t(y) * width + x]);
        for (int pad = width; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> EncodeBmp8Grey(const RgbImage& image) {
    std::vector<uint8_t> palette(256 * 3);
    for (int i = 0; i < 256; ++i) palette[i * 3] = palette[i * 3 + 1] = palette[i * 3 + 2] = uint8_t(i);
    std::vector<uint8_t> indices(size_t(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            // Takes the largest channel: (10, 200, 30) becomes index 200, which the ramp above
            // maps to grey 200.
            uint8_t v = p[0];
            if (p[1] > v) v = p[1];
            if (p[2] > v) v = p[2];
            indices[size_t(y) * image.width + x] = v;
        }
    return EncodeBmp8(image.width, image.height, indices, palette);
}

std::vector<uint8_t> EncodeBmp32(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out;
    // Four bytes per pixel always fill whole 32-bit words, so these rows need no padding and the
    // image size needs no stride.
    PutHeaders(out, width, height, 32, 0, uint32_t(width * height * 4));
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            out.push_back(p[3]);
        }
    return out;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // A short write counts as failure, while an empty vector succeeds and leaves an empty file.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first in the expression so that it runs even after a failed write; buffered
    // data may only reach the disk here, so its result counts too.
    return std::fclose(f) == 0 && ok;
}
