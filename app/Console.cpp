/*
 * Turns script lines into command calls and their replies into printed output. Run numbers the
 * lines from 1 and feeds them to Execute, which has Dispatch find and run the command and then
 * prints according to the reply's kind. A failure only raises a count, which later decides the
 * exit code; a Stop reply or the game's own quit ends the reading.
 */
#include "app/Console.h"

#include <istream>
#include <ostream>
#include <string>

#include "app/HeadlessGame.h"
#include "app/Tokenizer.h"

namespace app {

Console::Console(HeadlessGame& game, const CommandTable& commands, std::ostream& out)
    : game_(game), commands_(commands), out_(out) {}

int Console::Run(std::istream& in) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        if (!Execute(number, line)) break;
    out_.flush();
    return AnyFailed() ? 1 : 0;
}

bool Console::Execute(int lineNumber, std::string_view line) {
    if (IsBlankOrComment(line)) return true;
    const Reply reply = Dispatch(line);
    switch (reply.kind) {
        case Reply::Kind::Done:
            break;
        case Reply::Kind::Line:
            out_ << reply.text << '\n';
            break;
        case Reply::Kind::Failed:
            ++failures_;
            out_ << "error: " << lineNumber << ": " << reply.text << '\n';
            break;
        case Reply::Kind::Stop:
            out_.flush();
            return false;
    }
    // Scripts are also typed by hand or piped from a driver that waits for each answer.
    out_.flush();
    // Asked only after the command's own output is out. A Stop reply has returned above, so a
    // script's quit command does not print "quit".
    if (game_.QuitRequested()) {
        SayQuit();
        return false;
    }
    return true;
}

void Console::SayQuit() {
    out_ << "quit\n" << std::flush;
}

Reply Console::Dispatch(std::string_view line) {
    Tokens tokens = SplitWords(line);
    if (!tokens.error.empty()) return Reply::Fail(tokens.error);
    // front() needs at least one word; Execute has already returned for blank and comment lines.
    const std::string& name = tokens.words.front();
    const Words args(tokens.words.begin() + 1, tokens.words.end());
    // A name may have several forms, told apart by how many words follow it.
    std::string usage;
    // The first form whose bounds fit runs. If none fits, the usages are joined with "or".
    for (const Command& command : commands_) {
        if (command.name != name) continue;
        if (args.size() >= command.minArgs && args.size() <= command.maxArgs) return command.run(game_, args);
        usage += (usage.empty() ? "usage: " : " or ") + command.name +
                 (command.arguments.empty() ? "" : " " + command.arguments);
    }
    if (!usage.empty()) return Reply::Fail(usage);
    return Reply::Fail("unknown command \"" + name + "\" (see --help)");
}

}  // namespace app
