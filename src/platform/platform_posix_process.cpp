// Starting programs and opening documents: posix_spawn with an argument
// vector, never a shell, and no waiting for the program started. And the
// single-instance lock.
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/platform_posix_local.h"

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

const char* PlatformGameProgramName() { return "scuffler"; }

bool PlatformOpenDocument(const char* path) {
    if (path == nullptr || path[0] == '\0') return false;
    const char* argv[] = {"xdg-open", path, nullptr};
    pid_t opener = Spawn("xdg-open", argv, true);
    return opener != 0 && !OpenerFailed(opener);
}

// ---------------------------------------------------------------------------
// Single instance
// ---------------------------------------------------------------------------

namespace {

// The user's own folder for the lock: the session's runtime folder, else
// the cache folder. Empty when there is none.
std::string LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/";
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string folder;
    if (cache != nullptr && cache[0] == '/') folder = std::string(cache) + "/";
    else if (!HomeFolder().empty()) folder = HomeFolder() + ".cache/";
    if (!folder.empty() && mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    return folder;
}

// The display the instance belongs to, made safe for a file name. Windows
// of the offscreen and dummy video drivers are on no display at all.
std::string DisplayName() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return "";
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') display = std::getenv("WAYLAND_DISPLAY");
    if (display == nullptr || display[0] == '\0') return "";
    std::string name = display;
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

int instanceLock = -1;  // held open, and locked, until the process ends

}  // namespace

bool PlatformClaimSingleInstance(const char* name) {
    if (instanceLock >= 0) return true;
    std::string display = DisplayName(), folder = LockFolder();
    if (name == nullptr || display.empty() || folder.empty()) return true;
    std::string path = folder + "scuffler-" + name + "-" + display + ".lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;  // no lock to be had: the window search alone decides
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool heldElsewhere = errno == EWOULDBLOCK;
        close(fd);
        return !heldElsewhere;
    }
    instanceLock = fd;
    return true;
}
