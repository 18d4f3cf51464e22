// Fuzzes the settings file parser. Beyond not crashing, the table it reads
// must survive a format/parse round trip unchanged, and every value must
// respect the file's limits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SettingsTable table;
    ParseSettingsText(reinterpret_cast<const char*>(data), size, &table);
    for (const SettingValue& v : table.values) {
        if (v.name.empty() || v.name.size() > kMaxSettingNameBytes) std::abort();
        if (v.bytes.size() > kMaxSettingBytes) std::abort();
    }
    std::string text = FormatSettingsText(table);
    SettingsTable again;
    ParseSettingsText(text.data(), text.size(), &again);
    if (again.values.size() != table.values.size()) std::abort();
    for (size_t i = 0; i < table.values.size(); ++i) {
        const SettingValue& a = table.values[i];
        const SettingValue& b = again.values[i];
        if (a.name != b.name || a.type != b.type) std::abort();
        if (a.type == SettingDword ? a.number != b.number : a.bytes != b.bytes) std::abort();
    }
    return 0;
}
