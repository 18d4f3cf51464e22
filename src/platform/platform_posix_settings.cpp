// The per-user settings store: $XDG_CONFIG_HOME/Quernwick/<product>.reg
// ($HOME/.config, or the password database's home folder, when unset).
//
// One key is open at a time. Opening loads the whole file into a table, and
// values written change the table and are remembered. Closing a key opened
// for writing saves under an advisory lock on the file's folder: the file is
// read again, only the values this key wrote are changed in what it holds
// now (so two programs saving at once both keep their values), and a
// temporary file beside the target is written, synced and renamed over it,
// so a crash or a full disk leaves either the old file or the new one. A
// symlinked file is written through to its target and keeps its mode; a
// read-only file, one that is not a regular file, and one the reader would
// refuse are never replaced.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_posix_local.h"
#include "platform/settings_file.h"

namespace {

// Anything larger is not a settings file; refusing it keeps junk from
// filling memory. The writer keeps to the same limit.
constexpr size_t kMaxSettingsFileBytes = 1 << 20;

struct SettingsStore {
    bool open = false;
    bool writing = false;
    std::string path;
    SettingsTable table;
    std::vector<SettingValue> written;  // what this key changed, in order
};

SettingsStore store;

// Empty when there is no folder of the user's own to keep settings in.
std::string SettingsPath(const char* product) {
    std::string base;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/') {
        base = configHome;  // relative values are ignored
    } else {
        std::string home = HomeFolder();
        if (home.empty()) return "";
        base = home + ".config";
    }
    if (base.back() != '/') base.push_back('/');
    return base + "Quernwick/" + (product != nullptr && product[0] != '\0' ? product : "Scuffler3D") + ".reg";
}

enum ReadResult { ReadOk, ReadMissing, ReadFailed };

// A FIFO or a device in the file's place must not block the open, so the
// file is opened without waiting and refused unless it is a regular file.
ReadResult ReadWholeFile(const std::string& path, std::string* text, mode_t* mode) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT ? ReadMissing : ReadFailed;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) > kMaxSettingsFileBytes) {
        close(fd);
        return ReadFailed;
    }
    if (mode != nullptr) *mode = st.st_mode;
    text->clear();
    char buffer[8192];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || text->size() + size_t(n) > kMaxSettingsFileBytes) {
            close(fd);
            return ReadFailed;
        }
        if (n == 0) break;
        text->append(buffer, size_t(n));
    }
    close(fd);
    return ReadOk;
}

// Creates every missing folder of the path's folder part.
bool MakeParentFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// The file a save replaces: the settings file, or what its symlink names.
bool ResolveTarget(const std::string& path, std::string* target) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        *target = path;
        return true;
    }
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) return false;  // a dangling link is left alone
    *target = resolved;
    return true;
}

// Writes text to a fresh, uniquely named file beside target and renames it
// over target.
bool ReplaceFile(const std::string& target, const std::string& text, mode_t mode) {
    std::string name = target + ".XXXXXX";
    std::vector<char> temp(name.begin(), name.end());
    temp.push_back('\0');
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fchmod(fd, mode & 07777) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.data(), target.c_str()) == 0) return true;
    unlink(temp.data());
    return false;
}

// The save proper, with the folder locked.
bool SaveLocked(const std::string& target, const std::vector<SettingValue>& written) {
    std::string text;
    mode_t mode = S_IFREG | 0600;
    ReadResult result = ReadWholeFile(target, &text, &mode);
    // Unreadable, not a file, too large or made read-only: never replaced.
    const char* refusal = result == ReadFailed                         ? "it is not a settings file this program can read"
                          : result == ReadOk && (mode & S_IWUSR) == 0 ? "it is read-only"
                                                                       : nullptr;
    if (refusal != nullptr) {
        std::fprintf(stderr, "%s: settings not saved: %s\n", target.c_str(), refusal);
        return false;
    }
    SettingsTable table;
    ParseSettingsText(text.data(), text.size(), &table);
    for (const SettingValue& value : written) StoreSetting(&table, value);
    std::string saved = FormatSettingsText(table);
    if (saved.size() > kMaxSettingsFileBytes) {
        std::fprintf(stderr, "%s: settings not saved: the file would grow past %zu bytes\n", target.c_str(),
                     kMaxSettingsFileBytes);
        return false;
    }
    return ReplaceFile(target, saved, mode);
}

bool Save(const std::string& path, const std::vector<SettingValue>& written) {
    std::string target;
    if (path.empty() || !ResolveTarget(path, &target) || !MakeParentFolders(target)) return false;
    FolderSave save;
    if (!BeginFolderSave(FolderOf(target), &save)) return false;
    bool ok = SaveLocked(target, written);
    if (ok) fsync(save.folder);  // makes the rename itself durable
    EndFolderSave(&save);
    return ok;
}

bool OpenStore(const char* product, bool writing) {
    if (store.open) PlatformSettingsClose();
    store.path = SettingsPath(product);
    if (store.path.empty()) return false;
    std::string text;
    ReadResult result = ReadWholeFile(store.path, &text, nullptr);
    // A missing file is an empty key when writing. A file that exists but
    // cannot be read is never replaced: its values would be lost.
    if (result == ReadFailed || (result == ReadMissing && !writing)) return false;
    ParseSettingsText(text.data(), text.size(), &store.table);
    store.written.clear();
    store.open = true;
    store.writing = writing;
    return true;
}

bool Remember(const SettingValue& value) {
    if (!StoreSetting(&store.table, value)) return false;
    store.written.push_back(value);
    return true;
}

}  // namespace

void PlatformSettingsPath(const char* product, char* out, size_t size) {
    if (out == nullptr || size == 0) return;
    std::string path = SettingsPath(product);
    // Cut short it would name another file: one that does not fit is empty.
    if (path.size() >= size) path.clear();
    std::memcpy(out, path.c_str(), path.size() + 1);
}

bool PlatformSettingsOpenRead(const char* product) { return OpenStore(product, false); }

bool PlatformSettingsOpenWrite(const char* product) { return OpenStore(product, true); }

bool PlatformSettingsReadDword(const char* name, uint32_t* value) {
    if (!store.open || name == nullptr) return false;
    const SettingValue* v = FindSetting(store.table, name);
    if (v == nullptr || v->type != SettingDword) return false;
    *value = v->number;
    return true;
}

bool PlatformSettingsReadString(const char* name, char* buffer, size_t bufferSize, size_t* length) {
    if (!store.open || name == nullptr) return false;
    const SettingValue* v = FindSetting(store.table, name);
    if (v == nullptr || v->type != SettingString || v->bytes.size() > bufferSize) return false;
    if (!v->bytes.empty()) std::memcpy(buffer, v->bytes.data(), v->bytes.size());
    if (length != nullptr) *length = v->bytes.size();
    return true;
}

bool PlatformSettingsWriteDword(const char* name, uint32_t value) {
    if (!store.open || !store.writing || name == nullptr) return false;
    SettingValue v;
    v.name = name;
    v.type = SettingDword;
    v.number = value;
    return Remember(v);
}

bool PlatformSettingsWriteString(const char* name, const char* text) {
    if (!store.open || !store.writing || name == nullptr || text == nullptr) return false;
    SettingValue v;
    v.name = name;
    v.type = SettingString;
    v.bytes.assign(text, std::strlen(text) + 1);  // with its NUL, like the registry's strings
    return Remember(v);
}

bool PlatformSettingsClose() {
    if (!store.open) return true;
    bool ok = !store.writing || Save(store.path, store.written);
    store.open = false;
    store.writing = false;
    store.table.values.clear();
    store.written.clear();
    return ok;
}
