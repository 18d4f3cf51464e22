// Paths made from a folder and a file name, refused when they do not fit.
#include "core/file_path.h"

#include <cstdio>
#include <cstring>

bool CopyWhole(char* out, size_t size, const char* text) {
    if (out == nullptr || size == 0) return false;
    size_t length = std::strlen(text);
    // The NUL needs a byte too: with size 8, 7 characters fit and 8 are refused.
    if (length >= size) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, text, length + 1);
    return true;
}

bool JoinPath(char* out, size_t size, const char* folder, const char* name) {
    if (out == nullptr || size == 0) return false;
    // Emptied before the checks, so each later refusal leaves an empty path; folder and name must
    // therefore not lie in out.
    out[0] = '\0';
    if (folder == nullptr || folder[0] == '\0' || name == nullptr) return false;
    size_t folderLength = std::strlen(folder), nameLength = std::strlen(name);
    // Nothing goes between the two parts, so folder must bring its own separator.
    if (folderLength + nameLength >= size) {
        std::fprintf(stderr, "scuffler: %s%s: the path is longer than %zu bytes; not used\n", folder, name, size - 1);
        return false;
    }
    std::memcpy(out, folder, folderLength);
    std::memcpy(out + folderLength, name, nameLength + 1);
    return true;
}
