// Starting programs and opening documents: posix_spawn with an argument
// vector, never a shell, and no waiting for the program started.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

void Forget(pid_t child) {
    for (pid_t& slot : children)
        if (slot == child) slot = 0;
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

pid_t Spawn(const char* program, const char* const* argv, bool searchPath) {
    if (program == nullptr || argv == nullptr || argv[0] == nullptr) return 0;
    ReapFinishedChildren();
    pid_t child = 0;
    char* const* args = const_cast<char* const*>(argv);
    int result = searchPath ? posix_spawnp(&child, program, nullptr, nullptr, args, environ)
                            : posix_spawn(&child, program, nullptr, nullptr, args, environ);
    if (result != 0) return 0;
    Remember(child);
    return child;
}

// xdg-open hands the document to the desktop's handler and ends; when no
// handler can be started it ends at once with a failure. One that is still
// running after the grace time is taken for the browser itself.
constexpr double kOpenerGraceSeconds = 2.0;
constexpr useconds_t kOpenerPollMicroseconds = 20000;

bool OpenerFailed(pid_t child) {
    for (double waited = 0; waited < kOpenerGraceSeconds; waited += kOpenerPollMicroseconds / 1e6) {
        int status = 0;
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            Forget(child);
            return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        }
        if (done < 0) return false;  // collected elsewhere: nothing to judge by
        usleep(kOpenerPollMicroseconds);
    }
    return false;
}

}  // namespace

bool PlatformStartProcess(const char* program, const char* const* argv) { return Spawn(program, argv, false) != 0; }

bool PlatformOpenDocument(const char* path) {
    if (path == nullptr || path[0] == '\0') return false;
    const char* argv[] = {"xdg-open", path, nullptr};
    pid_t opener = Spawn("xdg-open", argv, true);
    return opener != 0 && !OpenerFailed(opener);
}
