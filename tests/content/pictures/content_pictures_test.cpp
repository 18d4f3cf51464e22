// The program's generated pictures: each exists with the size and depth
// its loader or dialog relies on, and its border blends into what it is
// shown over (black for the sky, effect and title pictures, the splash's
// light grey for the logo, clear for the icons).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/bitmap_reader.h"
#include "platform/platform.h"

namespace {

enum class Border { Black, SplashGrey, ClearIcon, Any };

struct PictureCase {
    const char* type;
    int id;
    int width, height, bits;
    Border border;
    bool launcher;  // carried by the launcher rather than the program
};

const PictureCase kPictures[] = {
    {"BITMAP", 106, 32, 32, 8, Border::Black, false},
    {"BITMAP", 126, 256, 256, 8, Border::Black, false},
    {"BITMAP", 127, 256, 256, 8, Border::Black, false},
    {"BITMAP", 128, 8, 8, 8, Border::Black, false},
    {"BITMAP", 129, 128, 128, 8, Border::Black, false},
    {"BITMAP", 134, 1024, 1024, 24, Border::SplashGrey, false},
    {"BITMAP", 138, 512, 256, 24, Border::Black, false},
    {"BITMAP", 199, 354, 154, 24, Border::Any, false},
    {"ICON", 100, 64, 64, 32, Border::ClearIcon, false},
    {"BITMAP", 103, 354, 154, 24, Border::Any, true},
    {"ICON", 102, 64, 64, 32, Border::ClearIcon, true},
};

// The launcher is a separate program; its pictures are checked in the
// generated content folder it is built from.
std::vector<uint8_t> ContentFile(const PictureCase& c) {
    std::string name = std::string(c.type[0] == 'I' ? "icon_" : "bitmap_") + std::to_string(c.id) + ".bmp";
    std::string path = std::string(SCUFFLER_BUILD_DIR) + "/content/program/" + name;
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return bytes;
}

uint8_t Alpha(const DecodedBitmap& bitmap, int x, int y) {
    int row = bitmap.bottomUp ? bitmap.height - 1 - y : y;
    return bitmap.bits[size_t(row) * bitmap.stride + size_t(x) * 4 + 3];
}

class ProgramPicture : public testing::TestWithParam<PictureCase> {};

TEST_P(ProgramPicture, HasItsSizeDepthAndBorder) {
    const PictureCase& c = GetParam();
    std::vector<uint8_t> file;
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (c.launcher) {
        file = ContentFile(c);
        bytes = file.data(), size = uint32_t(file.size());
    } else {
        bytes = static_cast<const uint8_t*>(PlatformFindResource(PlatformProgramModule(), c.type, c.id, &size));
    }
    ASSERT_NE(bytes, nullptr);
    DecodedBitmap bitmap;
    ASSERT_TRUE(DecodeBitmap(bytes, size, &bitmap));
    EXPECT_EQ(bitmap.width, c.width);
    EXPECT_EQ(bitmap.height, c.height);
    EXPECT_EQ(bitmap.bitsPerPixel, c.bits);

    int worst = 0;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            if (x != 0 && y != 0 && x != bitmap.width - 1 && y != bitmap.height - 1) continue;
            uint8_t r, g, b;
            BitmapPixel(bitmap, x, y, &r, &g, &b);
            switch (c.border) {
            case Border::Black: worst = std::max(worst, int(std::max({r, g, b}))); break;
            case Border::SplashGrey:
                worst = std::max({worst, std::abs(r - 204), std::abs(g - 204), std::abs(b - 204)});
                break;
            case Border::ClearIcon: worst = std::max(worst, int(Alpha(bitmap, x, y))); break;
            case Border::Any: break;
            }
        }
    EXPECT_LE(worst, 3) << "the border shows against its background";
    if (c.border == Border::ClearIcon) {
        EXPECT_EQ(Alpha(bitmap, c.width / 2, c.height / 2), 255);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, ProgramPicture, testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.type) + std::to_string(info.param.id); });

// The blob shadow and the sun are bright where they are drawn strongest.
TEST(ProgramPictures, BrightnessPicturesAreBrightInTheMiddle) {
    for (int id : {126, 128, 129}) {
        uint32_t size = 0;
        const void* bytes = PlatformFindResource(PlatformProgramModule(), "BITMAP", id, &size);
        DecodedBitmap bitmap;
        ASSERT_TRUE(bytes && DecodeBitmap(static_cast<const uint8_t*>(bytes), size, &bitmap)) << id;
        uint8_t r, g, b;
        BitmapPixel(bitmap, bitmap.width / 2, bitmap.height / 2, &r, &g, &b);
        EXPECT_GE(r, 200) << id;
    }
}

}  // namespace
