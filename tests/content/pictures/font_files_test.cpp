// The generator's font check: a machine without one of its fonts is told
// which Debian package to install.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "pictures/font_files.h"

namespace {

// Makes a uniquely named folder holding an empty file for each entry of kFontFiles, so the check
// can pass here only on the files being present, not on their contents. Returns an empty string
// when the folder can't be made, which the caller must test for.
std::string MakeFontFolder() {
    // mkdtemp writes the final name over the six X characters, so this has to be a writable array.
    char folder[] = "/tmp/scuffler-fonts-XXXXXX";
    if (mkdtemp(folder) == nullptr) return "";
    for (const FontFile& font : kFontFiles) {
        FILE* file = std::fopen((std::string(folder) + "/" + font.file).c_str(), "wb");
        if (file != nullptr) std::fclose(file);
    }
    return folder;
}

TEST(FontFiles, EachMissingFileNamesItsPackage) {
    std::string folder = MakeFontFolder();
    ASSERT_FALSE(folder.empty());
    std::string error;
    EXPECT_TRUE(CheckFontFiles(folder, &error)) << error;
    for (const FontFile& font : kFontFiles) {
        std::string path = folder + "/" + font.file;
        // One font is missing at a time: the file is put back at the end of the round, so the next
        // error concerns the next font alone.
        std::remove(path.c_str());
        EXPECT_FALSE(CheckFontFiles(folder, &error)) << font.file;
        EXPECT_NE(error.find(font.file), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("apt-get install ") + font.package), std::string::npos) << error;
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file != nullptr) std::fclose(file);
    }
    std::filesystem::remove_all(folder);
}

TEST(FontFiles, AFontOutsideTheListIsRefused) {
    EXPECT_EQ(FindFontFile("LiberationSans-Regular.ttf"), nullptr);
    EXPECT_NE(MissingFontMessage("/f", "LiberationSans-Regular.ttf").find("not one of the fonts"), std::string::npos);
}

}  // namespace
