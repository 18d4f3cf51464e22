// The per-user settings store: $XDG_CONFIG_HOME/Quernwick/<product>.reg.
//
// One key is open at a time. Opening loads the whole file into a table;
// values written change the table, and closing a key opened for writing
// saves it atomically: a temporary file beside the target is written and
// synced, then renamed over it, so a crash or a full disk leaves either the
// old file or the new one, never half of one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/settings_file.h"

namespace {

// Anything larger is not a settings file; refusing it keeps junk from
// filling memory.
constexpr size_t kMaxSettingsFileBytes = 1 << 20;

struct SettingsStore {
    bool open = false;
    bool writing = false;
    std::string path;
    SettingsTable table;
};

SettingsStore store;

std::string SettingsPath(const char* product) {
    std::string base;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (configHome != nullptr && configHome[0] == '/') base = configHome;  // relative values are ignored
    else base = std::string(home != nullptr && home[0] != '\0' ? home : "/tmp") + "/.config";
    if (base.back() != '/') base.push_back('/');
    return base + "Quernwick/" + (product != nullptr && product[0] != '\0' ? product : "Scuffler3D") + ".reg";
}

enum ReadResult { ReadOk, ReadMissing, ReadFailed };

ReadResult ReadWholeFile(const std::string& path, std::string* text) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadMissing : ReadFailed;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) > kMaxSettingsFileBytes) {
        close(fd);
        return ReadFailed;
    }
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

void SyncFolderOf(const std::string& path) {
    std::string folder = path.substr(0, path.rfind('/') + 1);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);  // makes the rename itself durable; nothing to do if it fails
    close(fd);
}

bool SaveAtomically(const std::string& path, const std::string& text) {
    if (!MakeParentFolders(path)) return false;
    std::string temp = path + ".tmp";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), path.c_str()) == 0) {
        SyncFolderOf(path);
        return true;
    }
    unlink(temp.c_str());
    return false;
}

bool OpenStore(const char* product, bool writing) {
    if (store.open) PlatformSettingsClose();
    store.path = SettingsPath(product);
    std::string text;
    ReadResult result = ReadWholeFile(store.path, &text);
    // A missing file is an empty key when writing. A file that exists but
    // cannot be read is never replaced: its values would be lost.
    if (result == ReadFailed || (result == ReadMissing && !writing)) return false;
    ParseSettingsText(text.data(), text.size(), &store.table);
    store.open = true;
    store.writing = writing;
    return true;
}

}  // namespace

void PlatformSettingsPath(const char* product, char* out, size_t size) {
    if (out == nullptr || size == 0) return;
    std::string path = SettingsPath(product);
    size_t n = path.size() < size - 1 ? path.size() : size - 1;
    std::memcpy(out, path.data(), n);
    out[n] = '\0';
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
    return StoreSetting(&store.table, v);
}

bool PlatformSettingsWriteString(const char* name, const char* text) {
    if (!store.open || !store.writing || name == nullptr || text == nullptr) return false;
    SettingValue v;
    v.name = name;
    v.type = SettingString;
    v.bytes.assign(text, std::strlen(text) + 1);  // with its NUL, like the registry's strings
    return StoreSetting(&store.table, v);
}

bool PlatformSettingsClose() {
    if (!store.open) return true;
    bool ok = !store.writing || SaveAtomically(store.path, FormatSettingsText(store.table));
    store.open = false;
    store.writing = false;
    store.table.values.clear();
    return ok;
}
