// What the benchmarks that run programs on an X server of their own share:
// starting the server and the programs, stopping them, and reading a
// running program's memory from /proc.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Steady-clock seconds.
double Now();

// Starts args[0] with the environment plus extraEnv (NAME=value, replacing
// a variable of the same name); standard output goes to stdoutFd, or with
// standard error to /dev/null. 0 when it could not be started.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int stdoutFd = -1);
// Asks the process to end, then makes it, and reaps it.
void Stop(pid_t pid);

struct Server {
    pid_t pid = 0;
    std::string display;  // ":N"; empty when the server did not come up
};
// An Xvfb of the given screen size ("1024x768x24") on a free display.
Server StartXvfb(const char* size);

// A memory line of /proc/<pid>/status ("VmRSS:", "RssAnon:", ...) in MiB.
double StatusMb(pid_t pid, const char* field);
double ResidentMb(pid_t pid);
