#pragma once
#include <string>

namespace df {
class Log;
}

namespace app {

class ProblemReport;

// Writes a problem report when the program dies: on a fatal signal (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE, SIGABRT) and on an exception nobody caught. Then the program dies of the same signal
// (SIGABRT for the exception, as without the guard), so whoever waits for it sees why.
//
// A crashed program may hold any lock and have any data half changed, so what can be is made
// ready while it is well: the folder, the report's heading for each cause, a copy of the log's
// newest lines kept as they are written (the log's own lines sit behind its lock). The handler
// then opens and writes with system calls only. The record alone cannot be made ready without
// copying it every frame: it is asked for after the heading, under a watchdog that lets the
// program die as it would should the report hang (on a lock the crash left held, say). A second
// crash meanwhile, in another thread or in the report itself, waits for the first report.
//
// One guard at a time; when it goes, the signals get their handlers back and the log its lack of a
// sink (the desktop's log has none of its own).
class CrashGuard {
public:
    static constexpr int kLogLines = 64;
    static constexpr int kLogLineBytes = 400;
    // How long the report may take before the program dies without the rest of it.
    static constexpr unsigned kReportSeconds = 5;

    // The report and the log must outlive the guard; the log's sink is the guard's while it lives.
    CrashGuard(ProblemReport& report, df::Log& log);
    ~CrashGuard();
    CrashGuard(const CrashGuard&) = delete;
    CrashGuard& operator=(const CrashGuard&) = delete;

private:
    // Takes the report's headings, while the handlers may read the ones taken before.
    void Refresh();

    df::Log& log_;
};

}  // namespace app
