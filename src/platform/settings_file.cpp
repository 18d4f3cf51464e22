// Parser and formatter of the settings file (see settings_file.h).
#include "platform/settings_file.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace {

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

struct Cursor {
    // The unread part of a line is [at, end). The readers move `at` forward and check it against
    // `end` before each read, since the text need not end in a NUL.
    const char* at;
    const char* end;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Moves past the word only when all of it matches. On a mismatch the cursor stays put, so
// ParseLine can try `dword:`, then `bytes:`, then a bare quote at the same place.
bool Take(Cursor* c, const char* word) {
    size_t n = std::strlen(word);
    if (size_t(c->end - c->at) < n || std::memcmp(c->at, word, n) != 0) return false;
    c->at += n;
    return true;
}

// A quoted run with escapes; stops at the closing quote. Raw control bytes
// (NUL, CR, tab, ...) inside quotes make the line malformed.
bool ReadQuoted(Cursor* c, size_t limit, std::string* out) {
    if (!Take(c, "\"")) return false;
    out->clear();
    while (c->at < c->end) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not count as below 0x20 and get refused
        // where char is signed.
        unsigned char ch = (unsigned char)*c->at++;
        if (ch == '"') return true;
        if (ch < 0x20 || ch == 0x7F) return false;
        if (ch == '\\') {
            if (c->at >= c->end) return false;
            char e = *c->at++;
            switch (e) {
                case '\\': ch = '\\'; break;
                case '"': ch = '"'; break;
                case 'n': ch = '\n'; break;
                case 'r': ch = '\r'; break;
                case 't': ch = '\t'; break;
                // Takes a single digit: `\012` is a NUL followed by the text "12".
                case '0': ch = 0; break;
                case 'x': {
                    if (c->end - c->at < 2) return false;
                    int high = HexDigit(c->at[0]), low = HexDigit(c->at[1]);
                    if (high < 0 || low < 0) return false;
                    // Exactly two digits count: `\x41` gives 4 * 16 + 1 = 65, and in `\x414` the
                    // last 4 is plain text.
                    ch = (unsigned char)(high * 16 + low);
                    c->at += 2;
                    break;
                }
                default: return false;
            }
        }
        // The limit counts decoded bytes, so `\x41` uses up one. A run of exactly `limit` bytes
        // still passes, because the test runs only when another byte is about to be added.
        if (out->size() >= limit) return false;
        out->push_back(char(ch));
    }
    return false;  // no closing quote
}

// One to eight hex digits; more would not fit 32 bits.
bool ReadDword(Cursor* c, uint32_t* out) {
    uint32_t value = 0;
    int digits = 0;
    while (c->at < c->end && HexDigit(*c->at) >= 0) {
        // Digits are counted, not magnitude, so `000000001` is refused although its value is 1.
        if (++digits > 8) return false;
        value = value * 16 + uint32_t(HexDigit(*c->at++));
    }
    *out = value;
    // False for a bare `dword:`. Reading stops at the first character that is not a hex digit, and
    // ParseLine then refuses whatever is left over.
    return digits > 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The cursor is a copy, so trimming does not touch the caller's. On false *value may be half
// filled and must be dropped.
bool ParseLine(Cursor c, SettingValue* value) {
    while (c.at < c.end && IsBlank(*c.at)) ++c.at;
    while (c.end > c.at && IsBlank(c.end[-1])) --c.end;
    // A line of nothing but blanks fails here, for want of an opening quote.
    if (!ReadQuoted(&c, kMaxSettingNameBytes, &value->name) || value->name.empty()) return false;
    if (std::memchr(value->name.data(), 0, value->name.size()) != nullptr) return false;  // names are C strings
    if (!Take(&c, "=")) return false;
    if (Take(&c, "dword:")) {
        value->type = SettingDword;
        if (!ReadDword(&c, &value->number)) return false;
    } else {
        value->type = SettingString;
        bool exact = Take(&c, "bytes:");
        // The plain form keeps one byte free for the NUL added below: 4095 bytes of text plus the
        // NUL make 4096, while `bytes:` may fill all 4096 itself.
        if (!ReadQuoted(&c, exact ? kMaxSettingBytes : kMaxSettingBytes - 1, &value->bytes)) return false;
        if (!exact) value->bytes.push_back('\0');
    }
    return c.at == c.end;
}

// Must fold exactly as FoldedName does: parsing merges duplicates by the folded name, while
// FindSetting and StoreSetting look names up through this.
bool SameName(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x >= 'A' && x <= 'Z') x = (unsigned char)(x + 32);
        if (y >= 'A' && y <= 'Z') y = (unsigned char)(y + 32);
        if (x != y) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

void AppendQuoted(std::string* out, const char* data, size_t length) {
    // Escapes every byte that ReadQuoted would refuse or misread when raw, so the two must change
    // together.
    out->push_back('"');
    for (size_t i = 0; i < length; ++i) {
        unsigned char ch = (unsigned char)data[i];
        switch (ch) {
            case '\\': *out += "\\\\"; break;
            case '"': *out += "\\\""; break;
            case '\n': *out += "\\n"; break;
            case '\r': *out += "\\r"; break;
            case '\t': *out += "\\t"; break;
            case 0: *out += "\\0"; break;
            default:
                if (ch < 0x20 || ch == 0x7F) {
                    // Holds the backslash, the x, two digits and the NUL; byte 0x1b becomes
                    // `\x1b`.
                    char hex[5];
                    std::snprintf(hex, sizeof hex, "\\x%02x", ch);
                    *out += hex;
                } else {
                    out->push_back(char(ch));  // UTF-8 paths stay readable
                }
        }
    }
    out->push_back('"');
}

std::string FoldedName(const std::string& name) {
    std::string folded = name;
    for (char& ch : folded)
        if (ch >= 'A' && ch <= 'Z') ch = char(ch + 32);
    return folded;
}

}  // namespace

void ParseSettingsText(const char* text, size_t length, SettingsTable* table) {
    table->values.clear();
    // Where each name already sits, so a large file parses in linear time.
    std::unordered_map<std::string, size_t> places;
    const char* end = text + length;
    const char* line = text;
    while (line < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', size_t(end - line)));
        if (lineEnd == nullptr) lineEnd = end;
        Cursor c = {line, lineEnd};
        if (c.end > c.at && c.end[-1] == '\r') --c.end;  // files edited on Windows
        SettingValue value;
        // A comment mark counts here only in the first column. An indented one reaches ParseLine
        // and is skipped there, as it is no quote.
        if (c.at < c.end && *c.at != ';' && *c.at != '#' && ParseLine(c, &value)) {
            // The size before the push is the index the new value will get. For an already known
            // name emplace changes nothing and yields the earlier index: after "A" and "B", a line
            // for "a" finds 0 and overwrites that entry, leaving the order A, B. A malformed line
            // never gets this far, so it cannot displace an earlier good value.
            auto place = places.emplace(FoldedName(value.name), table->values.size());
            if (place.second) {
                table->values.push_back(std::move(value));
            } else {
                SettingValue& earlier = table->values[place.first->second];
                // Has to come before the assignment below, which overwrites the earlier entry,
                // name included.
                value.name = std::move(earlier.name);  // the first spelling of a name stays
                earlier = std::move(value);
            }
        }
        line = lineEnd + 1;
    }
}

std::string FormatSettingsText(const SettingsTable& table) {
    // The leading ';' makes the parser skip this line when the file is read back. Comments from a
    // parsed file are not in the table, so they do not reappear.
    std::string out = "; Scuffler 3D settings. One value per line: \"name\"=\"text\" or \"name\"=dword:hex.\n";
    for (const SettingValue& v : table.values) {
        AppendQuoted(&out, v.name.data(), v.name.size());
        out.push_back('=');
        if (v.type == SettingDword) {
            char number[16];
            // Padded to eight digits, the most ReadDword accepts: 31 becomes `dword:0000001f`, 14
            // characters plus the NUL.
            std::snprintf(number, sizeof number, "dword:%08x", unsigned(v.number));
            out += number;
        } else if (!v.bytes.empty() && v.bytes.back() == '\0') {
            // Drops the final NUL because parsing a plain string adds it again. Empty data takes
            // the `bytes:` branch instead, since a plain `""` would come back as one NUL byte.
            AppendQuoted(&out, v.bytes.data(), v.bytes.size() - 1);
        } else {
            out += "bytes:";
            AppendQuoted(&out, v.bytes.data(), v.bytes.size());
        }
        out.push_back('\n');
    }
    return out;
}

// The pointer leads into table.values, so it holds only until the table is next changed. Null when
// no name matches.
const SettingValue* FindSetting(const SettingsTable& table, const char* name) {
    for (const SettingValue& v : table.values)
        if (SameName(v.name, name)) return &v;
    return nullptr;
}

bool StoreSetting(SettingsTable* table, const SettingValue& value) {
    // These checks mirror the parser's limits, so that an accepted value is not skipped when the
    // formatted file is read back.
    if (value.name.empty() || value.name.size() > kMaxSettingNameBytes) return false;
    if (std::memchr(value.name.data(), 0, value.name.size()) != nullptr) return false;
    if (value.type == SettingString && value.bytes.size() > kMaxSettingBytes) return false;
    for (SettingValue& v : table->values) {
        if (SameName(v.name, value.name.c_str())) {
            // A copy is needed because assigning the whole value also replaces the name.
            std::string keptName = v.name;  // the first spelling of a name stays
            v = value;
            v.name = keptName;
            return true;
        }
    }
    table->values.push_back(value);
    return true;
}
