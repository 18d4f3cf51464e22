// Resource scripts: one resource per line, "<id> <TYPE> <file>", with
// "include <script>" lines, '#' comments and blank lines. File names may be
// quoted; they are relative to the base folder given to the compiler (the
// generated content), except names starting "./" or "../", which are
// relative to the script itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScriptEntry {
    bool isInclude = false;
    uint32_t id = 0;        // 0..65535
    std::string typeName;   // upper case letters, digits and '_', at most 15
    std::string file;
    int line = 0;
};

// Parses one script text. Returns false with a message naming the line on
// the first malformed line; entries parsed so far stay in *out.
bool ParseResourceScript(const char* text, size_t length, std::vector<ScriptEntry>* out, std::string* error);
