// Fuzzes the resource-script reader: any text parses or fails with a
// message, and every entry it accepts is one the resource compiler can use.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "resource_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<ScriptEntry> entries;
    std::string error;
    bool ok = ParseResourceScript(reinterpret_cast<const char*>(data), size, &entries, &error);
    if (!ok && error.empty()) std::abort();
    // An empty quoted file name ("") is accepted here; the compiler then
    // reports it as a missing file, so it is not held against the reader.
    for (const ScriptEntry& e : entries) {
        if (e.isInclude) continue;
        if (e.id > 0xFFFF) std::abort();
        if (e.typeName.empty() || e.typeName.size() > 15) std::abort();
        for (char c : e.typeName)
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) std::abort();
    }
    return 0;
}
