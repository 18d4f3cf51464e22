// Files and folders on Win32.
//
// Paths use '\' but every function also takes '/'. The data folder is
// "gamedata" beside the program; the high-score file falls back to
// %APPDATA%\Quernwick\Scuffler\ where that folder cannot be written (a
// program installed under Program Files).
// windows.h comes before the other system headers, which build on it.
#include "platform/platform_win32_local.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/file_pattern.h"

namespace {

// A folder that does not fit is handed out empty, never cut short: the
// shorter path would name some other folder.
void CopyOut(const std::string& text, char* out, size_t size) {
    if (out == nullptr || size == 0) return;
    if (text.size() >= size) {
        std::fprintf(stderr, "scuffler: %s: the path is longer than %u bytes; not used\n", text.c_str(), unsigned(size - 1));
        out[0] = '\0';
        return;
    }
    std::memcpy(out, text.data(), text.size() + 1);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsFolder(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string ShellFolder(int csidl) {
    char path[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, 0, path) != S_OK) return "";
    return Win32WithBackslash(path);
}

// Creates every folder on the way to (and including) the folder part of path.
bool MakeFolders(const std::string& folder) {
    for (size_t i = 0; i < folder.size(); ++i) {
        if (!IsSeparator(folder[i]) || i == 0 || folder[i - 1] == ':') continue;
        std::string part = folder.substr(0, i);
        if (part.size() == 1 && IsSeparator(part[0])) continue;
        if (!CreateDirectoryA(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    return true;
}

std::string UniqueSuffix() {
    static LONG counter = 0;
    char text[64];
    std::snprintf(text, sizeof text, ".%lu.%ld.tmp", GetCurrentProcessId(), InterlockedIncrement(&counter));
    return text;
}

}  // namespace

std::string Win32WithBackslash(std::string path) {
    if (path.empty() || !IsSeparator(path.back())) path.push_back('\\');
    return path;
}

std::string Win32ModuleFolder(HMODULE module) {
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(module, path, sizeof path);
    if (n == 0 || n >= sizeof path) return ".\\";
    std::string full(path, n);
    size_t slash = full.find_last_of("\\/");
    return slash == std::string::npos ? ".\\" : full.substr(0, slash + 1);
}

int PlatformFindFiles(const char* folder, const char* pattern, char (*names)[kMaxPath], int maxNames) {
    if (folder == nullptr || pattern == nullptr) return 0;
    std::string base = Win32WithBackslash(folder[0] != '\0' ? folder : ".");
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((base + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    std::vector<std::string> found;
    do {
        // Matched here rather than by Windows, whose search also matches
        // the short 8.3 names ("*.pk0" would find "x.pk0old").
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (!MatchesFilePattern(data.cFileName, pattern)) continue;
        if (std::strlen(data.cFileName) >= size_t(kMaxPath)) continue;
        found.push_back(data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    std::sort(found.begin(), found.end());
    for (int i = 0; i < int(found.size()) && i < maxNames; ++i) CopyOut(found[i], names[i], kMaxPath);
    return int(found.size());
}

void PlatformCurrentDirectory(char* out, size_t size) {
    char buffer[MAX_PATH] = {};
    DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
    CopyOut(n > 0 && n < sizeof buffer ? Win32WithBackslash(buffer) : ".\\", out, size);
}

void PlatformExecutableFolder(char* out, size_t size) { CopyOut(Win32ModuleFolder(nullptr), out, size); }

void PlatformDefaultMusicFolder(char* out, size_t size) {
    std::string music = ShellFolder(CSIDL_MYMUSIC);
    if (music.empty()) {
        PlatformCurrentDirectory(out, size);
        return;
    }
    CopyOut(music, out, size);
}

void PlatformDefaultDataFolder(char* out, size_t size) { CopyOut(Win32ModuleFolder(nullptr) + "gamedata\\", out, size); }

void PlatformDefaultInstallFolder(char* out, size_t size) { CopyOut(Win32ModuleFolder(nullptr), out, size); }

void PlatformUserDataFolder(char* out, size_t size) {
    std::string appData = ShellFolder(CSIDL_APPDATA);
    if (appData.empty()) appData = Win32ModuleFolder(nullptr);
    CopyOut(appData + "Quernwick\\Scuffler\\", out, size);
}

bool PlatformIsFolderWritable(const char* folder) {
    if (folder == nullptr || folder[0] == '\0' || !IsFolder(folder)) return false;
    std::string probe = Win32WithBackslash(folder) + "scuffler-write-test" + UniqueSuffix();
    HANDLE h = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

// Below Program Files and the Windows folder everything belongs to what was
// installed there; Windows may even let a write succeed into a per-user
// copy the installed program never sees.
bool PlatformIsUsersOwnFolder(const char* folder) {
    if (folder == nullptr || folder[0] == '\0') return false;
    std::string path = Win32WithBackslash(folder);
    for (int csidl : {CSIDL_PROGRAM_FILES, CSIDL_WINDOWS}) {
        std::string system = ShellFolder(csidl);
        if (!system.empty() && path.size() >= system.size() && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path.c_str(), int(system.size()),
                                              system.c_str(), int(system.size())) == CSTR_EQUAL)
            return false;
    }
    return PlatformIsFolderWritable(folder);
}

char PlatformPathSeparator() { return '\\'; }

bool PlatformReadFile(const char* path, uint8_t* buffer, size_t capacity, size_t* length) {
    *length = 0;
    if (path == nullptr) return false;
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    if (GetFileType(h) != FILE_TYPE_DISK) {  // a pipe or a device never blocks the program
        CloseHandle(h);
        return false;
    }
    bool ok = true;
    while (*length < capacity) {
        DWORD want = DWORD(std::min<size_t>(capacity - *length, 1u << 20)), got = 0;
        if (!ReadFile(h, buffer + *length, want, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) break;
        *length += got;
    }
    CloseHandle(h);
    return ok;
}

namespace {

std::string FolderPart(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".\\") : path.substr(0, slash + 1);
}

// The temporary file beside target is written, flushed and moved over it.
bool ReplaceWith(const std::string& target, const uint8_t* bytes, size_t size) {
    std::string temp = target + UniqueSuffix();
    HANDLE h = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < size;) {
        DWORD n = 0;
        ok = WriteFile(h, bytes + done, DWORD(std::min<size_t>(size - done, 1u << 20)), &n, nullptr) && n > 0;
        done += n;
    }
    ok = FlushFileBuffers(h) && ok;
    ok = CloseHandle(h) && ok;
    if (ok && MoveFileExA(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    DeleteFileA(temp.c_str());
    return false;
}

// With the lock held no save of ours is under way, so every temporary
// file of the target still there was left by one that was cut off.
void RemoveStaleTemporaryFiles(const std::string& target) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((target + ".*.tmp").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    std::string folder = FolderPart(target);
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((folder + data.cFileName).c_str());
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

}  // namespace

bool PlatformWriteFileAtomically(const char* path, const uint8_t* bytes, size_t size) {
    if (path == nullptr || path[0] == '\0') return false;
    std::string target = path;
    return MakeFolders(FolderPart(target)) && ReplaceWith(target, bytes, size);
}

bool PlatformMergeFileLocked(const char* path, size_t capacity, FileMerge merge, void* context) {
    if (path == nullptr || path[0] == '\0' || merge == nullptr) return false;
    std::string target = path;
    if (!MakeFolders(FolderPart(target))) return false;
    // Programs saving the same file take turns on a lock file beside it.
    HANDLE lock = CreateFileA((target + ".lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (lock == INVALID_HANDLE_VALUE) return false;
    OVERLAPPED whole{};
    if (!LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole)) {
        CloseHandle(lock);
        return false;
    }
    RemoveStaleTemporaryFiles(target);
    std::vector<uint8_t> current(capacity), merged(capacity);
    size_t length = 0;
    if (!PlatformReadFile(path, current.data(), capacity, &length)) length = 0;
    size_t mergedLength = merge(current.data(), length, merged.data(), capacity, context);
    bool ok = mergedLength <= capacity && ReplaceWith(target, merged.data(), mergedLength);
    UnlockFileEx(lock, 0, 1, 0, &whole);
    CloseHandle(lock);
    return ok;
}
