#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/Command.h"

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    std::string dataDir;  // empty: the user's data folder
    uint64_t seed = 1;
    std::string script;  // "-" or empty: standard input (headless); empty: no console (window)
    // The window.
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    bool fixedStep = false;
    bool vsync = true;
    int msaa = -1;             // fixes the multisampling and full resolution; -1: the quality setting decides
    bool redrawStill = false;  // the office's still parts drawn anew each frame, never kept
    std::string record;        // the file a window's session is written to as it is played; empty: none
};

struct ParsedCommandLine {
    Options options;
    std::string error;  // empty when the command line made sense
};

// deskforge [--headless] [--data-dir DIR] [--seed N] [--script FILE|-] [--window WxH] [--fullscreen]
//           [--fixed-step] [--no-vsync] [--msaa N] [--redraw-still] [--record FILE] [--help]
// Options with a value also take the form --option=VALUE.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The options and every console command, for --help.
std::string HelpText(const CommandTable& commands);

}  // namespace app
