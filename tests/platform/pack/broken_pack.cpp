// A pack whose resource directory is damaged in the way BROKEN_CASE names
// (case 0 is the intact directory the others are spoilt from).
// The loader must treat it as a pack without resources.
#include <cstdint>
#include <cstring>

#include "platform/resource_directory.h"

namespace {

struct Directory {
    ResourceDirectoryHeader header;
    ResourceRecord record;
    char data[16];
};

constexpr Directory Make() {
    Directory d{};
    for (int i = 0; i < 8; ++i) d.header.magic[i] = kResourceMagic[i];
    d.header.count = 1;
    const char type[] = "WAVE";
    for (int i = 0; i < 4; ++i) d.record.typeName[i] = type[i];
    d.record.id = 5;
    d.record.size = 16;
    d.record.offset = sizeof(ResourceDirectoryHeader) + sizeof(ResourceRecord);
#if BROKEN_CASE == 1
    d.header.magic[6] = '9';               // another format revision
#elif BROKEN_CASE == 2
    d.header.count = 0x10000000;           // records far past the end of the module
#elif BROKEN_CASE == 3
    d.record.offset = 0x7FFFFFFFFFFFull;   // data outside the module
#elif BROKEN_CASE == 4
    d.record.size = 0xFFFFFFF0u;           // data runs past the end of the module
#endif
    return d;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const Directory ScufflerPackResources = Make();
