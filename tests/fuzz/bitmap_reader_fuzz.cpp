// Arbitrary bytes into DecodeBitmap; whatever it accepts must be readable
// pixel by pixel without leaving the bytes. The input is copied into an
// exactly sized buffer so the address sanitizer sees any overrun.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "assets/bitmap_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::vector<uint8_t> bytes(data, data + size);
    DecodedBitmap bitmap;
    if (!DecodeBitmap(bytes.data(), uint32_t(bytes.size()), &bitmap)) return 0;
    // Bound the work on large accepted images: the rows still all get read.
    unsigned sum = 0;
    int step = bitmap.width * bitmap.height > (1 << 16) ? 7 : 1;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; x += step) {
            uint8_t r, g, b;
            BitmapPixel(bitmap, x, y, &r, &g, &b);
            sum += r + g + b;
        }
    // Last pixel of every row, where a stride error would show first.
    for (int y = 0; y < bitmap.height; ++y) {
        uint8_t r, g, b;
        BitmapPixel(bitmap, bitmap.width - 1, y, &r, &g, &b);
        sum += r;
    }
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
