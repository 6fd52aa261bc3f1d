#include "platform/posix/PosixLinkOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/core/Process.h"
#include "platform/posix/OneLine.h"

extern char** environ;

namespace df {

namespace {

bool IsSchemeStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSchemeChar(char c) {
    return IsSchemeStart(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool OnPath(const std::string& program) {
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        // Appended piece by piece: g++ 12's -Wrestrict warns falsely at -O2 on literal-and-string sums.
        if (dir.empty()) dir.push_back('.');
        dir += '/';
        dir += program;
        if (access(dir.c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        dirs.remove_prefix(colon + 1);
    }
}

}  // namespace

PosixLinkOpener::PosixLinkOpener(std::string program) : program_(std::move(program)) {}

PosixLinkOpener::~PosixLinkOpener() {
    ReapFinished();
}

bool PosixLinkOpener::IsOpenableUrl(std::string_view url) {
    const size_t sep = url.find("://");
    if (sep == std::string_view::npos || sep == 0 || sep + 3 == url.size()) return false;
    if (!IsSchemeStart(url[0])) return false;
    for (size_t i = 1; i < sep; ++i)
        if (!IsSchemeChar(url[i])) return false;
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

void PosixLinkOpener::Open(const std::string& url) {
    ReapFinished();
    if (!IsOpenableUrl(url)) {
        LogLine("links: refused to open \"" + OneLine(url) + "\": not a scheme:// link");
        return;
    }
    if (!OnPath(program_)) {
        LogLine("links: " + program_ + " is not installed; cannot open " + url);
        return;
    }
    // An argument vector, never a shell: the URL reaches the opener as one argument and cannot
    // change what runs. It starts with a letter, so it is never taken for an option either.
    std::string program = program_;
    std::string link = url;
    char* argv[] = {program.data(), link.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The headless console may be reading stdin; the opener and the browser it starts must not.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t child = 0;
    const int error = posix_spawnp(&child, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        LogLine("links: could not start " + program_ + ": " + std::strerror(error));
        return;
    }
    running_.push_back(child);
}

// Openers exit as soon as they have handed the link on; we collect them on the next call rather
// than waiting now, so opening a link never stalls a frame.
void PosixLinkOpener::ReapFinished() {
    for (size_t i = 0; i < running_.size();) {
        int status = 0;
        const pid_t done = waitpid(running_[i], &status, WNOHANG);
        if (done == running_[i] || (done < 0 && errno == ECHILD)) {
            running_[i] = running_.back();
            running_.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace df
