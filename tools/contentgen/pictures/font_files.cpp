/*
 * Looks font files up by exact name in the kFontFiles table, tests that each can be read, and
 * builds the error text that names the package to install.
 */
#include "pictures/font_files.h"

#include <unistd.h>

#include <cstring>

const FontFile* FindFontFile(const char* file) {
    for (const FontFile& font : kFontFiles)
        if (std::strcmp(font.file, file) == 0) return &font;
    return nullptr;
}

std::string MissingFontMessage(const std::string& folder, const char* file) {
    std::string message = "contentgen: cannot read the font " + folder + "/" + file;
    const FontFile* font = FindFontFile(file);
    if (font == nullptr) return message + " (not one of the fonts the lettering may use)";
    return message + "; it comes with the Debian package " + font->package + " (apt-get install " +
           font->package + ", or run tools/install-deps.sh)";
}

bool CheckFontFiles(const std::string& folder, std::string* error) {
    for (const FontFile& font : kFontFiles) {
        // access only tests that the path exists and may be read; the file isn't opened or parsed
        // as a font.
        if (access((folder + "/" + font.file).c_str(), R_OK) == 0) continue;
        *error = MissingFontMessage(folder, font.file);
        return false;
    }
    return true;
}
