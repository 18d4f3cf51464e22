/*
 * Turns the text of a resource script into a list of entries, line by line. ParseResourceScript
 * finds the bounds of each line and hands them to ParseLine as a Cursor, which ReadWord then moves
 * along one word at a time; the first word decides between an include and a numbered resource. The
 * first malformed line ends the parse with its number in the message, and entries appended before
 * it stay in the list.
 */
#include "resource_script.h"

#include <cctype>

namespace {

struct Cursor {
    const char* p;
    const char* end;
    bool AtEnd() const { return p >= end; }
    void SkipBlanks() {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
    }
};

// A word runs to the next blank; a quoted word to the closing quote.
bool ReadWord(Cursor& c, std::string* word, std::string* error) {
    word->clear();
    c.SkipBlanks();
    // False with no message means the line simply ran out. The quoted failures below also set
    // *error, which lets ParseLine add the cause when the file name is missing.
    if (c.AtEnd()) return false;
    if (*c.p == '"') {
        ++c.p;
        while (!c.AtEnd() && *c.p != '"') word->push_back(*c.p++);
        if (c.AtEnd()) {
            *error = "unterminated quoted name";
            return false;
        }
        ++c.p;
        if (word->empty()) {
            *error = "empty quoted name";
            return false;
        }
        return true;
    }
    while (!c.AtEnd() && *c.p != ' ' && *c.p != '\t' && *c.p != '\r') word->push_back(*c.p++);
    return !word->empty();
}

bool ParseId(const std::string& word, uint32_t* id) {
    // At most five digits keep the value below 100000, so the sum cannot overflow: 65536 passes
    // here and fails the range check below, while 000007 is refused for its length.
    if (word.empty() || word.size() > 5) return false;
    uint32_t value = 0;
    for (char ch : word) {
        if (ch < '0' || ch > '9') return false;
        value = value * 10 + uint32_t(ch - '0');
    }
    if (value > 0xFFFF) return false;
    *id = value;
    return true;
}

bool ValidTypeName(const std::string& word) {
    if (word.empty() || word.size() > 15) return false;
    // The character tests are undefined for negative values, so each char is made unsigned first.
    for (char ch : word)
        if (!(std::isupper(static_cast<unsigned char>(ch)) || std::isdigit(static_cast<unsigned char>(ch)) || ch == '_'))
            return false;
    return true;
}

bool ParseLine(Cursor line, int number, std::vector<ScriptEntry>* out, std::string* error) {
    line.SkipBlanks();
    // A '#' opens a comment only as the first non-blank character; after a file name it counts as
    // unexpected text.
    if (line.AtEnd() || *line.p == '#') return true;
    ScriptEntry entry;
    entry.line = number;
    std::string first, second, third, extra;
    std::string wordError;
    ReadWord(line, &first, &wordError);
    if (first == "include") {
        if (!ReadWord(line, &second, &wordError) || ReadWord(line, &extra, &wordError)) {
            *error = "line " + std::to_string(number) + ": include takes one file name";
            return false;
        }
        entry.isInclude = true;
        entry.file = second;
        out->push_back(entry);
        return true;
    }
    if (!ParseId(first, &entry.id)) {
        *error = "line " + std::to_string(number) + ": resource id must be a number from 0 to 65535";
        return false;
    }
    if (!ReadWord(line, &second, &wordError) || !ValidTypeName(second)) {
        *error = "line " + std::to_string(number) + ": bad type name";
        return false;
    }
    if (!ReadWord(line, &third, &wordError)) {
        *error = "line " + std::to_string(number) + ": missing file name" + (wordError.empty() ? "" : " (" + wordError + ")");
        return false;
    }
    if (ReadWord(line, &extra, &wordError)) {
        *error = "line " + std::to_string(number) + ": unexpected text after the file name";
        return false;
    }
    entry.typeName = second;
    entry.file = third;
    out->push_back(entry);
    return true;
}

}  // namespace

bool ParseResourceScript(const char* text, size_t length, std::vector<ScriptEntry>* out, std::string* error) {
    const char* p = text;
    const char* end = text + length;
    int number = 1;
    while (p < end) {
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\n') ++lineEnd;
        // Checked before parsing, in comment lines too, because a NUL inside a name would cut it
        // short wherever it is used as a C string.
        for (const char* q = p; q < lineEnd; ++q)
            if (*q == '\0') {
                *error = "line " + std::to_string(number) + ": NUL byte in script";
                return false;
            }
        if (!ParseLine(Cursor{p, lineEnd}, number, out, error)) return false;
        // The last line may lack its newline; p then lands on end and the loop stops.
        p = lineEnd < end ? lineEnd + 1 : end;
        ++number;
    }
    return true;
}
