// Queries of the scene tree, the store and the recorders: each prints exactly one line, but help.
#include "app/Command.h"
#include "app/CommandLine.h"
#include "app/HeadlessGame.h"
#include "app/NodePath.h"
#include "app/NumberFormat.h"
#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/services/Links.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"

namespace app {

namespace {

// A query of one node at the path given as the first argument.
template <class Answer>
auto OfNode(Answer answer) {
    // Returns the function that goes into the table. answer is captured by copy because the
    // parameter is gone long before the command runs. The path is resolved anew on each call, so a
    // query sees the tree as it is then.
    return [answer](HeadlessGame& game, const Words& args) -> Reply {
        PathResult found = ResolvePath(game.World(), args[0]);
        if (!found.node) return Reply::Fail(found.error);
        return answer(*found.node, args[0]);
    };
}

// Builds on OfNode, so a missing node and a missing component fail with different messages. what
// is captured as a bare pointer, not as a copy of the text, so it must outlive the table; the
// callers pass string literals. answer returns plain text, which is wrapped into a reply here.
template <class T, class Answer>
auto OfComponent(const char* what, Answer answer) {
    return OfNode([what, answer](df::SceneNode& node, const std::string& path) -> Reply {
        const T* component = node.GetComponent<T>();
        if (!component) return Reply::Fail(path + " has no " + what);
        return Reply::Line(answer(*component));
    });
}

Reply Scene(HeadlessGame& game, const Words&) {
    return Reply::Line(game.World().ActiveSceneName());
}

Reply Get(HeadlessGame& game, const Words& args) {
    const std::string& type = args[0];
    const std::string& key = args[1];
    // The table row allows two or three arguments, so a third word can only be the default.
    const bool hasDefault = args.size() > 2;
    const df::PreferenceStore& store = game.Process().Store();
    if (type == "int") {
        int fallback = 0;
        // The default is checked before the store is read: "get int KEY x" fails even when KEY is
        // stored, so a typing error in a script does not stay hidden until the key is missing.
        if (hasDefault && !ParseInt(args[2], fallback)) return Reply::Fail("get: not an int: " + args[2]);
        return Reply::Line(FormatInt(store.GetInt(key, fallback)));
    }
    if (type == "float") {
        float fallback = 0.0f;
        if (hasDefault && !ParseFloat(args[2], fallback)) return Reply::Fail("get: not a float: " + args[2]);
        return Reply::Line(FormatFloat(store.GetFloat(key, fallback)));
    }
    // Any text will do as a string default, so there is nothing to parse; OneLine keeps a stored
    // line feed from splitting the answer.
    if (type == "string") return Reply::Line(OneLine(store.GetString(key, hasDefault ? args[2] : "")));
    return Reply::Fail("get: the type must be int, float or string, not " + type);
}

// Tells a stored 0 or empty string from a missing key, which get answers alike when no default is
// given.
Reply Has(HeadlessGame& game, const Words& args) {
    return Reply::Line(game.Process().Store().HasKey(args[0]) ? "1" : "0");
}

// A recorder's entries since the last look; when its bound let some go first, the line starts by
// saying how many.
std::vector<std::string> AfterDropped(std::vector<std::string> entries, size_t dropped) {
    // Without a loss the entries pass through unchanged, so an empty list stays empty and the
    // caller's join can answer "-".
    if (dropped == 0) return entries;
    // Built by appending: the optimiser warns of a false overlap in "(" + number otherwise.
    std::string note = "(";
    note += std::to_string(dropped);
    note += " earlier dropped)";
    // The note goes in as an entry of its own, so the caller's separator follows it: 3 dropped
    // before a and b gives "(3 earlier dropped) | a | b" in the log.
    entries.insert(entries.begin(), std::move(note));
    return entries;
}

// Unlike the queries of nodes, this one changes what the next call answers: the entries are taken
// from the recorder, so asking twice in a row does not repeat them. The same goes for log, opened
// and shared. Names are joined by a space here, not by " | ".
Reply Sounds(HeadlessGame& game, const Words&) {
    size_t dropped = 0;
    std::vector<std::string> sounds = game.TakeSounds(&dropped);
    return Reply::Line(JoinOrDash(AfterDropped(std::move(sounds), dropped), " "));
}

Reply LogLines(HeadlessGame& game, const Words&) {
    size_t dropped = 0;
    std::vector<std::string> lines = game.TakeLog(&dropped);
    // Flattened entry by entry before the join, as a line feed inside one log message would
    // otherwise break the answer into several lines.
    for (auto& line : lines) line = OneLine(std::move(line));
    return Reply::Line(JoinOrDash(AfterDropped(std::move(lines), dropped), " | "));
}

Reply Opened(HeadlessGame& game, const Words&) {
    size_t dropped = 0;
    std::vector<std::string> links = game.TakeOpened(&dropped);
    // Links get the same treatment as log lines, so that each stays within the one line of the
    // answer.
    for (auto& link : links) link = OneLine(std::move(link));
    return Reply::Line(JoinOrDash(AfterDropped(std::move(links), dropped), " | "));
}

Reply Shared(HeadlessGame& game, const Words&) {
    size_t dropped = 0;
    std::vector<std::string> requests;
    // The three fields are joined first and flattened together, so a line feed in any of them is
    // covered. A " ; " inside a field is not marked, so a reader cannot always split the entry
    // back exactly.
    for (const auto& r : game.TakeShared(&dropped))
        requests.push_back(OneLine(r.file + " ; " + r.subject + " ; " + r.text));
    return Reply::Line(JoinOrDash(AfterDropped(std::move(requests), dropped), " | "));
}

// The open panels and dialogs, the top first.
std::vector<std::string> StackFromTop(HeadlessGame& game) {
    std::vector<std::string> names;
    const auto& stack = game.World().Ui().Stack();
    // The stack keeps its top at the end, so it is walked backwards: A with B opened over it gives
    // B, A. Both top and stack rely on this order.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) names.push_back((*it)->Node().Name());
    return names;
}

}  // namespace

// Fills the table with the queries. Those that only read a node are written as lambdas wrapped in
// OfNode or OfComponent, which deal with the path and its errors; the longer ones are the
// functions above.
void AddQueries(CommandTable& table) {
    table.push_back({true, "help", "", "what --help prints (the one answer of several lines)", 0, 0,
                     [](HeadlessGame&, const Words&) {
                         // Asks for the command table when the query runs instead of capturing
                         // table, which is still being filled at this point.
                         std::string text = HelpText(ConsoleCommands());
                         // Execute ends every Line reply with a line feed of its own, so the
                         // text's last one is dropped to avoid an empty line after the help.
                         if (!text.empty() && text.back() == '\n') text.pop_back();
                         return Reply::Line(text);
                     }});
    table.push_back({true, "scene", "", "the open scene's name", 0, 0, Scene});
    table.push_back({true, "active", "PATH", "1 when the node is active in the hierarchy, else 0", 1, 1,
                     OfNode([](df::SceneNode& node, const std::string&) {
                         // The same test that click makes, so a script can ask here first whether
                         // click would refuse the node as inactive.
                         return Reply::Line(node.ActiveInHierarchy() ? "1" : "0");
                     })});
    table.push_back({true, "top", "", "the panel or dialog on top (the one that takes the pointer), or -", 0,
                     0, [](HeadlessGame& game, const Words&) {
                         const std::vector<std::string> names = StackFromTop(game);
                         // front() on an empty list is undefined, so the case of no open panel is
                         // answered first.
                         return Reply::Line(names.empty() ? "-" : names.front());
                     }});
    table.push_back({true, "stack", "",
                     "every open panel and dialog from the top down, joined by \" | \", or -", 0, 0,
                     [](HeadlessGame& game, const Words&) {
                         return Reply::Line(JoinOrDash(StackFromTop(game), " | "));
                     }});
    table.push_back({true, "focused", "",
                     "the path of the control (or desk) the keyboard's focus is on, or -", 0, 0,
                     [](HeadlessGame& game, const Words&) {
                         // Null when nothing has the focus. Otherwise the answer is a path and not
                         // just a name, so the control can be told from others of the same name.
                         const df::SceneNode* node = game.World().Ui().Focused();
                         return Reply::Line(node ? PathTo(game.World(), *node) : "-");
                     }});
    // The lambda sees only a component that exists; OfComponent has already failed for a node
    // without a text, so an empty answer means an empty text.
    table.push_back({true, "text", "PATH", "a text's content", 1, 1,
                     OfComponent<df::Text>("text", [](const df::Text& t) { return OneLine(t.text); })});
    // Printed as it is stored, so a script can notice a value outside the usual range that
    // clamping would hide.
    table.push_back(
        {true, "fill", "PATH", "an image's fill amount as stored (not clamped)", 1, 1,
         OfComponent<df::Image>("image", [](const df::Image& i) { return FormatFloat(i.fillAmount); })});
    table.push_back({true, "sprite", "PATH", "the name of an image's sprite", 1, 1,
                     OfComponent<df::Image>("image", [](const df::Image& i) { return OneLine(i.sprite); })});
    table.push_back(
        {true, "name", "PATH", "the node's name", 1, 1,
         OfNode([](df::SceneNode& node, const std::string&) { return Reply::Line(OneLine(node.Name())); })});
    table.push_back({true, "children", "PATH", "the number of the node's children", 1, 1,
                     OfNode([](df::SceneNode& node, const std::string&) {
                         return Reply::Line(std::to_string(node.ChildCount()));
                     })});
    table.push_back({true, "pos", "PATH", "the node's world position: x y z", 1, 1,
                     OfNode([](df::SceneNode& node, const std::string&) {
                         const glm::vec3 p = node.Position();
                         return Reply::Line(FormatFloat(p.x) + " " + FormatFloat(p.y) + " " +
                                            FormatFloat(p.z));
                     })});
    table.push_back(
        {true, "rot", "PATH", "the node's world rotation, Euler angles in degrees: x y z, each in [0, 360)",
         1, 1, OfNode([](df::SceneNode& node, const std::string&) {
             const glm::vec3 e = node.EulerAngles();
             return Reply::Line(FormatFloat(e.x) + " " + FormatFloat(e.y) + " " + FormatFloat(e.z));
         })});
    table.push_back({true, "ls", "PATH", "the names of the node's children in order, joined by \" | \", or -",
                     1, 1, OfNode([](df::SceneNode& node, const std::string&) {
                         std::vector<std::string> names;
                         for (size_t i = 0; i < node.ChildCount(); ++i)
                             names.push_back(OneLine(node.Child(i)->Name()));
                         // A node without children gives "-", while a path that leads nowhere
                         // fails in OfNode, so the two cases cannot be confused.
                         return Reply::Line(JoinOrDash(names, " | "));
                     })});
    table.push_back({true, "get", "int|float|string KEY [DEFAULT]",
                     "the stored value, or DEFAULT (0, 0 or empty) when the key is missing", 2, 3, Get});
    table.push_back({true, "has", "KEY", "1 when the store has the key, else 0", 1, 1, Has});
    // The recorders keep only their newest entries; a query that comes too late says so.
    const auto Kept = [](size_t n) {
        // n comes from each recorder's own kKept constant, so the help text follows when a bound
        // is changed. The wording of the note must match what AfterDropped writes.
        return "\nat most the newest " + std::to_string(n) + ", after \"(N earlier dropped)\" when more came";
    };
    table.push_back({true, "sounds", "",
                     "the sources that started playing since the last sounds, in order, or -" +
                         Kept(df::RecordingSoundDevice::kKept),
                     0, 0, Sounds});
    table.push_back({true, "log", "",
                     "the log lines since the last log, joined by \" | \", or -" + Kept(df::Log::kKept), 0, 0,
                     LogLines});
    table.push_back({true, "opened", "",
                     "the links opened since the last opened, joined by \" | \", or -" +
                         Kept(df::RecordingLinkOpener::kKept),
                     0, 0, Opened});
    table.push_back({true, "shared", "",
                     "the share requests since the last shared as FILE ; SUBJECT ; TEXT\n"
                     "(line feeds as \\n), joined by \" | \", or -" +
                         Kept(df::RecordingShareSheet::kKept),
                     0, 0, Shared});
}

}  // namespace app
