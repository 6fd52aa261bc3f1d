#include "app/FrameDriver.h"

#include <algorithm>

#include "app/Console.h"
#include "app/HeadlessGame.h"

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
    if (options_.fixedStep)
        game_.World().Step();
    else
        game_.World().Step(static_cast<float>(std::clamp(elapsedSeconds, 0.0, options_.longestFrame)));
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
