// Starting programs and opening documents: posix_spawn with an argument
// vector, never a shell, and no waiting.
#include <spawn.h>
#include <sys/wait.h>

#include "platform/platform.h"

extern char** environ;

namespace {

// Children started here that may not have been collected yet. They are
// reaped without blocking whenever another one starts; children of other
// parts of the program are never touched.
constexpr int kMaxChildren = 16;
pid_t children[kMaxChildren];

void ReapFinishedChildren() {
    for (pid_t& child : children) {
        if (child > 0 && waitpid(child, nullptr, WNOHANG) != 0) child = 0;
    }
}

void Remember(pid_t child) {
    for (pid_t& slot : children) {
        if (slot == 0) {
            slot = child;
            return;
        }
    }
    // Table full: this child stays unreaped until the program ends, which
    // costs one process table entry and nothing else.
}

bool Spawn(const char* program, const char* const* argv, bool searchPath) {
    if (program == nullptr || argv == nullptr || argv[0] == nullptr) return false;
    ReapFinishedChildren();
    pid_t child = 0;
    char* const* args = const_cast<char* const*>(argv);
    int result = searchPath ? posix_spawnp(&child, program, nullptr, nullptr, args, environ)
                            : posix_spawn(&child, program, nullptr, nullptr, args, environ);
    if (result != 0) return false;
    Remember(child);
    return true;
}

}  // namespace

bool PlatformStartProcess(const char* program, const char* const* argv) { return Spawn(program, argv, false); }

bool PlatformOpenDocument(const char* path) {
    if (path == nullptr || path[0] == '\0') return false;
    const char* argv[] = {"xdg-open", path, nullptr};
    return Spawn("xdg-open", argv, true);
}
