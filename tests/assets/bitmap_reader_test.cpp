// The BMP reader over in-memory bytes: every depth and row order it takes,
// the header kinds, and refusal of anything cut short or malformed.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "assets/bitmap_reader.h"
#include "texture_fixtures.h"

namespace {

// A small BMP builder independent of the content generator's writer, for
// the depths that writer never produces.
struct BmpSpec {
    // Width and height stay positive here; row order is held in topDown, and BuildBmp turns it
    // into the sign of the stored height.
    int width = 4, height = 3;
    bool topDown = false;
    int bits = 24;
    // The palette starts right after this many header bytes, so 108 or 124 pushes palette and
    // pixels further along.
    uint32_t headerSize = 40;
    bool fileHeader = true;
    int paletteCount = 0;  // 0: the full table for palettised depths
};

// The modulo keeps the index within what the depth can store: at 4 bits, pixel (4, 3) gives 12 +
// 15 = 27, and 27 % 16 = 11.
uint8_t PaletteIndex(const BmpSpec& spec, int x, int y) { return uint8_t((x * 3 + y * 5) % (1 << std::min(spec.bits, 8))); }
// Index 0 gives (1, 255, 3) rather than black, so a reader that falls back to entry 0 can't pass
// for one that returns black.
void PaletteColour(int index, uint8_t rgb[3]) {
    rgb[0] = uint8_t(index * 13 + 1), rgb[1] = uint8_t(255 - index * 7), rgb[2] = uint8_t(index * 29 + 3);
}

// Expected colour of pixel (x, y), top row 0.
void Expected(const BmpSpec& spec, int x, int y, uint8_t rgb[3]) {
    if (spec.bits <= 8) PaletteColour(PaletteIndex(spec, x, y), rgb);
    else FixtureColour(x, y, rgb);
}

// Lays out file header, info header, palette and rows in that order. The buffer starts zeroed,
// which the bit packing below relies on and which leaves unwritten header fields and row padding
// at 0.
std::vector<uint8_t> BuildBmp(const BmpSpec& spec) {
    // A 4-bit image gets 16 entries unless paletteCount asks for fewer; above 8 bits there is no
    // table.
    int entries = spec.bits <= 8 ? (spec.paletteCount ? spec.paletteCount : 1 << spec.bits) : 0;
    // Rows are rounded up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) /
    // 32 = 8 units, so 32 bytes of which 30 hold pixels.
    int stride = ((spec.width * spec.bits + 31) / 32) * 4;
    size_t headerStart = spec.fileHeader ? 14 : 0;
    size_t bitsStart = headerStart + spec.headerSize + size_t(entries) * 4;
    std::vector<uint8_t> out(bitsStart + size_t(stride) * spec.height, 0);
    if (spec.fileHeader) {
        out[0] = 'B', out[1] = 'M';
        Put32(out, 2, uint32_t(out.size()));
        Put32(out, 10, uint32_t(bitsStart));
    }
    size_t h = headerStart;
    Put32(out, h, spec.headerSize);
    Put32(out, h + 4, uint32_t(spec.width));
    // A negative height is how BMP marks rows stored from the top down.
    Put32(out, h + 8, uint32_t(spec.topDown ? -spec.height : spec.height));
    Put16(out, h + 12, 1);
    Put16(out, h + 14, uint16_t(spec.bits));
    // Zero stands for the full table of the depth, so the field agrees with entries in both cases.
    Put32(out, h + 32, uint32_t(spec.paletteCount));
    for (int i = 0; i < entries; ++i) {
        uint8_t rgb[3];
        PaletteColour(i, rgb);
        uint8_t* quad = &out[headerStart + spec.headerSize + size_t(i) * 4];
        // Palette entries are stored blue, green, red, with the fourth byte left at 0.
        quad[0] = rgb[2], quad[1] = rgb[1], quad[2] = rgb[0];
    }
    for (int y = 0; y < spec.height; ++y) {
        // With height 3 and bottom-up order, the top row y = 0 is stored as row 2.
        int stored = spec.topDown ? y : spec.height - 1 - y;
        uint8_t* row = &out[bitsStart + size_t(stored) * stride];
        for (int x = 0; x < spec.width; ++x) {
            if (spec.bits <= 8) {
                int bit = x * spec.bits;
                // The leftmost pixel takes the highest bits. At 1 bit, x = 9 lands in byte 1 with
                // shift 8 - 1 - 1 = 6. OR keeps the neighbours already packed into the byte.
                row[bit / 8] |= uint8_t(PaletteIndex(spec, x, y) << (8 - spec.bits - bit % 8));
            } else {
                uint8_t rgb[3];
                FixtureColour(x, y, rgb);
                uint8_t* p = row + x * (spec.bits / 8);
                p[0] = rgb[2], p[1] = rgb[1], p[2] = rgb[0];
                // The fourth byte is filled but is no part of the colour that Expected returns.
                if (spec.bits == 32) p[3] = 0x5A;
            }
        }
    }
    return out;
}

struct ReadCase {
    const char* name;
    BmpSpec spec;
};

// paletteCount stays 0, so palettised specs made here carry a full table until a test changes it.
BmpSpec Spec(int width, int height, int bits, bool topDown = false, uint32_t headerSize = 40, bool fileHeader = true) {
    BmpSpec s;
    s.width = width, s.height = height, s.bits = bits, s.topDown = topDown;
    s.headerSize = headerSize, s.fileHeader = fileHeader;
    return s;
}

// Shared by the pixel test and the truncation test, so a case added here must decode whole and be
// refused at every shorter length.
const ReadCase kReadCases[] = {
    {"1-bit, 13 wide", Spec(13, 3, 1)},
    {"4-bit, 5 wide", Spec(5, 4, 4)},
    {"8-bit, 7 wide", Spec(7, 3, 8)},
    {"24-bit, 10 wide (padded rows)", Spec(10, 3, 24)},
    {"32-bit", Spec(3, 4, 32)},
    {"24-bit top-down", Spec(5, 4, 24, true)},
    {"8-bit top-down", Spec(6, 5, 8, true)},
    {"V4 header", Spec(4, 2, 24, false, 108)},
    {"V5 header, 8-bit", Spec(4, 2, 8, false, 124)},
    {"packed, no file header", Spec(5, 3, 24, false, 40, false)},
    {"packed 4-bit", Spec(9, 2, 4, false, 40, false)},
};

class ReadsDepth : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadsDepth, EveryPixelHasItsColour) {
    const BmpSpec& spec = GetParam().spec;
    std::vector<uint8_t> bytes = BuildBmp(spec);
    DecodedBitmap bitmap;
    ASSERT_TRUE(DecodeBitmap(bytes.data(), uint32_t(bytes.size()), &bitmap));
    EXPECT_EQ(bitmap.width, spec.width);
    EXPECT_EQ(bitmap.height, spec.height);
    EXPECT_EQ(bitmap.bitsPerPixel, spec.bits);
    EXPECT_EQ(bitmap.bottomUp, !spec.topDown);
    EXPECT_EQ(bitmap.stride % 4, 0);
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x) {
            uint8_t want[3], r, g, b;
            Expected(spec, x, y, want);
            BitmapPixel(bitmap, x, y, &r, &g, &b);
            // Widened to int so a mismatch prints as numbers; the assert stops at the first wrong
            // pixel.
            ASSERT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{want[0], want[1], want[2]})) << x << "," << y;
        }
}

// Names come from the index because googletest accepts only letters, digits and underscores in
// them, and the case names hold spaces and commas.
INSTANTIATE_TEST_SUITE_P(Bitmaps, ReadsDepth, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(BitmapReader, IndexPastAShortPaletteReadsBlack) {
    BmpSpec spec = Spec(8, 1, 8);
    spec.paletteCount = 3;  // indices 0, 3, 6, ... appear; only 0..2 have colours, 3 is the first past the end
    std::vector<uint8_t> bytes = BuildBmp(spec);
    DecodedBitmap bitmap;
    ASSERT_TRUE(DecodeBitmap(bytes.data(), uint32_t(bytes.size()), &bitmap));
    EXPECT_EQ(bitmap.paletteCount, 3);
    // Guards the premise: if the index formula changed, the first index past the table might no
    // longer be tested.
    ASSERT_EQ(PaletteIndex(spec, 1, 0), 3);
    for (int x = 0; x < 8; ++x) {
        uint8_t r, g, b, want[3] = {0, 0, 0};
        if (PaletteIndex(spec, x, 0) < 3) PaletteColour(PaletteIndex(spec, x, 0), want);
        BitmapPixel(bitmap, x, 0, &r, &g, &b);
        EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{want[0], want[1], want[2]})) << x;
    }
}

TEST(BitmapReader, RefusesEveryDamagedFixture) {
    for (const DamagedFixture& fixture : kDamagedFixtures) {
        if (fixture.damage == Damage::EightBitForModelTexture) continue;  // a fine bitmap, just not 24-bit
        std::vector<uint8_t> bytes = DamagedBitmap(fixture.damage);
        // Exactly sized copy, so a read past the end would leave the buffer.
        std::vector<uint8_t> exact(bytes.begin(), bytes.end());
        DecodedBitmap bitmap;
        EXPECT_FALSE(DecodeBitmap(exact.data(), uint32_t(exact.size()), &bitmap)) << fixture.name;
    }
    DecodedBitmap bitmap;
    // A null pointer must be refused even when the size claims there are bytes.
    EXPECT_FALSE(DecodeBitmap(nullptr, 100, &bitmap));
}

// Every prefix of a good file is refused, and what is accepted lies inside
// the bytes given.
TEST(BitmapReader, RefusesEveryTruncationAndStaysInside) {
    for (const ReadCase& c : kReadCases) {
        std::vector<uint8_t> bytes = BuildBmp(c.spec);
        // The longest cut drops a single byte. In the 10-wide case that byte is only row padding,
        // and the image must still be refused.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + cut);
            DecodedBitmap bitmap;
            ASSERT_FALSE(DecodeBitmap(prefix.data(), uint32_t(prefix.size()), &bitmap)) << c.name << " cut at " << cut;
        }
        DecodedBitmap bitmap;
        ASSERT_TRUE(DecodeBitmap(bytes.data(), uint32_t(bytes.size()), &bitmap));
        const uint8_t* end = bytes.data() + bytes.size();
        // The bound counts whole strides, padding included.
        EXPECT_LE(bitmap.bits + size_t(bitmap.stride) * bitmap.height, end) << c.name;
        if (bitmap.palette) {
            EXPECT_LE(bitmap.palette + size_t(bitmap.paletteCount) * 4, bitmap.bits) << c.name;
        }
    }
}

TEST(BitmapReader, PixelsOutsideTheImageReadBlack) {
    std::vector<uint8_t> bytes = BuildBmp(Spec(4, 3, 24));
    DecodedBitmap bitmap;
    ASSERT_TRUE(DecodeBitmap(bytes.data(), uint32_t(bytes.size()), &bitmap));
    // One step past each side of the 4 by 3 image: left, right, above and below.
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}}) {
        // Starting at 1 means a call that leaves the outputs untouched fails the check.
        uint8_t r = 1, g = 1, b = 1;
        BitmapPixel(bitmap, x, y, &r, &g, &b);
        EXPECT_EQ(r + g + b, 0) << x << "," << y;
    }
}

}  // namespace
