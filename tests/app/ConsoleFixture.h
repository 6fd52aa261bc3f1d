#pragma once
#include <memory>
#include <sstream>
#include <string>

#include "app/Console.h"
#include "app/HeadlessGame.h"
#include "platform/audio/Sound.h"
#include "platform/core/Process.h"
#include "platform/core/World.h"
#include "platform/fake/TestServices.h"
#include "platform/ui/Ui.h"

// A small stand-in for the game, so the console can be tested apart from the real scenes:
//
//   Fixture (scene)
//     Canvas
//       Panel
//         Row            #0, with Label "first"
//         Row            #1, with Label "second" and Bar (image "bar_green", fill 1.25)
//       Go               button: logs, beeps, opens a link, shares a picture
//       Leave            button: loads the scene "Second"
//       Hidden           inactive, with the button Inner
//       Label            "top label", shallower than the rows' labels
//       Clock            text: frames run in this world
//     Music              BGSound, starts by itself
//     Beep               BeepSound
//     Probe              logs keys and pointer moves; Escape quits the game
//   Second (scene): Canvas/Label "second scene"
//   Keeper (persistent), with Label "kept"
namespace console_fixture {

struct Probe : df::Behaviour {
    df::Text* clock = nullptr;
    bool held = false;
    void Update() override;
};

void Build(df::World& world);

// The fixture game with test services and a console that prints into a string.
struct ConsoleRig {
    int relaunches = 0;
    std::unique_ptr<app::HeadlessGame> game;
    std::ostringstream out;
    std::unique_ptr<app::Console> console;

    ConsoleRig() {
        game = std::make_unique<app::HeadlessGame>(
            df::MakeTestServices(1), Build, [this](std::unique_ptr<df::PreferenceStore> store, df::Log&) {
                ++relaunches;
                return store;
            });
        game->Start();
        console = std::make_unique<app::Console>(*game, app::ConsoleCommands(), out);
    }

    // Runs a script and returns what it printed; exitCode receives the console's exit code.
    std::string Run(const std::string& script, int* exitCode = nullptr) {
        out.str("");
        std::istringstream in(script);
        const int code = console->Run(in);
        if (exitCode) *exitCode = code;
        return out.str();
    }
};

}  // namespace console_fixture
