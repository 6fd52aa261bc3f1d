/*
 * Turns the program's arguments into Options and writes the text of --help. ParseCommandLine goes
 * through the words once: it splits off a value, checks whether the option wants one, then stores
 * it in the branch for that name. The first word it cannot take ends the parse with a message in
 * error. Options are only recorded here, and --help does not end the parse, so a bad word after it
 * is still an error. HelpText joins a fixed text with lists built from the command table.
 */
#include "app/CommandLine.h"

#include "app/NumberFormat.h"

namespace app {

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    Options& o = parsed.options;
    // Returns a copy of parsed as it stands, so options read before the bad word are still in it;
    // the caller has to look at error before using them.
    auto fail = [&parsed](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        // Splits at the first equals sign, so --data-dir=/a=b gives the value /a=b. Only words
        // with two dashes are split: -h=1 stays whole and ends as an unknown option.
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        // This list has to agree with the branches below that read value. An option left out of it
        // would get an empty value when written with a blank, and would be refused when written
        // with an equals sign.
        const bool wantsValue = name == "--data-dir" || name == "--seed" || name == "--script" ||
                                name == "--window" || name == "--msaa" || name == "--record";
        if (wantsValue && !hasValue) {
            if (i + 1 == args.size()) return fail(name + " needs a value");
            // The next word is taken whatever it looks like, which lets --script - work; it also
            // means --script --help names a file called --help. Moving i on keeps the word from
            // being read again as an option.
            value = args[++i];
        } else if (!wantsValue && hasValue) {
            // An unknown name with a value, such as --foo=1, stops here too, before the branches
            // are tried.
            return fail(name + " takes no value");
        }

        if (name == "--headless") {
            o.headless = true;
        } else if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--data-dir") {
            // The form --data-dir= counts as having a value, so an empty one gets this far and has
            // to be refused here; --script and --record do the same.
            if (value.empty()) return fail("--data-dir needs a folder");
            o.dataDir = value;
        } else if (name == "--seed") {
            if (!ParseUint64(value, o.seed))
                return fail("--seed needs a whole number of 0 or more, not " + value);
        } else if (name == "--script") {
            if (value.empty()) return fail("--script needs a file, or - for standard input");
            o.script = value;
        } else if (name == "--window") {
            // For 1280x720 the x is at 4, which leaves 1280 and 720. The test for a missing x has
            // to come first: npos + 1 wraps to 0, so the second half would be the whole word. Both
            // 64 and 16384 are accepted.
            const size_t x = value.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(value.substr(0, x), w) ||
                !ParseInt(value.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384)
                return fail("--window needs WIDTHxHEIGHT in pixels, 64 to 16384 each, not " + value);
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (name == "--fullscreen") {
            o.fullscreen = true;
        } else if (name == "--fixed-step") {
            o.fixedStep = true;
        } else if (name == "--no-vsync") {
            o.vsync = false;
        } else if (name == "--msaa") {
            int samples = 0;
            if (!ParseInt(value, samples) || samples < 0 || samples > 16)
                return fail("--msaa needs a number of samples from 0 to 16, not " + value);
            o.msaa = samples;
        } else if (name == "--redraw-still") {
            o.redrawStill = true;
        } else if (name == "--record") {
            if (value.empty()) return fail("--record needs a file");
            o.record = value;
        } else if (name.rfind("-", 0) != 0) {
            // Options take their values above, so a word without a leading dash that gets here
            // belongs to none.
            return fail("unexpected argument " + name);
        } else {
            return fail("unknown option " + name);
        }
    }
    return parsed;
}

std::string HelpText(const CommandTable& commands) {
    // The options are described by hand, so a change in ParseCommandLine needs one here as well;
    // the commands are added below from the table, and a new one appears by itself.
    std::string text =
        "usage: deskforge [--headless] [--data-dir DIR] [--seed N] [--script FILE|-] [--window WxH]\n"
        "                 [--fullscreen] [--fixed-step] [--no-vsync] [--msaa N] [--redraw-still]\n"
        "                 [--record FILE] [--help]\n"
        "\n"
        "  --headless       no window: fixed 1/60 s frames as fast as the machine allows, silent sound\n"
        "  --data-dir DIR   the save data folder (default $XDG_DATA_HOME/deskforge, else\n"
        "                   ~/.local/share/deskforge); one copy of the game at a time plays it: a second\n"
        "                   says \"Deskforge is already running with this save\" and exits with code 3\n"
        "  --seed N         seeds the random source (default 1): the same seed and script, the same run\n"
        "  --script FILE|-  console commands one per line, from FILE or - for standard input (the default\n"
        "                   headless); each answer is written and flushed as soon as its line has run,\n"
        "                   so a program can talk with the game a line at a time; with the window, lines\n"
        "                   run between frames as they arrive\n"
        "  --window WxH     the window's size (default 1280x720)\n"
        "  --fullscreen     the whole primary screen\n"
        "  --fixed-step     every windowed frame advances 1/60 s of game time, for reproducible scripts\n"
        "  --no-vsync       draw as fast as possible instead of at the screen's rate\n"
        "  --msaa N         multisampling of the 3D frame at full resolution, fixed (default: as the\n"
        "                   quality setting chooses; fewer when the GL offers fewer)\n"
        "  --redraw-still   draw what stays put in the office anew every frame, instead of keeping its\n"
        "                   picture while the camera rests and drawing only what moves over it\n"
        "  --record FILE    writes the window's session to FILE as it is played (see Records below)\n"
        "  --help           this text\n"
        "\n"
        "In the window: Tab and Shift-Tab move a ring over the controls, Enter or Space presses what it\n"
        "is on, Escape closes the top panel, the arrows pan the office and + and - zoom; a gamepad's A\n"
        "presses, B closes, the shoulders move the ring and the left stick pans.\n"
        "DESKFORGE_REDUCED_MOTION=1 in the environment: panels and the camera move at once unless the\n"
        "Settings say otherwise. SDL_GAMECONTROLLERCONFIG: more gamepad mappings, in SDL's format.\n"
        "\n"
        "Script lines: words separated by blanks; \"a quoted word\" may hold blanks or be empty, and \\\" "
        "and\n"
        "\\\\ inside quotes are a quote and a backslash. Blank lines and lines starting with # are skipped.\n"
        "A failed command prints \"error: LINE: MESSAGE\" and the script goes on; the exit code is 0 when "
        "no\n"
        "command failed, else 1. When the game quits by itself the console prints \"quit\" and stops.\n"
        "\n"
        "PATH: segments joined by /. The first is a node name in the open scene or among the nodes kept\n"
        "across scene loads; each later one is a name among the descendants of the node so far, or #i,\n"
        "its child at index i (breadth-first, first match, active or not).\n"
        "\n"
        "A scene is set up as soon as it opens: after the command that opened it (click StartBusiness,\n"
        "say) its texts, panels and desks can be read and tapped at once.\n"
        "\n"
        "Records: a window (or the page) keeps the last minutes of its session in memory, and --record\n"
        "FILE writes all of it, as a console script. Its header has the seed, every key of the store as\n"
        "the session found it (store lines), the clock's reading (clock), then begin, which starts the\n"
        "game afresh over them, and resize. Then the player's input as pointer, key, input and resize\n"
        "lines, each before the frame that polled it, with frames N between them (step DT N for the\n"
        "frames of a window without --fixed-step, each as long as it was); clock lines where the game\n"
        "read another moment; and after each game second, checkpoint S HASH with storehash's answer\n"
        "then. A replay runs the same frames over the same store, seed and clock, so a checkpoint that\n"
        "fails shows where the game went another way: deskforge --headless --script FILE, or in the\n"
        "window with --fixed-step (the same store, the same screenshots at the same frames);\n"
        "scripts/replay FILE prints each checkpoint that differs. The memory's record starts at its\n"
        "last cut (a minute's frames apart), from the store as it was there: what lived only in the\n"
        "scene then is not in it. Input a console script queues (press, drag, wheel...) is recorded as\n"
        "the player's; click, set and restart are not.\n";
    // Runs over the whole table once for each kind, so actions and queries are listed apart while
    // each keeps the table's order.
    auto list = [&text, &commands](bool queries) {
        for (const Command& c : commands) {
            if (c.query != queries) continue;
            std::string head = "  " + c.name + (c.arguments.empty() ? "" : " " + c.arguments);
            // Summaries start at column 36. The head of speed N is 9 characters with its two
            // leading blanks, so 27 more are added. A head of 36 or more would touch its summary,
            // so the summary goes on the next line, behind 36 blanks.
            if (head.size() < 36)
                head.resize(36, ' ');
            else
                head += "\n" + std::string(36, ' ');
            std::string summary = c.summary;
            // Indents the further lines of a summary to the same column. The search goes on just
            // after the feed it found, among the blanks put in, so it does not meet that feed
            // twice. It works on a copy because the table is const.
            for (size_t at = summary.find('\n'); at != std::string::npos; at = summary.find('\n', at + 1))
                summary.insert(at + 1, std::string(36, ' '));
            text += head + summary + "\n";
        }
    };
    text += "\nCommands (print nothing when they work):\n";
    list(false);
    text += "\nQueries (print one line; help and record excepted):\n";
    list(true);
    return text;
}

}  // namespace app
