// The per-user settings store on Win32: the registry key
// HKEY_CURRENT_USER\Software\Quernwick\<product>, one value per setting,
// numbers as REG_DWORD and texts as REG_SZ. Each value is written whole by
// the registry itself, so no half-written state can be left behind.
#include <cstdio>
#include <cstring>

#include "platform/platform_win32_local.h"

namespace {

// The one open session shared by the functions below: a null key means closed, and reads and
// writes then return false.
struct RegistryStore {
    HKEY key = nullptr;
    bool writing = false;
    bool failed = false;  // a write that did not take
};

RegistryStore store;

std::string KeyPath(const char* product) { return std::string("Software\\Quernwick\\") + (product ? product : ""); }

// The store changes only once the registry call has succeeded, so a failed open leaves it closed.
bool Open(const char* product, bool writing) {
    // This runs before the product is checked, so even a refused name ends the session that was
    // open.
    if (store.key != nullptr) PlatformSettingsClose();
    // The product must be a single key name; a backslash in it would reach into a nested key.
    if (product == nullptr || product[0] == '\0' || std::strpbrk(product, "\\/") != nullptr) return false;
    HKEY key = nullptr;
    // Opening for writing creates a missing key, while opening for reading fails on one and
    // creates nothing.
    LONG result = writing ? RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath(product).c_str(), 0, nullptr, 0,
                                            KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
                          : RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath(product).c_str(), 0, KEY_READ, &key);
    if (result != ERROR_SUCCESS) return false;
    store.key = key;
    store.writing = writing;
    store.failed = false;
    return true;
}

}  // namespace

bool PlatformSettingsOpenRead(const char* product) { return Open(product, false); }

bool PlatformSettingsOpenWrite(const char* product) { return Open(product, true); }

bool PlatformSettingsReadDword(const char* name, uint32_t* value) {
    if (store.key == nullptr || name == nullptr) return false;
    DWORD type = 0, data = 0, size = sizeof data;
    if (RegQueryValueExA(store.key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS)
        return false;
    // The query also succeeds for other types that fit in four bytes, such as a short text, so the
    // type and size are checked before the value is handed out.
    if (type != REG_DWORD || size != sizeof data) return false;
    if (value != nullptr) *value = data;
    return true;
}

// The length is the stored byte count, terminator included: "abc" written below reads back as 4.
// It stays 0 on failure, which includes a buffer too small for the value.
bool PlatformSettingsReadString(const char* name, char* buffer, size_t bufferSize, size_t* length) {
    if (length != nullptr) *length = 0;
    if (store.key == nullptr || name == nullptr || buffer == nullptr) return false;
    DWORD type = 0, size = DWORD(bufferSize);
    LONG result = RegQueryValueExA(store.key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    if (length != nullptr) *length = size;
    return true;
}

bool PlatformSettingsWriteDword(const char* name, uint32_t value) {
    if (store.key == nullptr || !store.writing || name == nullptr) return false;
    DWORD data = value;
    bool ok = RegSetValueExA(store.key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data) == ERROR_SUCCESS;
    // Sticky until the store closes, so one failed write makes the close return false even if
    // later writes succeed.
    store.failed |= !ok;
    return ok;
}

bool PlatformSettingsWriteString(const char* name, const char* text) {
    if (store.key == nullptr || !store.writing || name == nullptr || text == nullptr) return false;
    bool ok = RegSetValueExA(store.key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(std::strlen(text) + 1)) ==
              ERROR_SUCCESS;
    store.failed |= !ok;
    return ok;
}

bool PlatformSettingsClose() {
    if (store.key == nullptr) return true;
    bool ok = !store.failed;
    // The flush stands left of && so that it runs even after a failed write.
    if (store.writing) ok = RegFlushKey(store.key) == ERROR_SUCCESS && ok;
    RegCloseKey(store.key);
    // Clearing the key makes a second close a harmless success.
    store = RegistryStore{};
    return ok;
}

void PlatformSettingsPath(const char* product, char* out, size_t size) {
    if (out == nullptr || size == 0) return;
    // A path longer than the buffer is cut short but still terminated.
    std::snprintf(out, size, "HKEY_CURRENT_USER\\%s", KeyPath(product).c_str());
}
