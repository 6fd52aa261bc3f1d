#pragma once
#include <functional>
#include <optional>
#include <string>

namespace app {

class Console;
class HeadlessGame;

// The one entry that runs a frame of the game, for every loop that has frames of its own: the
// desktop window's, the browser's animation frames. It never blocks: console lines run between
// frames as they arrive, and a line that waits (frames N, wait S, a tap) holds the lines after it
// until the frames it waits for have passed.
class FrameDriver {
public:
    struct Options {
        bool fixedStep = false;     // every frame 1/60 s of game time, whatever the clock says
        double longestFrame = 0.1;  // a stall of the machine is not a jump of the game
    };
    // The console's next line when a whole one has arrived.
    using LineSource = std::function<std::optional<std::string>()>;

    // console and lines may be null: no console.
    FrameDriver(HeadlessGame& game, Options options, Console* console = nullptr, LineSource lines = nullptr);

    // The console lines that may run now, then one frame advanced by the elapsed real time
    // (clamped), or by 1/60 s with fixedStep. False once the game is over: it quit by itself, or the
    // console read its quit command; the frame is then not run.
    bool RunFrame(double elapsedSeconds);
    // Ends the game as quitting would (the window was closed).
    void Quit();
    // As the headless console's: 0 unless a console line failed.
    int ExitCode() const;

private:
    bool RunLines();

    HeadlessGame& game_;
    Options options_;
    Console* console_;
    LineSource lines_;
    int lineNumber_ = 0;
    bool over_ = false;
};

}  // namespace app
