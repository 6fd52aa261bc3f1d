// libFuzzer target: console scripts against the whole headless game, from the home screen on, with
// the stores and files in memory. Each input is a script; what it may run is bounded in frames (so
// "frames 99999999" or a long "wait" ends early as a quit would), and the commands that reach the
// real file system are left out. Whatever the script does, the game must not crash, hang or break
// the sanitizers' rules.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/Command.h"
#include "app/Console.h"
#include "app/HeadlessGame.h"
#include "app/Tokenizer.h"
#include "fuzz/EachLine.h"
#include "platform/core/World.h"
#include "platform/fake/TestServices.h"
#include "scenes/Scenes.h"

using namespace df::game;

namespace {

// Enough for a scene change, a few project ticks and the panels' slides, per input.
constexpr uint64_t kFramesPerInput = 900;

// screenshot writes where it is told, restore reads where it is told.
bool TouchesFiles(std::string_view line) {
    if (app::IsBlankOrComment(line)) return false;
    const app::Tokens tokens = app::SplitWords(line);
    return !tokens.words.empty() && (tokens.words[0] == "screenshot" || tokens.words[0] == "restore");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint64_t frames = 0;
    app::HeadlessGame game(df::MakeTestServices(1), StartGame);
    game.SetWorldSetup([&frames](df::World& world, df::Process& process) {
        world.renderHook = [&frames, &process] {
            if (++frames >= kFramesPerInput) process.Quit();
        };
    });
    game.Start();
    std::ostringstream out;
    app::Console console(game, app::ConsoleCommands(), out);
    int lineNumber = 0;
    bool reading = true;
    EachLine(data, size, [&](std::string_view line) {
        if (!reading || TouchesFiles(line)) return;
        reading = console.Execute(++lineNumber, line) && !game.QuitRequested() && frames < kFramesPerInput;
    });
    return 0;
}
