// Modules, exports and resources on Linux.
//
// A pack is a shared library. It is read once into an anonymous in-memory
// file of the program's own, sealed, and dlopen loads it from there: the
// loader maps a library from its file, so a pack rewritten in place while
// loaded (an update, a user copying it again) would change the mapped
// pages under the program, and one cut short would end it with SIGBUS at
// the next touch of a page no longer there. Its resources are one
// exported data symbol laid out as resource_directory.h describes; the
// program's own resources sit in the executable under a weak symbol. A
// directory is trusted only after its header and every record have been
// checked against the loaded segment that holds it, so a damaged pack
// reads as a pack without resources rather than as a crash. Before that,
// the copy itself is checked: the dynamic loader maps a library without
// looking at its length, and touching a segment that a cut-short copy
// does not hold ends the program with SIGBUS.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/resource_directory.h"

struct PlatformModule {
    void* handle;                               // dlopen handle; null for the program
    const ResourceDirectoryHeader* directory;   // null when the module has none (or a bad one)
    // The in-memory copy it was loaded from (-1 when loaded from its file).
    // It stays open while the library is loaded: the loader knows the
    // library by the copy's /proc path, and a number given back too early
    // could name the next pack's copy by the same path.
    int memoryFile;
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
LibraryFile CheckLibraryFile(int fd) {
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
    return ok ? LibraryFile::Whole : LibraryFile::Damaged;
}

// ---------------------------------------------------------------------------
// The in-memory copy
// ---------------------------------------------------------------------------

// Anything larger is not a pack; refusing it keeps junk from filling memory.
constexpr off_t kMaxLibraryBytes = off_t(1) << 30;

// The kernel copies from file to file; through a buffer of our own only
// where it will not.
bool CopyAll(int from, int to) {
    for (;;) {
        ssize_t n = sendfile(to, from, nullptr, size_t(1) << 30);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) return true;
        if (n < 0) break;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EAGAIN) return false;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        for (ssize_t done = 0; done < n;) {
            ssize_t written = write(to, buffer + done, size_t(n - done));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            done += written;
        }
    }
}

enum class Copy { Missing, Failed, Made, Unsupported };

// A sealed in-memory file holding what the file at path holds now; nothing
// can change or shorten it afterwards. Unsupported when the system offers
// no such files (or no /proc to load them by), and then the pack is loaded
// from its own file.
// Closes a descriptor on a failure path, keeping the failure's errno for
// the message.
void CloseKeepingErrno(int fd) {
    int reason = errno;
    close(fd);
    errno = reason;
}

Copy CopyIntoMemory(const char* path, int* memoryFile) {
    int file = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) return errno == ENOENT || errno == ENOTDIR ? Copy::Missing : Copy::Failed;
    struct stat info;
    // Opened without waiting (a FIFO in a pack's place must not block);
    // a plain file is then read the ordinary way, for sendfile gives up on
    // pages not yet in memory when the file is non-blocking.
    if (fstat(file, &info) != 0 || fcntl(file, F_SETFL, 0) != 0) {
        CloseKeepingErrno(file);
        return Copy::Failed;
    }
    if (!S_ISREG(info.st_mode) || info.st_size > kMaxLibraryBytes) {
        close(file);
        errno = !S_ISREG(info.st_mode) ? EINVAL : EFBIG;
        return Copy::Failed;
    }
    const char* slash = std::strrchr(path, '/');
    int copy = memfd_create(slash != nullptr ? slash + 1 : path, MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (copy < 0) {
        CloseKeepingErrno(file);
        return errno == ENOSYS || errno == EPERM ? Copy::Unsupported : Copy::Failed;
    }
    bool ok = CopyAll(file, copy) &&
              fcntl(copy, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) == 0;
    CloseKeepingErrno(file);
    if (!ok) {
        CloseKeepingErrno(copy);
        return Copy::Failed;
    }
    *memoryFile = copy;
    return Copy::Made;
}

std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// ---------------------------------------------------------------------------
// Directory validation
// ---------------------------------------------------------------------------

struct SegmentSearch {
    uintptr_t address;
    uintptr_t end;  // 0 when no loaded segment holds the address
    bool writable;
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
            search->writable = (segment.p_flags & PF_W) != 0;
            return 1;
        }
    }
    return 0;
}

// Bytes readable from `address` to the end of its loaded segment, 0 when the
// address is not inside any loaded object.
uint64_t MappedBytesFrom(const void* address) {
    SegmentSearch search = {reinterpret_cast<uintptr_t>(address), 0, false};
    dl_iterate_phdr(FindSegmentEnd, &search);
    return search.end == 0 ? 0 : search.end - search.address;
}

bool InReadOnlySegment(const void* address) {
    SegmentSearch search = {reinterpret_cast<uintptr_t>(address), 0, false};
    dl_iterate_phdr(FindSegmentEnd, &search);
    return search.end != 0 && !search.writable;
}

// One past the last byte of the directory's resources.
const uint8_t* DirectoryEnd(const ResourceDirectoryHeader* header) {
    const ResourceRecord* records = reinterpret_cast<const ResourceRecord*>(header + 1);
    uint64_t end = sizeof(ResourceDirectoryHeader) + uint64_t(header->count) * sizeof(ResourceRecord);
    for (uint32_t i = 0; i < header->count; ++i)
        if (records[i].offset + records[i].size > end) end = records[i].offset + records[i].size;
    return reinterpret_cast<const uint8_t*>(header) + end;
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

PlatformModule programModule = {nullptr, nullptr, -1};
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

// The program's resources lie in a read-only segment of its file, so their
// pages are never written: dropping them loses nothing, and a later touch
// reads them again from the file (from the page cache, as a rule). Only
// whole pages inside the resources go, none shared with other data.
void PlatformReleaseProgramResourcePages() {
    const ResourceDirectoryHeader* header = PlatformProgramModule()->directory;
    if (header == nullptr || !InReadOnlySegment(header)) return;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(header) + page - 1) & ~(page - 1);
    const uintptr_t last = reinterpret_cast<uintptr_t>(DirectoryEnd(header)) & ~(page - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

const char* PlatformLibrarySuffix() { return ".so"; }

namespace {

// The library at path (or its in-memory copy) checked and loaded; null, and
// the copy closed, when it is not a loadable pack.
void* CheckAndOpen(const char* path, int memoryFile) {
    int fd = memoryFile >= 0 ? memoryFile : open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    LibraryFile file = fd < 0 ? (errno == ENOENT || errno == ENOTDIR ? LibraryFile::Missing : LibraryFile::Damaged)
                              : CheckLibraryFile(fd);
    if (fd >= 0 && fd != memoryFile) close(fd);
    if (file != LibraryFile::Whole) {
        // A damaged pack counts as absent, like a missing one, but says so.
        if (file == LibraryFile::Damaged)
            std::fprintf(stderr, "%s: not a loadable library for this machine (damaged or cut short), skipped\n", path);
        return nullptr;
    }
    void* handle = dlopen(memoryFile >= 0 ? ProcPath(memoryFile).c_str() : path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) dlerror();  // not a library, or unresolved: absent, silently
    return handle;
}

}  // namespace

PlatformModule* PlatformLoadModule(const char* path) {
    if (path == nullptr || path[0] == '\0') return nullptr;
    int memoryFile = -1;
    switch (CopyIntoMemory(path, &memoryFile)) {
        case Copy::Missing: return nullptr;
        case Copy::Failed:
            std::fprintf(stderr, "%s: could not be read (%s), skipped\n", path, std::strerror(errno));
            return nullptr;
        case Copy::Made:
            if (access(ProcPath(memoryFile).c_str(), R_OK) != 0) {
                close(memoryFile);  // no /proc to load it by
                memoryFile = -1;
            }
            break;
        case Copy::Unsupported: break;
    }
    void* handle = CheckAndOpen(path, memoryFile);
    PlatformModule* module = handle != nullptr ? static_cast<PlatformModule*>(std::malloc(sizeof(PlatformModule))) : nullptr;
    if (module == nullptr) {
        if (handle != nullptr) dlclose(handle);
        if (memoryFile >= 0) close(memoryFile);
        return nullptr;
    }
    module->handle = handle;
    module->memoryFile = memoryFile;
    module->directory = CheckedDirectory(dlsym(handle, SCUFFLER_PACK_RESOURCES_SYMBOL));
    return module;
}

void PlatformFreeModule(PlatformModule* module) {
    if (module == nullptr || module == &programModule) return;
    if (module->handle != nullptr) dlclose(module->handle);
    if (module->memoryFile >= 0) close(module->memoryFile);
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
