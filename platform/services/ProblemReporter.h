#pragma once
#include <string>

namespace df {

// Writes a report of the session for the player to send us: the program installs one at start (a
// file beside the save on the desktop, a download on the page). The game and the store reach it
// here, below the program that knows where reports go; where none is installed (tests, tools),
// nothing is written and the player is told so.
class ProblemReporter {
public:
    virtual ~ProblemReporter() = default;
    // Writes a report that gives `reason`; the notice that tells the player where it is, or why
    // there is none.
    virtual std::string Report(const std::string& reason) = 0;

    // The reporter in use, or null; the caller keeps it alive while installed.
    static void Install(ProblemReporter* reporter);
    static ProblemReporter* Installed();

    // The player asked for a report: the notice to show.
    static std::string ReportForPlayer();
    // The store could not save. A full disk fails every frame: one report per kind of failure and
    // session (a relaunch is a new session), whose notice waits for TakeNotice.
    static void SaveFailed(const std::string& kind, const std::string& message);
    // The notice of the latest report nobody asked for (a failed save), once; empty when none.
    static std::string TakeNotice();

    static constexpr const char* kPlayerReason = "the player's report";
    static constexpr const char* kNoReporter = "Problem reports cannot be written here";
};

}  // namespace df
