// Our own BMP reader over raw resource bytes. It validates every size and
// offset against the bytes it is given and never reads outside them.
#pragma once

#include <cstdint>

struct DecodedBitmap {
    int width = 0, height = 0;         // both > 0
    int bitsPerPixel = 0;              // as stored: 1, 4, 8, 24 or 32
    bool bottomUp = true;              // rows stored bottom row first
    int stride = 0;                    // bytes per stored row (4-byte aligned)
    const uint8_t* bits = nullptr;     // first stored row, inside the given bytes
    const uint8_t* palette = nullptr;  // B, G, R, 0 quads for palettised images
    int paletteCount = 0;
};

// False for anything truncated, malformed or of an unsupported kind.
bool DecodeBitmap(const uint8_t* bytes, uint32_t size, DecodedBitmap* out);
// Colour of pixel (x, y), y = 0 the top row.
void BitmapPixel(const DecodedBitmap& bitmap, int x, int y, uint8_t* r, uint8_t* g, uint8_t* b);
