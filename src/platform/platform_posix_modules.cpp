// Modules, exports and resources on Linux.
//
// A pack is a shared library opened with dlopen by its full path. Its
// resources are one exported data symbol laid out as resource_directory.h
// describes; the program's own resources sit in the executable under a weak
// symbol. A directory is trusted only after its header and every record
// have been checked against the loaded segment that holds it, so a damaged
// pack reads as a pack without resources rather than as a crash. Before
// that, the file itself is checked: the dynamic loader maps a library
// without looking at its length, and touching a segment that a cut-short
// copy does not hold ends the program with SIGBUS.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/resource_directory.h"

struct PlatformModule {
    void* handle;                               // dlopen handle; null for the program
    const ResourceDirectoryHeader* directory;   // null when the module has none (or a bad one)
};

namespace {

// ---------------------------------------------------------------------------
// Library file check
// ---------------------------------------------------------------------------

#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr int kMachine = EM_386;
#elif defined(__arm__)
constexpr int kMachine = EM_ARM;
#else
#error "the ELF machine of this processor is not listed"
#endif
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr int kByteOrder = ELFDATA2LSB;
#else
constexpr int kByteOrder = ELFDATA2MSB;
#endif
constexpr int kElfClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
// Program headers beyond this many mean a damaged file, not a pack.
constexpr int kMaxProgramHeaders = 64;

bool ReadAt(int fd, void* out, size_t size, uint64_t offset) {
    return pread(fd, out, size, off_t(offset)) == ssize_t(size);
}

enum class LibraryFile { Missing, Damaged, Whole };

// Whole: a shared library for this machine whose program headers and every
// segment's file bytes lie inside the file as it is now.
LibraryFile CheckLibraryFile(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? LibraryFile::Missing : LibraryFile::Damaged;
    struct stat info;
    ElfW(Ehdr) header;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ReadAt(fd, &header, sizeof header, 0) &&
              std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == kElfClass &&
              header.e_ident[EI_DATA] == kByteOrder && header.e_type == ET_DYN && header.e_machine == kMachine &&
              header.e_phentsize == sizeof(ElfW(Phdr)) && header.e_phnum > 0 && header.e_phnum <= kMaxProgramHeaders;
    uint64_t fileSize = ok ? uint64_t(info.st_size) : 0;
    ElfW(Phdr) segments[kMaxProgramHeaders];
    ok = ok && header.e_phoff <= fileSize && uint64_t(header.e_phnum) * sizeof(ElfW(Phdr)) <= fileSize - header.e_phoff &&
         ReadAt(fd, segments, header.e_phnum * sizeof(ElfW(Phdr)), header.e_phoff);
    for (int i = 0; ok && i < header.e_phnum; ++i) {
        const ElfW(Phdr)& segment = segments[i];
        ok = segment.p_offset <= fileSize && segment.p_filesz <= fileSize - segment.p_offset;
    }
    close(fd);
    return ok ? LibraryFile::Whole : LibraryFile::Damaged;
}

// ---------------------------------------------------------------------------
// Directory validation
// ---------------------------------------------------------------------------

struct SegmentSearch {
    uintptr_t address;
    uintptr_t end;  // 0 when no loaded segment holds the address
};

int FindSegmentEnd(dl_phdr_info* info, size_t, void* data) {
    SegmentSearch* search = static_cast<SegmentSearch*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) continue;
        uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        uintptr_t end = start + segment.p_memsz;
        if (search->address >= start && search->address < end) {
            search->end = end;
            return 1;
        }
    }
    return 0;
}

// Bytes readable from `address` to the end of its loaded segment, 0 when the
// address is not inside any loaded object.
uint64_t MappedBytesFrom(const void* address) {
    SegmentSearch search = {reinterpret_cast<uintptr_t>(address), 0};
    dl_iterate_phdr(FindSegmentEnd, &search);
    return search.end == 0 ? 0 : search.end - search.address;
}

bool IsValidDirectory(const ResourceDirectoryHeader* header) {
    if (header == nullptr) return false;
    uint64_t limit = MappedBytesFrom(header);
    if (limit < sizeof(ResourceDirectoryHeader)) return false;
    if (std::memcmp(header->magic, kResourceMagic, sizeof kResourceMagic) != 0) return false;
    uint64_t tableEnd = sizeof(ResourceDirectoryHeader) + uint64_t(header->count) * sizeof(ResourceRecord);
    if (tableEnd > limit) return false;
    const ResourceRecord* records = reinterpret_cast<const ResourceRecord*>(header + 1);
    for (uint32_t i = 0; i < header->count; ++i) {
        const ResourceRecord& r = records[i];
        if (r.offset < tableEnd || r.offset > limit || r.size > limit - r.offset) return false;
    }
    return true;
}

const ResourceDirectoryHeader* CheckedDirectory(const void* symbol) {
    const ResourceDirectoryHeader* header = static_cast<const ResourceDirectoryHeader*>(symbol);
    return IsValidDirectory(header) ? header : nullptr;
}

// A record's type name is NUL-padded to 16 bytes and may fill all 16.
bool TypeNameMatches(const ResourceRecord& record, const char* typeName) {
    size_t length = strnlen(typeName, kResourceTypeNameLength + 1);
    if (length > size_t(kResourceTypeNameLength)) return false;
    if (std::memcmp(record.typeName, typeName, length) != 0) return false;
    return length == size_t(kResourceTypeNameLength) || record.typeName[length] == '\0';
}

PlatformModule programModule = {nullptr, nullptr};
bool programModuleReady = false;

}  // namespace

// ---------------------------------------------------------------------------
// Interface
// ---------------------------------------------------------------------------

PlatformModule* PlatformProgramModule() {
    if (!programModuleReady) {
        programModule.handle = dlopen(nullptr, RTLD_NOW);
        // The weak symbol's address is null when the executable carries no
        // resources (tools and most tests).
        programModule.directory = CheckedDirectory(&scuffler_program_resources);
        programModuleReady = true;
    }
    return &programModule;
}

const char* PlatformLibrarySuffix() { return ".so"; }

PlatformModule* PlatformLoadModule(const char* path) {
    if (path == nullptr || path[0] == '\0') return nullptr;
    LibraryFile file = CheckLibraryFile(path);
    if (file != LibraryFile::Whole) {
        // A damaged pack counts as absent, like a missing one, but says so.
        if (file == LibraryFile::Damaged)
            std::fprintf(stderr, "%s: not a loadable library for this machine (damaged or cut short), skipped\n", path);
        return nullptr;
    }
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        dlerror();  // not a library, missing, or unresolved: absent, silently
        return nullptr;
    }
    PlatformModule* module = static_cast<PlatformModule*>(std::malloc(sizeof(PlatformModule)));
    if (module == nullptr) {
        dlclose(handle);
        return nullptr;
    }
    module->handle = handle;
    module->directory = CheckedDirectory(dlsym(handle, SCUFFLER_PACK_RESOURCES_SYMBOL));
    return module;
}

void PlatformFreeModule(PlatformModule* module) {
    if (module == nullptr || module == &programModule) return;
    if (module->handle != nullptr) dlclose(module->handle);
    std::free(module);
}

void* PlatformFindExport(PlatformModule* module, const char* name) {
    if (module == nullptr || module->handle == nullptr || name == nullptr) return nullptr;
    void* symbol = dlsym(module->handle, name);
    if (symbol == nullptr) dlerror();
    return symbol;
}

const void* PlatformFindResource(PlatformModule* module, const char* typeName, int id, uint32_t* size) {
    if (module == nullptr || module->directory == nullptr || typeName == nullptr) return nullptr;
    const ResourceDirectoryHeader* header = module->directory;
    const ResourceRecord* records = reinterpret_cast<const ResourceRecord*>(header + 1);
    uint32_t wanted = uint32_t(id) & 0xFFFFu;
    for (uint32_t i = 0; i < header->count; ++i) {
        const ResourceRecord& r = records[i];
        if ((r.id & 0xFFFFu) != wanted || !TypeNameMatches(r, typeName)) continue;
        if (size != nullptr) *size = r.size;
        return reinterpret_cast<const char*>(header) + r.offset;
    }
    return nullptr;
}
