// Our own BMP reader. It takes the raw bytes of a bitmap resource, either a
// whole .bmp file (file header, info header, palette, bits) or a packed
// device-independent bitmap (info header, palette, bits), and describes
// where the rows and the palette lie inside those bytes. Nothing is copied.
//
// Accepted: BITMAPINFOHEADER and its V4 and V5 extensions, one plane,
// 1, 4 and 8 bits per pixel with a palette, 24 and 32 bits uncompressed
// (BI_RGB), rows stored bottom-up or top-down. Everything else, and every
// header whose sizes, offsets or palette do not fit in the bytes given, is
// refused. All arithmetic on sizes taken from the file is done in 64 bits,
// where no product of two 32-bit values can overflow.
#include "assets/bitmap_reader.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;    // BITMAPINFOHEADER
constexpr uint32_t kV4HeaderBytes = 108;     // BITMAPV4HEADER
constexpr uint32_t kV5HeaderBytes = 124;     // BITMAPV5HEADER
constexpr uint32_t kCompressionRgb = 0;      // BI_RGB
constexpr int64_t kMaxDimension = 1 << 16;   // far beyond any texture GL 1.1 takes

uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool IsKnownHeaderSize(uint32_t size) {
    return size == kInfoHeaderBytes || size == kV4HeaderBytes || size == kV5HeaderBytes;
}

bool IsSupportedDepth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32; }

}  // namespace

bool DecodeBitmap(const uint8_t* bytes, uint32_t size, DecodedBitmap* out) {
    if (bytes == nullptr || out == nullptr) return false;
    const uint64_t total = size;

    // A file starts with "BM" and names where its bits begin; a packed DIB
    // starts straight with the info header and its bits follow the palette.
    bool hasFileHeader = total >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
    uint64_t headerStart = hasFileHeader ? kFileHeaderBytes : 0;
    if (total < headerStart + 4) return false;
    const uint8_t* header = bytes + headerStart;
    uint32_t headerSize = Read32(header);
    if (!IsKnownHeaderSize(headerSize) || total < headerStart + headerSize) return false;

    int32_t width = int32_t(Read32(header + 4));
    int32_t signedHeight = int32_t(Read32(header + 8));
    uint16_t planes = Read16(header + 12);
    int bits = Read16(header + 14);
    uint32_t compression = Read32(header + 16);
    uint32_t coloursUsed = Read32(header + 32);

    if (planes != 1 || !IsSupportedDepth(bits) || compression != kCompressionRgb) return false;
    // The height's sign gives the row order; its magnitude is taken in 64
    // bits so that the most negative value cannot overflow.
    int64_t height = signedHeight < 0 ? -int64_t(signedHeight) : int64_t(signedHeight);
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) return false;

    // Palette: the colours-used count, or the full table when it is 0.
    // Deeper images may carry an (unused) palette, which only moves the bits.
    uint64_t paletteCount = coloursUsed;
    if (bits <= 8) {
        uint64_t fullTable = uint64_t(1) << bits;
        if (paletteCount == 0) paletteCount = fullTable;
        if (paletteCount > fullTable) return false;
    }
    uint64_t paletteStart = headerStart + headerSize;
    uint64_t paletteEnd = paletteStart + paletteCount * 4;  // coloursUsed < 2^32: no overflow
    if (paletteEnd > total) return false;

    uint64_t bitsStart = paletteEnd;
    if (hasFileHeader) {
        bitsStart = Read32(bytes + 10);
        if (bitsStart < paletteEnd) return false;
    }

    // Rows are padded to whole 32-bit words.
    uint64_t stride = ((uint64_t(width) * uint64_t(bits) + 31) / 32) * 4;
    uint64_t imageBytes = stride * uint64_t(height);
    if (bitsStart > total || imageBytes > total - bitsStart) return false;

    out->width = width;
    out->height = int(height);
    out->bitsPerPixel = bits;
    out->bottomUp = signedHeight > 0;
    out->stride = int(stride);
    out->bits = bytes + bitsStart;
    out->palette = bits <= 8 ? bytes + paletteStart : nullptr;
    out->paletteCount = bits <= 8 ? int(paletteCount) : 0;
    return true;
}

void BitmapPixel(const DecodedBitmap& bitmap, int x, int y, uint8_t* r, uint8_t* g, uint8_t* b) {
    *r = *g = *b = 0;
    if (bitmap.bits == nullptr || x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return;
    int storedRow = bitmap.bottomUp ? bitmap.height - 1 - y : y;
    const uint8_t* row = bitmap.bits + size_t(storedRow) * size_t(bitmap.stride);

    const uint8_t* colour = nullptr;  // B, G, R
    switch (bitmap.bitsPerPixel) {
    case 24: colour = row + size_t(x) * 3; break;
    case 32: colour = row + size_t(x) * 4; break;
    case 1: case 4: case 8: {
        // Pixels are packed from the most significant bits of each byte.
        int bits = bitmap.bitsPerPixel;
        size_t bitOffset = size_t(x) * size_t(bits);
        int shift = 8 - bits - int(bitOffset % 8);
        int index = (row[bitOffset / 8] >> shift) & ((1 << bits) - 1);
        // An index past a short palette has no colour: it reads as black.
        if (bitmap.palette == nullptr || index >= bitmap.paletteCount) return;
        colour = bitmap.palette + size_t(index) * 4;
        break;
    }
    default: return;
    }
    *b = colour[0];
    *g = colour[1];
    *r = colour[2];
}
