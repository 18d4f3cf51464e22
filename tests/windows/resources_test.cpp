// The program's resources as Windows resources: found by the platform
// layer under the type names of the resource scripts (bitmaps under the
// standard bitmap type, without their file header), and the screensaver's
// name in the string table where Windows' Screen Saver page reads it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <fstream>
#include <string>

#include "assets/bitmap_reader.h"
#include "platform/platform.h"

namespace {

std::string SourceText(const char* relative) {
    std::ifstream in(std::string(SCUFFLER_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace

TEST(WindowsResources, EachTypeIsFoundByItsNameAndId) {
    PlatformModule* program = PlatformProgramModule();
    uint32_t size = 0;

    const void* name = PlatformFindResource(program, "STRING", 1, &size);
    ASSERT_NE(name, nullptr);
    std::string text(static_cast<const char*>(name), size);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    EXPECT_EQ(text, SourceText("resources/text/screensaver_name.txt"));

    const void* bitmap = PlatformFindResource(program, "BITMAP", 134, &size);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_NE(static_cast<const char*>(bitmap)[0], 'B') << "Windows keeps bitmaps without the file header";
    DecodedBitmap decoded;
    EXPECT_TRUE(DecodeBitmap(static_cast<const uint8_t*>(bitmap), size, &decoded));

    const void* wave = PlatformFindResource(program, "WAVE", 0x10000 + 200, &size);  // ids are masked to 16 bits
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(std::memcmp(wave, "RIFF", 4), 0);

    EXPECT_EQ(PlatformFindResource(program, "BITMAP", 9999, &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(PlatformFindResource(program, "MS3DMODEL", 134, &size), nullptr) << "a bitmap id is no model";
}

TEST(WindowsResources, TheScreenSaverPageFindsTheName) {
    char name[256] = {};
    ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), 1, name, sizeof name), 0);
    EXPECT_EQ(std::string(name), SourceText("resources/text/screensaver_name.txt"));
}
