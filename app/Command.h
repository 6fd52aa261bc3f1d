#pragma once
#include <functional>
#include <string>
#include <vector>

namespace df {
class PreferenceStore;
}

namespace app {

class HeadlessGame;

// What a console command answers: nothing (an action that worked), one line (a query), a failure
// with its message, or the end of the script.
struct Reply {
    enum class Kind { Done, Line, Failed, Stop };
    Kind kind = Kind::Done;
    std::string text;

    static Reply Done() { return {}; }
    static Reply Line(std::string line) { return {Kind::Line, std::move(line)}; }
    static Reply Fail(std::string message) { return {Kind::Failed, std::move(message)}; }
    static Reply Stop() { return {Kind::Stop, {}}; }
};

using Words = std::vector<std::string>;

struct Command {
    bool query = false;  // prints one line; otherwise nothing on success
    std::string name;
    std::string arguments;  // as --help shows them, e.g. "N" or "int|float|string KEY [DEFAULT]"
    std::string summary;
    size_t minArgs = 0;
    size_t maxArgs = 0;
    // args: the words after the command's name, already counted against minArgs..maxArgs.
    std::function<Reply(HeadlessGame&, const Words& args)> run;
};

using CommandTable = std::vector<Command>;

// The command families, each in its own file.
void AddActions(CommandTable& table);
void AddQueries(CommandTable& table);
void AddGameCommands(CommandTable& table);
void AddComfortCommands(CommandTable& table);
void AddScreenCommands(CommandTable& table);
void AddOutsideCommands(CommandTable& table);
void AddReplayCommands(CommandTable& table);

// A value written as set takes it (TYPE KEY VALUE); command names the line in a refusal.
Reply WriteStoreValue(df::PreferenceStore& store, const std::string& command, const std::string& type,
                      const std::string& key, const std::string& text);

// Every command of the console, in the order --help lists them.
const CommandTable& ConsoleCommands();

// Text of a single line of output: line feeds are written as \n.
std::string OneLine(std::string text);
// Words joined by a separator, or "-" when there are none.
std::string JoinOrDash(const std::vector<std::string>& items, const std::string& separator);

}  // namespace app
