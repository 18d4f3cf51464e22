// Modules, exports and resources on Win32.
//
// A pack is a DLL loaded by its full path only: a bare name would send
// Windows through its search order, where a DLL planted in the current
// folder could stand in for it. Before loading, the file's headers are
// checked against its length, so a cut-short or foreign file is refused
// instead of being mapped. Resources are Windows' own, found with
// FindResourceA; the bytes are the module's, nothing is copied.
#include <cstdio>
#include <vector>

#include "platform/platform_win32_local.h"

struct PlatformModule {
    HMODULE handle;
    bool isProgram;
};

namespace {

constexpr uint16_t kMachineI386 = 0x014C;
constexpr uint16_t kCharacteristicsDll = 0x2000;
constexpr uint32_t kMaxSections = 96;
// LoadLibraryEx flags of Windows 7 and later (with the loader update).
constexpr DWORD kSearchDllLoadDir = 0x00000100;
constexpr DWORD kSearchSystem32 = 0x00000800;

PlatformModule programModule = {nullptr, true};

uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Read16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

bool ReadHead(HANDLE file, std::vector<uint8_t>* head, size_t want) {
    head->resize(want);
    DWORD got = 0;
    if (!ReadFile(file, head->data(), DWORD(want), &got, nullptr)) return false;
    head->resize(got);
    return true;
}

enum class LibraryFile { Missing, Damaged, Whole };

// A 32-bit x86 DLL whose headers and every section lie inside the file.
bool HeadersFit(HANDLE file) {
    LARGE_INTEGER size;
    std::vector<uint8_t> head;
    bool ok = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && ReadHead(file, &head, 4096);
    if (!ok || head.size() < 64 || head[0] != 'M' || head[1] != 'Z') return false;
    uint64_t fileSize = uint64_t(size.QuadPart);
    uint32_t pe = Read32(head, 0x3C);
    if (uint64_t(pe) + 24 > head.size() || Read32(head, pe) != 0x00004550) return false;  // "PE\0\0"
    uint16_t machine = Read16(head, pe + 4);
    uint32_t sections = Read16(head, pe + 6);
    uint16_t optionalSize = Read16(head, pe + 20);
    uint16_t characteristics = Read16(head, pe + 22);
    if (machine != kMachineI386 || !(characteristics & kCharacteristicsDll) || sections > kMaxSections) return false;
    uint64_t table = uint64_t(pe) + 24 + optionalSize;
    if (table + uint64_t(sections) * 40 > head.size()) return false;
    for (uint32_t i = 0; i < sections; ++i) {
        size_t s = size_t(table + i * 40);
        uint64_t rawSize = Read32(head, s + 16), rawOffset = Read32(head, s + 20);
        if (rawSize != 0 && rawOffset + rawSize > fileSize) return false;
    }
    return true;
}

LibraryFile CheckLibraryFile(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LibraryFile::Missing;
    bool whole = HeadersFit(file);
    CloseHandle(file);
    return whole ? LibraryFile::Whole : LibraryFile::Damaged;
}

bool IsFullPath(const char* path) {
    bool drive = ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    bool share = (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
    return drive || share;
}

HMODULE LoadByFullPath(const char* path) {
    // No error boxes from the loader: a bad pack is the program's to report.
    UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE h = LoadLibraryExA(path, nullptr, kSearchDllLoadDir | kSearchSystem32);
    if (h == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) h = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    SetErrorMode(previous);
    return h;
}

}  // namespace

// Windows trims a program's working set of image pages by itself.
void PlatformReleaseProgramResourcePages() {}

PlatformModule* PlatformProgramModule() {
    if (programModule.handle == nullptr) {
        programModule.handle = GetModuleHandleA(nullptr);
        // The current folder leaves the search order of everything the
        // program loads later.
        SetDllDirectoryA("");
    }
    return &programModule;
}

const char* PlatformLibrarySuffix() { return ".dll"; }

PlatformModule* PlatformLoadModule(const char* path) {
    if (path == nullptr || !IsFullPath(path)) return nullptr;
    LibraryFile file = CheckLibraryFile(path);
    if (file != LibraryFile::Whole) {
        // A damaged pack counts as absent, like a missing one, but says so.
        if (file == LibraryFile::Damaged)
            std::fprintf(stderr, "%s: not a loadable library for this machine (damaged or cut short), skipped\n", path);
        return nullptr;
    }
    PlatformProgramModule();
    HMODULE h = LoadByFullPath(path);
    if (h == nullptr) return nullptr;
    return new PlatformModule{h, false};
}

void PlatformFreeModule(PlatformModule* module) {
    if (module == nullptr || module->isProgram) return;
    FreeLibrary(module->handle);
    delete module;
}

void* PlatformFindExport(PlatformModule* module, const char* name) {
    if (module == nullptr || name == nullptr || module->handle == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(module->handle, name));
}

const void* PlatformFindResource(PlatformModule* module, const char* typeName, int id, uint32_t* size) {
    if (size != nullptr) *size = 0;
    if (module == nullptr || typeName == nullptr || module->handle == nullptr) return nullptr;
    // Bitmaps are the standard bitmap type; every other type goes by name.
    bool bitmap = lstrcmpA(typeName, "BITMAP") == 0;
    LPCSTR type = bitmap ? MAKEINTRESOURCEA(2) : typeName;  // RT_BITMAP
    HRSRC found = FindResourceA(module->handle, MAKEINTRESOURCEA(id & 0xFFFF), type);
    if (found == nullptr) return nullptr;
    HGLOBAL loaded = LoadResource(module->handle, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) return nullptr;
    if (size != nullptr) *size = SizeofResource(module->handle, found);
    return bytes;
}
