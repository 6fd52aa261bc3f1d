#pragma once
#include <iosfwd>
#include <string_view>

#include "app/Command.h"

namespace app {

class HeadlessGame;

// The automation console: reads commands one per line, runs them against the game and prints
// what they answer. A failed command prints "error: LINE: MESSAGE" and the script goes on.
class Console {
public:
    Console(HeadlessGame& game, const CommandTable& commands, std::ostream& out);

    // Reads until the input ends, a quit command, or the game quitting by itself (then "quit" is
    // printed). The exit code: 0 when no command failed, 1 otherwise.
    int Run(std::istream& in);
    // One line of a script; false once no further line is to be read.
    bool Execute(int lineNumber, std::string_view line);

    // The game quit by itself between lines (a window closed): "quit" is printed, as when it quits
    // during one.
    void SayQuit();

    bool AnyFailed() const { return failures_ > 0; }
    int Failures() const { return failures_; }

private:
    Reply Dispatch(std::string_view line);

    HeadlessGame& game_;
    const CommandTable& commands_;
    std::ostream& out_;
    int failures_ = 0;
};

}  // namespace app
