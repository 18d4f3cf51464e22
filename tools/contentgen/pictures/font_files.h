// The font files the lettering is set in, each with the Debian package that
// installs it. The generator uses these files and no others, so the
// pictures come out the same on every machine; a missing file stops it
// with the name of the package to install.
#pragma once

#include <string>

struct FontFile {
    const char* file;     // in the DejaVu folder
    const char* package;  // the Debian package that installs it
};

constexpr FontFile kFontFiles[] = {
    {"DejaVuSans.ttf", "fonts-dejavu-core"},
    {"DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
    {"DejaVuSerif-Bold.ttf", "fonts-dejavu-core"},
    {"DejaVuSans-BoldOblique.ttf", "fonts-dejavu-extra"},
    {"DejaVuSansCondensed-Bold.ttf", "fonts-dejavu-extra"},
    {"DejaVuSansCondensed-BoldOblique.ttf", "fonts-dejavu-extra"},
};

// The entry for a font file name, or null when the lettering may not use it.
const FontFile* FindFontFile(const char* file);
// The error text for a font that cannot be read from `folder`.
std::string MissingFontMessage(const std::string& folder, const char* file);
// Checks that every listed file is readable in `folder`; on the first
// that is not, writes the message to *error and returns false.
bool CheckFontFiles(const std::string& folder, std::string* error);
