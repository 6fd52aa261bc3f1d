/*
 * Each call from an outside loop runs the console lines that are ready, then at most one step of
 * the world, and afterwards tells the session record how long that step was. The end is final:
 * once over_ is set, by a quit of the game, a console line or the outer loop, no later call runs a
 * frame.
 */
#include "app/FrameDriver.h"

#include <algorithm>

#include "app/Console.h"
#include "app/HeadlessGame.h"
#include "app/SessionRecord.h"

namespace app {

FrameDriver::FrameDriver(HeadlessGame& game, Options options, Console* console, LineSource lines)
    : game_(game), options_(options), console_(console), lines_(std::move(lines)) {}

bool FrameDriver::RunLines() {
    if (!console_ || !lines_) return true;
    while (!game_.Waiting()) {
        std::optional<std::string> line = lines_();
        if (!line) return true;
        if (!console_->Execute(++lineNumber_, *line)) return false;
    }
    return true;
}

bool FrameDriver::RunFrame(double elapsedSeconds) {
    if (over_) return false;
    if (!RunLines()) {
        over_ = true;
        return false;
    }
    if (game_.QuitRequested()) {
        Quit();
        return false;
    }
    // A replayed record's frames have the lengths the recorded ones had, whatever the clock says.
    std::optional<float> length = game_.FrameLength();
    // With fixedStep the length stays empty, so Step() takes its own and the record gets no
    // number. Otherwise a stall of 2.5 s counts as longestFrame, 0.1 s by default.
    if (!length && !options_.fixedStep)
        length = static_cast<float>(std::clamp(elapsedSeconds, 0.0, options_.longestFrame));
    if (length)
        game_.World().Step(*length);
    else
        game_.World().Step();
    if (SessionRecord* record = game_.Input().Record())
        record->FrameEnded(length, game_.World().Time().time, game_.Process().Store());
    if (game_.QuitRequested()) {
        Quit();
        return false;
    }
    return true;
}

void FrameDriver::Quit() {
    if (over_) return;
    over_ = true;
    game_.Process().Quit();
    if (console_) console_->SayQuit();
}

int FrameDriver::ExitCode() const {
    return console_ && console_->AnyFailed() ? 1 : 0;
}

}  // namespace app
