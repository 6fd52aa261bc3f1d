/*
 * Turns the command line into one run of the game and returns that run's result as the process's
 * exit code. A parse error or a help request ends the program before any game service is made.
 * Otherwise the parsed options go to the windowed run or to the headless one, which feeds a
 * console from a script file or standard input. A build with DESKFORGE_NO_WINDOW defined has only
 * the headless path.
 */
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Console.h"
#include "app/CrashGuard.h"
#include "app/HeadlessGame.h"
#include "app/HeadlessServices.h"
#include "app/ProblemReport.h"
#ifndef DESKFORGE_NO_WINDOW
#include "app/WindowedGame.h"
#endif
#include "platform/core/World.h"
#include "platform/posix/FolderLock.h"
#include "platform/services/Files.h"
#include "scenes/Scenes.h"

using namespace df::game;

namespace {

// Exit code of a command line the program cannot act on.
constexpr int kUsageError = 2;

int RunHeadless(const app::Options& options) {
    // The console's lines are the script already: there is no player to record.
    if (!options.record.empty()) {
        std::cerr << "deskforge: --record records a window's session; headless runs play a script\n";
        return kUsageError;
    }
    // Declared out here because the console reads through the pointer until the function's last
    // line. An empty script name or "-" leaves it on standard input.
    std::ifstream file;
    std::istream* in = &std::cin;
    if (!options.script.empty() && options.script != "-") {
        file.open(options.script);
        if (!file) {
            std::cerr << "deskforge: cannot read the script " << options.script << "\n";
            return kUsageError;
        }
        in = &file;
    }
    std::unique_ptr<df::FolderLock> lock;
    df::Process::Services services = app::MakeHeadlessServices(options.dataDir, options.seed, &lock);
    // Checked before a game exists, so a second copy on the same data folder starts no scene and
    // runs no script line.
    if (lock->Status() == df::FolderLock::State::Busy) {
        std::cerr << "deskforge: " << app::kAlreadyRunningMessage << " (" << services.files->DataFolder()
                  << ")\n";
        return app::kAlreadyRunning;
    }
    // Taken now because the services are moved into the game below, after which they can't be
    // asked for the folder.
    const std::string storePath = app::StorePath(services.files->DataFolder());
    if (const std::string problem = services.store->SaveProblem(); !problem.empty())
        std::cerr << "deskforge: nothing will be saved this run: " << problem << "\n";
    app::ProblemReport report(services.files->DataFolder(), services.log.get());
    app::HeadlessGame game(std::move(services), StartGame, app::ReopenStore(storePath));
    df::ProblemReporter::Install(&report);
    const app::CrashGuard guard(report, game.Process().Log());
    game.Start();
    app::Console console(game, app::ConsoleCommands(), std::cout);
    return console.Run(*in);
}

}  // namespace

int main(int argc, char** argv) {
    const app::ParsedCommandLine parsed =
        app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // Errors come before help, so a bad command line that also asks for help still returns 2.
    if (!parsed.error.empty()) {
        std::cerr << "deskforge: " << parsed.error << " (see --help)\n";
        return kUsageError;
    }
    if (parsed.options.help) {
        std::cout << app::HelpText(app::ConsoleCommands());
        return 0;
    }
#ifdef DESKFORGE_NO_WINDOW
    // This program has no window to open: it is the headless game, --headless or not.
    return RunHeadless(parsed.options);
#else
    if (!parsed.options.headless) return app::RunWindowed(parsed.options);
    return RunHeadless(parsed.options);
#endif
}
