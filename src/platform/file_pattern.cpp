#include "platform/file_pattern.h"

#include <cctype>

// '*' matches any run of bytes, '?' any one byte; letters match either case.
bool MatchesFilePattern(const char* name, const char* pattern) {
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern != '\0' &&
                   (*pattern == '?' || std::tolower((unsigned char)*pattern) == std::tolower((unsigned char)*name))) {
            ++pattern;
            ++name;
        } else if (starPattern != nullptr) {
            // Let the last '*' swallow one more byte and try again.
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}
