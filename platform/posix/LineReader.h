#pragma once
#include <memory>
#include <optional>
#include <string>

namespace df {

// Lines from a file descriptor without ever blocking: a window keeps drawing while a person, or
// a program driving the game, types console lines into standard input.
class LineReader {
public:
    // Reads standard input; it stays open when the reader goes.
    static std::unique_ptr<LineReader> StandardInput();
    // Null when the file cannot be opened.
    static std::unique_ptr<LineReader> OpenFile(const std::string& path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next whole line (without its line feed) when one has arrived; the last line of the input
    // also counts when it has no line feed.
    std::optional<std::string> TryLine();
    // The input has ended and every line has been taken.
    bool Ended() const { return ended_ && buffer_.empty(); }

private:
    LineReader(int fd, bool owned) : fd_(fd), owned_(owned) {}
    int fd_;
    bool owned_;
    bool ended_ = false;
    std::string buffer_;
};

}  // namespace df
