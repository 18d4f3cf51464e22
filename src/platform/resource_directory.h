// Resource directory: the table the resource compiler embeds in a module.
//
// A module (the program or a content pack) carries one directory: a header
// followed by `count` records, then the resource bytes. Offsets count from
// the first byte of the header, so the directory needs no relocations and
// reads the same wherever the module is loaded. Type names are upper case
// ("BITMAP", "ICON", "STRING", "MS3DMODEL", "WAVE"); ids are 16-bit.
#pragma once

#include <cstdint>

constexpr char kResourceMagic[8] = {'S', 'C', 'R', 'E', 'S', '0', '1', '\0'};
constexpr int kResourceTypeNameLength = 16;

struct ResourceRecord {
    char typeName[kResourceTypeNameLength];  // NUL-padded
    uint32_t id;                             // low 16 bits used
    uint32_t size;                           // bytes
    uint64_t offset;                         // from the directory header
};

struct ResourceDirectoryHeader {
    char magic[8];
    uint32_t count;
    uint32_t reserved;
    // ResourceRecord records[count] follow, then the data.
};

static_assert(sizeof(ResourceRecord) == 32, "resource record layout is fixed");
static_assert(sizeof(ResourceDirectoryHeader) == 16, "directory header layout is fixed");

// The exported data symbol of a content pack, and the program's own.
#define SCUFFLER_PACK_RESOURCES_SYMBOL "ScufflerPackResources"
extern "C" const ResourceDirectoryHeader scuffler_program_resources __attribute__((weak));
