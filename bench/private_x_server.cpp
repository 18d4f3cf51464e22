/*
 * Child processes are started with posix_spawn, ended by signal and reaped, and measured through
 * /proc. StartXvfb builds on Spawn and learns the display number from the server through a pipe. A
 * pid of 0 means nothing was started, and Stop ignores it; a server that started but never
 * reported a display still has its pid, so it can be stopped.
 */
#include "private_x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

extern char** environ;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int stdoutFd) {
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e != nullptr; ++e) {
        bool replaced = false;
        // The compared length takes in the equals sign: DISPLAY=:5 replaces DISPLAY=:0 by its
        // first 8 characters but leaves DISPLAYS=1 alone.
        for (const std::string& extra : extraEnv)
            replaced |= strncmp(*e, extra.c_str(), extra.find('=') + 1) == 0;
        if (!replaced) env.push_back(*e);
    }
    // The pointers borrow the strings' own storage, so env must be complete before they are taken.
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    int quiet = open("/dev/null", O_WRONLY);
    if (stdoutFd < 0) posix_spawn_file_actions_adddup2(&actions, quiet, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, quiet, STDERR_FILENO);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(quiet);
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // 50 tries 20 ms apart allow about one second before SIGKILL.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

Server StartXvfb(const char* size) {
    Server server;
    int fds[2];
    if (pipe(fds) != 0) return server;
    server.pid = Spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size, "-nolisten", "tcp"},
                       {});
    // Once the parent's write end is closed, a server that dies early gives end of file, which
    // ends the poll at once instead of after 10 seconds.
    close(fds[1]);
    char number[16] = {};
    struct pollfd p = {fds[0], POLLIN, 0};
    if (server.pid > 0 && poll(&p, 1, 10000) == 1 && read(fds[0], number, sizeof number - 1) > 0)
        server.display = ":" + std::string(number, strcspn(number, "\n"));
    close(fds[0]);
    return server;
}

double StatusMb(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const size_t length = strlen(field);
    // "VmRSS:   20480 kB" gives 20480 / 1024 = 20.
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0) return atof(line.c_str() + length) / 1024.0;
    return 0;
}

double ResidentMb(pid_t pid) { return StatusMb(pid, "VmRSS:"); }
