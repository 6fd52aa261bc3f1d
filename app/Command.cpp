/*
 * Gathers the command families into the console's one table and turns texts and lists into
 * single-line output.
 */
#include "app/Command.h"

namespace app {

const CommandTable& ConsoleCommands() {
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const CommandTable table = [] {
        CommandTable t;
        AddActions(t);
        AddQueries(t);
        AddGameCommands(t);
        AddComfortCommands(t);
        AddScreenCommands(t);
        AddOutsideCommands(t);
        AddReplayCommands(t);
        return t;
    }();
    return table;
}

std::string OneLine(std::string text) {
    // Going on at + 2 steps over the backslash and n just written: a feed at 1 continues the
    // search at 3.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.replace(at, 1, "\\n");
    return text;
}

std::string JoinOrDash(const std::vector<std::string>& items, const std::string& separator) {
    if (items.empty()) return "-";
    std::string out = items.front();
    for (size_t i = 1; i < items.size(); ++i) out += separator + items[i];
    return out;
}

}  // namespace app
