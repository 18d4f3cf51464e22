// Paths made from a folder and a file name. A path that does not fit its
// buffer is refused, never cut short: a shortened path names some other
// file, which would then be read or, worse, replaced.
#pragma once

#include <cstddef>

// out := folder + name. False, with out empty and a line on standard
// error, when the folder is empty or the whole path does not fit in size
// bytes with its NUL.
bool JoinPath(char* out, size_t size, const char* folder, const char* name);

// Copies text into out when it fits with its NUL; otherwise out is left
// empty and false comes back.
bool CopyWhole(char* out, size_t size, const char* text);
