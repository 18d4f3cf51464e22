// The settings file: the text form of the per-user key of typed values.
//
// One value per line, the name and string data quoted:
//
//   "Music Path"="/home/a/music/"
//   "Fullscreen"=dword:00000001
//   "Old Path"=bytes:"/srv/music/"
//
// A plain quoted string stores its text plus a terminating NUL, as strings
// written by the program always do; `bytes:` stores exactly the bytes
// quoted, for data written without a NUL. Inside quotes, `\\`, `\"`, `\n`,
// `\r`, `\t`, `\0` and `\xHH` stand for bytes, so any byte string round-trips.
// Lines starting with ';' or '#' and blank lines are comments. A line that
// does not parse, a number that does not fit 32 bits or a string longer than
// kMaxSettingBytes is skipped and its value reads as missing. Names compare
// case-insensitively (ASCII); when a name appears twice the later line wins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kMaxSettingNameBytes = 255;
constexpr size_t kMaxSettingBytes = 4096;

enum SettingType { SettingString, SettingDword };

struct SettingValue {
    std::string name;
    SettingType type = SettingString;
    uint32_t number = 0;
    std::string bytes;  // string data as stored, NUL included when present
};

struct SettingsTable {
    std::vector<SettingValue> values;  // in file order, names unique
};

// Replaces *table with the values found in text.
void ParseSettingsText(const char* text, size_t length, SettingsTable* table);
std::string FormatSettingsText(const SettingsTable& table);

const SettingValue* FindSetting(const SettingsTable& table, const char* name);
// Adds the value or replaces the one of the same name in place. False when
// the name or data is too long for the file to hold.
bool StoreSetting(SettingsTable* table, const SettingValue& value);
