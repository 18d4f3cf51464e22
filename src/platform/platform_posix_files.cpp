// Files and folders on Linux: the folder search used for pack discovery and
// music, and the standard folders of an installation.
//
// Installed layout: <prefix>/games/scuffler, the data folder (packs and the
// sound back end) in <prefix>/lib/scuffler/ and the help page in
// <prefix>/share/doc/scuffler/readme.htm, all found from the executable's
// own location, so the tree may be moved. The build tree and portable
// copies keep gamedata/ beside the executable instead.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <algorithm>

#include "platform/file_pattern.h"
#include "platform/platform.h"
#include "platform/platform_posix_local.h"

namespace {

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

// A folder that does not fit is handed out empty, never cut short: the
// shorter path would name some other folder.
void CopyOut(const std::string& text, char* out, size_t size) {
    if (out == nullptr || size == 0) return;
    if (text.size() >= size) {
        std::fprintf(stderr, "scuffler: %s: the path is longer than %zu bytes; not used\n", text.c_str(), size - 1);
        out[0] = '\0';
        return;
    }
    std::memcpy(out, text.data(), text.size() + 1);
}

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ExecutableFolder() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0 || size_t(n) >= sizeof buffer) return "./";  // readlink cuts what does not fit
    std::string path(buffer, size_t(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// The folder above the executable's, e.g. /usr/ for /usr/games/scuffler.
std::string InstallPrefix() {
    std::string bin = ExecutableFolder();
    bin.pop_back();
    size_t slash = bin.rfind('/');
    return slash == std::string::npos ? "/usr/" : bin.substr(0, slash + 1);
}

}  // namespace

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return WithSlash(home);
    const passwd* user = getpwuid(getuid());
    if (user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] != '\0') return WithSlash(user->pw_dir);
    return "";
}

// ---------------------------------------------------------------------------
// Folder search
// ---------------------------------------------------------------------------

int PlatformFindFiles(const char* folder, const char* pattern, char (*names)[kMaxPath], int maxNames) {
    if (folder == nullptr || pattern == nullptr) return 0;
    std::string base = WithSlash(folder[0] != '\0' ? folder : ".");
    DIR* dir = opendir(base.c_str());
    if (dir == nullptr) return 0;
    std::vector<std::string> found;
    while (const dirent* entry = readdir(dir)) {
        if (!MatchesFilePattern(entry->d_name, pattern)) continue;
        if (std::strlen(entry->d_name) >= size_t(kMaxPath)) continue;  // cannot be handed out whole
        if (!IsFile(base + entry->d_name)) continue;
        found.push_back(entry->d_name);
    }
    closedir(dir);
    // readdir order depends on the file system; sorting makes pack order the
    // same on every machine.
    std::sort(found.begin(), found.end());
    for (int i = 0; i < int(found.size()) && i < maxNames; ++i) CopyOut(found[i], names[i], kMaxPath);
    return int(found.size());
}

// ---------------------------------------------------------------------------
// Standard folders
// ---------------------------------------------------------------------------

void PlatformCurrentDirectory(char* out, size_t size) {
    char buffer[4096];
    CopyOut(getcwd(buffer, sizeof buffer) != nullptr ? WithSlash(buffer) : "./", out, size);
}

void PlatformExecutableFolder(char* out, size_t size) { CopyOut(ExecutableFolder(), out, size); }

namespace {

// The music folder as the desktop names it: XDG_MUSIC_DIR in
// user-dirs.dirs of the user's configuration folder, read the way
// xdg-user-dir reads it ("$HOME/..." or an absolute path). Empty when it
// is not set, or set to the home folder itself (the entry turned off).
std::string DesktopMusicFolder(const std::string& home) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string config = configHome != nullptr && configHome[0] == '/' ? WithSlash(configHome) : home + ".config/";
    FILE* file = std::fopen((config + "user-dirs.dirs").c_str(), "r");
    if (file == nullptr) return "";
    std::string folder;
    char line[4096];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        const char* value = line + std::strspn(line, " \t");
        if (std::strncmp(value, "XDG_MUSIC_DIR=\"", 15) != 0) continue;
        value += 15;
        const char* end = std::strchr(value, '"');
        if (end == nullptr) continue;
        std::string text(value, size_t(end - value));
        if (text.compare(0, 5, "$HOME") == 0 && (text.size() == 5 || text[5] == '/'))
            folder = home + text.substr(text.size() > 5 ? 6 : 5);
        else if (!text.empty() && text[0] == '/')
            folder = text;
    }
    std::fclose(file);
    if (folder.empty()) return "";
    folder = WithSlash(folder);
    return folder == home ? "" : folder;
}

}  // namespace

void PlatformDefaultMusicFolder(char* out, size_t size) {
    std::string home = HomeFolder();
    if (home.empty()) {
        PlatformCurrentDirectory(out, size);
        return;
    }
    std::string desktop = DesktopMusicFolder(home);
    CopyOut(desktop.empty() ? home + "Music/" : desktop, out, size);
}

void PlatformDefaultDataFolder(char* out, size_t size) {
    std::string beside = ExecutableFolder() + "gamedata/";
    CopyOut(IsFolder(beside) ? beside : InstallPrefix() + "lib/scuffler/", out, size);
}

void PlatformDefaultInstallFolder(char* out, size_t size) {
    // The documentation folder of the install; a build tree or relocatable
    // install may keep readme.htm beside the executable.
    std::string installed = InstallPrefix() + "share/doc/scuffler/";
    std::string beside = ExecutableFolder();
    bool useBeside = !IsFile(installed + "readme.htm") && IsFile(beside + "readme.htm");
    CopyOut(useBeside ? beside : installed, out, size);
}

namespace {

std::string UserDataHome() {
    std::string home = HomeFolder();
    return (home.empty() ? std::string("/tmp/") : home) + ".local/share/";
}

}  // namespace

void PlatformUserDataFolder(char* out, size_t size) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore relative values.
    std::string base = dataHome != nullptr && dataHome[0] == '/' ? WithSlash(dataHome)
                                                                : UserDataHome();
    CopyOut(base + "scuffler/", out, size);
}

bool PlatformIsFolderWritable(const char* folder) {
    if (folder == nullptr || folder[0] == '\0') return false;
    // Permission bits do not tell the whole story (read-only mounts, root),
    // so try to make a file and remove it again.
    std::string probe = WithSlash(folder) + ".scuffler-write-test-XXXXXX";
    std::vector<char> name(probe.begin(), probe.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return false;
    close(fd);
    unlink(name.data());
    return true;
}

bool PlatformIsUsersOwnFolder(const char* folder) {
    if (folder == nullptr || folder[0] == '\0') return false;
    // Below /usr everything belongs to the packages that put it there, even
    // when root, who may write anywhere, runs the program.
    if (std::strncmp(folder, "/usr/", 5) == 0) return false;
    struct stat st;
    return stat(folder, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && PlatformIsFolderWritable(folder);
}

char PlatformPathSeparator() { return '/'; }

bool PlatformReadFile(const char* path, uint8_t* buffer, size_t capacity, size_t* length) {
    *length = 0;
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    while (*length < capacity) {
        ssize_t n = read(fd, buffer + *length, capacity - *length);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return false;
        }
        if (n == 0) break;
        *length += size_t(n);
    }
    close(fd);
    return true;
}

namespace {

std::string FolderPart(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

bool MakeFolders(const std::string& folder) {
    for (size_t next = folder.find('/', 1); next != std::string::npos; next = folder.find('/', next + 1)) {
        std::string part = folder.substr(0, next);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// The temporary file beside target is written, synced and renamed over it.
bool ReplaceWith(const std::string& target, const std::string& folder, const uint8_t* bytes, size_t size) {
    std::string temp = target + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    fchmod(fd, 0644);
    bool ok = true;
    for (size_t done = 0; ok && done < size;) {
        ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && rename(name.data(), target.c_str()) == 0) {
        int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd >= 0) {
            fsync(folderFd);  // makes the rename durable; nothing more to do if it fails
            close(folderFd);
        }
        return true;
    }
    unlink(name.data());
    return false;
}

// The temporary files ReplaceWith makes for target: its name, a dot and
// six letters or digits.
bool IsTemporaryFileOf(const char* entry, const std::string& targetName) {
    size_t length = std::strlen(entry);
    if (length != targetName.size() + 7 || targetName.compare(0, std::string::npos, entry, targetName.size()) != 0 ||
        entry[targetName.size()] != '.')
        return false;
    for (size_t i = targetName.size() + 1; i < length; ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
    return true;
}

// With the folder locked no save of ours is under way, so every temporary
// file of the target that is still there was left by one that was cut off.
void RemoveStaleTemporaryFiles(const std::string& folder, const std::string& target) {
    std::string targetName = target.substr(folder.size());
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
        if (!IsTemporaryFileOf(entry->d_name, targetName)) continue;
        struct stat st;
        std::string path = folder + entry->d_name;
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == getuid()) unlink(path.c_str());
    }
    closedir(dir);
}

}  // namespace

bool PlatformWriteFileAtomically(const char* path, const uint8_t* bytes, size_t size) {
    std::string target = path;
    std::string folder = FolderPart(target);
    return MakeFolders(folder) && ReplaceWith(target, folder, bytes, size);
}

bool PlatformMergeFileLocked(const char* path, size_t capacity, FileMerge merge, void* context) {
    if (path == nullptr || path[0] == '\0' || merge == nullptr) return false;
    std::string target = path;
    std::string folder = FolderPart(target);
    if (!MakeFolders(folder)) return false;
    FolderSave save;
    if (!BeginFolderSave(folder, &save)) return false;
    RemoveStaleTemporaryFiles(folder, target);
    std::vector<uint8_t> current(capacity), merged(capacity);
    size_t length = 0;
    if (!PlatformReadFile(path, current.data(), capacity, &length)) length = 0;
    size_t mergedLength = merge(current.data(), length, merged.data(), capacity, context);
    bool ok = mergedLength <= capacity && ReplaceWith(target, folder, merged.data(), mergedLength);
    EndFolderSave(&save);
    return ok;
}

bool BeginFolderSave(const std::string& folder, FolderSave* save) {
    save->folder = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (save->folder < 0) return false;
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &ending, &save->previousSignals);
    while (flock(save->folder, LOCK_EX) != 0 && errno == EINTR) {
    }
    return true;
}

void EndFolderSave(FolderSave* save) {
    flock(save->folder, LOCK_UN);
    close(save->folder);
    save->folder = -1;
    pthread_sigmask(SIG_SETMASK, &save->previousSignals, nullptr);
}
