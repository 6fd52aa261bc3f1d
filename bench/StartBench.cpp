/*
 * Spawns a program, hands it one line and times it until its answer's first newline, then takes
 * the median of several such starts. Each start has its own pipes and child, and waits for that
 * child to exit before the next begins. A negative time marks a failed start, and one of those
 * ends the whole measurement with -1.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "bench/Start.h"

extern char** environ;

namespace bench {

namespace {

double OneStartMs(const std::vector<std::string>& args, const std::string& line) {
    int in[2], out[2];
    if (pipe(in) != 0) return -1.0;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return -1.0;
    }
    // The line waits in the pipe before the program starts, as a script would.
    const std::string text = line + "\n";
    if (write(in[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) return -1.0;
    // Closed before the spawn, so the child inherits no writing end and meets end of input after
    // its one line.
    close(in[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const auto t0 = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // With the parent's copy gone, a child that exits without a newline ends the read loop instead
    // of blocking it.
    close(out[1]);
    double ms = -1.0;
    if (spawned == 0) {
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') {
        }
        if (c == '\n')
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        waitpid(pid, nullptr, 0);
    }
    close(out[0]);
    return ms;
}

}  // namespace

double MedianStartMs(const std::vector<std::string>& argv, const std::string& line, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = OneStartMs(argv, line);
        if (ms < 0.0) return -1.0;
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    // For an even count this is the upper of the two middle times: index 2 of 4.
    return times[times.size() / 2];
}

}  // namespace bench
