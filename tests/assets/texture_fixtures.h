// Fixture bitmaps shared by the fixture writer (which embeds them in the
// test program's resources) and the tests (which know what each holds).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "formats/bmp_writer.h"

// A colour that differs in every pixel and every channel, so a swapped
// channel, a flipped row or a skewed stride all show.
inline void FixtureColour(int x, int y, uint8_t rgb[3]) {
    rgb[0] = uint8_t(5 + x * 23 + y * 3);
    rgb[1] = uint8_t(200 - y * 11 + x);
    rgb[2] = uint8_t(17 + (x ^ y) * 7);
}

inline RgbImage FixtureImage(int width, int height) {
    RgbImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) FixtureColour(x, y, image.At(x, y));
    return image;
}

// The same pixels stored top row first (negative height, rows reversed).
inline std::vector<uint8_t> TopDown(const std::vector<uint8_t>& bottomUp) {
    std::vector<uint8_t> out = bottomUp;
    int32_t height;
    std::memcpy(&height, &out[22], 4);
    uint32_t offset;
    std::memcpy(&offset, &out[10], 4);
    size_t stride = (out.size() - offset) / size_t(height);
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(&out[offset + size_t(row) * stride], &bottomUp[offset + size_t(height - 1 - row) * stride], stride);
    height = -height;
    std::memcpy(&out[22], &height, 4);
    return out;
}

struct OpaqueFixture {
    int id, width, height;
    bool topDown;
};
// Model-texture sizes: a skin, weapon strips both ways, and widths whose
// rows need padding.
constexpr OpaqueFixture kOpaqueFixtures[] = {
    {1, 8, 8, false}, {2, 64, 16, false}, {3, 16, 64, false}, {4, 10, 6, false}, {5, 10, 6, true}, {6, 3, 5, false},
};

// Brightness-alpha fixture: 8-bit palettised, 4 x 2 (a power of two, as
// the mipmap builder would otherwise rescale it), colours chosen for their
// largest channel.
constexpr int kAlphaFixtureId = 20;
constexpr int kAlphaFixture24Id = 21;  // the same pixels at 24 bits
constexpr int kAlphaWidth = 4, kAlphaHeight = 2;
constexpr uint8_t kAlphaColours[kAlphaWidth * kAlphaHeight][3] = {
    {200, 40, 10}, {0, 0, 0}, {255, 255, 255}, {0, 0, 128},  // top row
    {10, 40, 200}, {0, 90, 0}, {1, 0, 0}, {77, 77, 77},      // bottom row
};
inline std::vector<uint8_t> AlphaFixture8() {
    std::vector<uint8_t> palette, indices;
    for (const auto& c : kAlphaColours) palette.insert(palette.end(), c, c + 3);
    for (int i = 0; i < kAlphaWidth * kAlphaHeight; ++i) indices.push_back(uint8_t(i));
    return EncodeBmp8(kAlphaWidth, kAlphaHeight, indices, palette);
}
inline std::vector<uint8_t> AlphaFixture24() {
    RgbImage image(kAlphaWidth, kAlphaHeight);
    for (int i = 0; i < kAlphaWidth * kAlphaHeight; ++i)
        image.Set(i % kAlphaWidth, i / kAlphaWidth, kAlphaColours[i][0], kAlphaColours[i][1], kAlphaColours[i][2]);
    return EncodeBmp24(image);
}

// Damaged bitmaps: a valid 8 x 8 24-bit file, cut or corrupted one way each.
enum class Damage {
    CutInBits, CutInHeader, CutInFileHeader, OnlyMagic, BitsOffsetPastEnd, BitsOffsetInsideHeader,
    ZeroWidth, NegativeWidth, ZeroHeight, MostNegativeHeight, HugeWidth, HugeHeight, TwoPlanes,
    SixteenBits, RleCompression, BitfieldsCompression, UnknownHeaderSize, CoreHeader, HeaderSizePastEnd,
    EightBitForModelTexture, PaletteCountTooLarge, PaletteCountPastEnd,
};
struct DamagedFixture {
    int id;
    Damage damage;
    const char* name;
};
constexpr DamagedFixture kDamagedFixtures[] = {
    {40, Damage::CutInBits, "cut in the pixel rows"},
    {41, Damage::CutInHeader, "cut in the info header"},
    {42, Damage::CutInFileHeader, "cut in the file header"},
    {43, Damage::OnlyMagic, "only the magic"},
    {44, Damage::BitsOffsetPastEnd, "bits offset past the end"},
    {45, Damage::BitsOffsetInsideHeader, "bits offset inside the header"},
    {46, Damage::ZeroWidth, "zero width"},
    {47, Damage::NegativeWidth, "negative width"},
    {48, Damage::ZeroHeight, "zero height"},
    {49, Damage::MostNegativeHeight, "most negative height"},
    {50, Damage::HugeWidth, "width far beyond the bytes"},
    {51, Damage::HugeHeight, "height far beyond the bytes"},
    {52, Damage::TwoPlanes, "two planes"},
    {53, Damage::SixteenBits, "16 bits per pixel"},
    {54, Damage::RleCompression, "run-length compressed"},
    {55, Damage::BitfieldsCompression, "bit-field compressed"},
    {56, Damage::UnknownHeaderSize, "unknown header size"},
    {57, Damage::CoreHeader, "OS/2 core header"},
    {58, Damage::HeaderSizePastEnd, "header size past the end"},
    {59, Damage::EightBitForModelTexture, "8-bit, not a model texture"},
    {60, Damage::PaletteCountTooLarge, "palette larger than the depth allows"},
    {61, Damage::PaletteCountPastEnd, "palette past the end"},
};

inline void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }
inline void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) { std::memcpy(&bytes[at], &value, 2); }

// Offsets: file header 0..13 (bits offset at 10), info header from 14
// (size 14, width 18, height 22, planes 26, bits 28, compression 30,
// colours used 46).
inline std::vector<uint8_t> DamagedBitmap(Damage damage) {
    if (damage == Damage::EightBitForModelTexture) return EncodeBmp8Grey(FixtureImage(8, 8));
    std::vector<uint8_t> bytes = EncodeBmp24(FixtureImage(8, 8));
    switch (damage) {
    case Damage::CutInBits: bytes.resize(bytes.size() - 1); break;
    case Damage::CutInHeader: bytes.resize(30); break;
    case Damage::CutInFileHeader: bytes.resize(9); break;
    case Damage::OnlyMagic: bytes.resize(2); break;
    case Damage::BitsOffsetPastEnd: Put32(bytes, 10, 0xFFFFFFF0u); break;
    case Damage::BitsOffsetInsideHeader: Put32(bytes, 10, 20); break;
    case Damage::ZeroWidth: Put32(bytes, 18, 0); break;
    case Damage::NegativeWidth: Put32(bytes, 18, uint32_t(-8)); break;
    case Damage::ZeroHeight: Put32(bytes, 22, 0); break;
    case Damage::MostNegativeHeight: Put32(bytes, 22, 0x80000000u); break;
    case Damage::HugeWidth: Put32(bytes, 18, 0x7FFFFFFFu); break;
    case Damage::HugeHeight: Put32(bytes, 22, 0x40000000u); break;
    case Damage::TwoPlanes: Put16(bytes, 26, 2); break;
    case Damage::SixteenBits: Put16(bytes, 28, 16); break;
    case Damage::RleCompression: Put32(bytes, 30, 1); break;
    case Damage::BitfieldsCompression: Put32(bytes, 30, 3); break;
    case Damage::UnknownHeaderSize: Put32(bytes, 14, 44); break;
    case Damage::CoreHeader: Put32(bytes, 14, 12); break;
    case Damage::HeaderSizePastEnd: Put32(bytes, 14, 124); bytes.resize(100); break;
    case Damage::PaletteCountTooLarge: {
        std::vector<uint8_t> grey = EncodeBmp8Grey(FixtureImage(8, 8));
        Put32(grey, 46, 257);
        return grey;
    }
    case Damage::PaletteCountPastEnd: {
        std::vector<uint8_t> grey = EncodeBmp8Grey(FixtureImage(8, 8));
        grey.resize(14 + 40 + 100 * 4);  // the palette is cut after 100 entries
        return grey;
    }
    default: break;
    }
    return bytes;
}
