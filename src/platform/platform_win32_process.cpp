// Processes, the shell and the single running instance on Win32.
// windows.h comes before the other system headers, which build on it.
#include "platform/platform_win32_local.h"

#include <shellapi.h>

#include <cstring>


namespace {

// One argument quoted the way the C runtime splits a command line back:
// backslashes are literal unless they precede a quote.
void AppendQuoted(std::string* line, const char* argument) {
    if (!line->empty()) line->push_back(' ');
    if (argument[0] != '\0' && std::strpbrk(argument, " \t\n\v\"") == nullptr) {
        *line += argument;
        return;
    }
    line->push_back('"');
    size_t backslashes = 0;
    for (const char* p = argument;; ++p) {
        if (*p == '\\') {
            ++backslashes;
            continue;
        }
        if (*p == '\0') {
            line->append(backslashes * 2, '\\');
            break;
        }
        line->append(*p == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        line->push_back(*p);
        backslashes = 0;
    }
    line->push_back('"');
}

HANDLE instanceMutex = nullptr;  // held until the process ends

}  // namespace

std::string Win32CommandLine(const char* const* argv) {
    std::string line;
    for (const char* const* a = argv; a != nullptr && *a != nullptr; ++a) AppendQuoted(&line, *a);
    return line;
}

bool PlatformStartProcess(const char* program, const char* const* argv) {
    if (program == nullptr) return false;
    std::string line = Win32CommandLine(argv);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // The program is named in full, so no search order is involved.
    if (!CreateProcessA(program, line.empty() ? nullptr : &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return false;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

const char* PlatformGameProgramName() { return "Scuffler.scr"; }

bool PlatformOpenDocument(const char* path) {
    if (path == nullptr || path[0] == '\0') return false;
    HINSTANCE result = ShellExecuteA(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
    return uintptr_t(result) > 32;
}

bool PlatformClaimSingleInstance(const char* name) {
    if (instanceMutex != nullptr || name == nullptr) return true;
    // Named in the session's own namespace: one per user session.
    std::string mutexName = std::string("Local\\Quernwick.Scuffler.") + name;
    for (char& c : mutexName)
        if (c == '/' || (c == '\\' && &c != &mutexName[5])) c = '.';
    HANDLE mutex = CreateMutexA(nullptr, FALSE, mutexName.c_str());
    if (mutex == nullptr) return true;  // no lock to be had: the window search alone decides
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    instanceMutex = mutex;
    return true;
}
