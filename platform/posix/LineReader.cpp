/*
 * Hands out lines from a descriptor without waiting for input. TryLine serves complete lines from
 * the buffer first and reads another chunk only when there is none, so a line may build up over
 * several calls.
 */
#include "platform/posix/LineReader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <cerrno>

namespace df {

std::unique_ptr<LineReader> LineReader::StandardInput() {
    return std::unique_ptr<LineReader>(new LineReader(STDIN_FILENO, false));
}

std::unique_ptr<LineReader> LineReader::OpenFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::unique_ptr<LineReader>(new LineReader(fd, true));
}

LineReader::~LineReader() {
    if (owned_) close(fd_);
}

std::optional<std::string> LineReader::TryLine() {
    for (;;) {
        if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return line;
        }
        // Text after the last newline still counts as a line: "ab\ncd" gives "ab", then "cd", then
        // nothing.
        if (ended_) {
            if (buffer_.empty()) return std::nullopt;
            std::string last;
            last.swap(buffer_);
            return last;
        }
        // Only read what is there: poll first, so read() returns at once.
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t got = read(fd_, chunk, sizeof chunk);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return std::nullopt;
        // End of input and lasting errors both end the reader; looping once more hands out what is
        // left in the buffer.
        if (got <= 0) {
            ended_ = true;
            continue;
        }
        buffer_.append(chunk, static_cast<size_t>(got));
    }
}

}  // namespace df
