#include "app/CrashGuard.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>

#include "app/ProblemReport.h"
#include "platform/core/Log.h"

namespace app {

namespace {

struct Cause {
    int signal;
    const char* reason;
};
constexpr Cause kCauses[] = {
    {SIGSEGV, "crash: signal SIGSEGV (invalid memory access)"},
    {SIGBUS, "crash: signal SIGBUS (bad memory access)"},
    {SIGILL, "crash: signal SIGILL (illegal instruction)"},
    {SIGFPE, "crash: signal SIGFPE (arithmetic fault)"},
    {SIGABRT, "crash: signal SIGABRT (aborted)"},
};
constexpr int kCauseCount = static_cast<int>(sizeof kCauses / sizeof kCauses[0]);

// What the handlers need, made ready while the program is well. The headings come in two sets:
// Refresh fills the one not in use, so a crash meanwhile reads a whole one.
struct Prepared {
    ProblemReport* report = nullptr;
    char folder[ProblemReport::kPathSize] = {};
    std::string headings[2][kCauseCount];
    std::atomic<int> current{0};
    struct Line {
        char text[CrashGuard::kLogLineBytes];
        size_t size;
    };
    Line lines[CrashGuard::kLogLines] = {};
    std::atomic<unsigned long> linesWritten{0};
    struct sigaction previous[kCauseCount] = {};
    struct sigaction previousAlarm = {};
    std::terminate_handler previousTerminate = nullptr;
    stack_t previousStack = {};
};
Prepared prepared;
// Enough for the handler's own frames and the record's, on a stack that a runaway recursion has
// not used up.
alignas(16) char alternateStack[256 * 1024];

std::atomic<int> dying{0};
volatile sig_atomic_t dyingOf = 0;

void Say(const char* text) {
    ProblemReport::WriteAll(STDERR_FILENO, text, std::strlen(text));
}

[[noreturn]] void Die(int signal) {
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);
}

// The report hung: die as the crash would have.
void OnWatchdog(int) {
    Die(dyingOf != 0 ? dyingOf : SIGABRT);
}

// Another thread crashed as well, or the report itself did: the first report goes on, and the
// watchdog ends the program should it never finish.
[[noreturn]] void WaitForTheReport() {
    for (;;) pause();
}

void WriteReport(const std::string& heading) {
    struct sigaction watchdog = {};
    watchdog.sa_handler = OnWatchdog;
    sigemptyset(&watchdog.sa_mask);
    sigaction(SIGALRM, &watchdog, nullptr);
    alarm(CrashGuard::kReportSeconds);
    char path[ProblemReport::kPathSize];
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const int fd = ProblemReport::OpenFresh(prepared.folder, static_cast<long long>(now.tv_sec), path);
    if (fd < 0) {
        Say("deskforge: crashed; no problem report could be made in ");
        Say(prepared.folder);
        Say("\n");
        return;
    }
    ProblemReport::WriteAll(fd, heading.data(), heading.size());

    // The one part that allocates and may take locks.
    try {
        const std::string record = prepared.report->Record();
        ProblemReport::WriteAll(fd, record.data(), record.size());
    } catch (...) {
        const char* const missing = "# The record could not be had.\n";
        ProblemReport::WriteAll(fd, missing, std::strlen(missing));
    }

    ProblemReport::WriteAll(fd, ProblemReport::kLogHeading, std::strlen(ProblemReport::kLogHeading));
    const unsigned long written = prepared.linesWritten.load(std::memory_order_acquire);
    const unsigned long kept = static_cast<unsigned long>(CrashGuard::kLogLines);
    for (unsigned long i = written > kept ? written - kept : 0; i < written; ++i) {
        const Prepared::Line& line = prepared.lines[i % kept];
        ProblemReport::WriteAll(fd, "# ", 2);
        ProblemReport::WriteAll(fd, line.text, std::min(line.size, sizeof line.text));
        ProblemReport::WriteAll(fd, "\n", 1);
    }
    close(fd);
    Say("deskforge: crashed; a problem report is in ");
    Say(path);
    Say("\n");
}

void OnFatalSignal(int signal) {
    if (dying.exchange(1) != 0) WaitForTheReport();
    dyingOf = signal;
    const std::string* headings = prepared.headings[prepared.current.load(std::memory_order_acquire)];
    for (int i = 0; i < kCauseCount; ++i)
        if (kCauses[i].signal == signal) WriteReport(headings[i]);
    Die(signal);
}

void OnTerminate() {
    // Not a signal handler: it may allocate, so the reason says what was thrown.
    std::string reason = "crash: an exception nobody caught";
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& e) {
            reason += ": ";
            reason += e.what();
        } catch (...) {
        }
    }
    if (dying.exchange(1) != 0) WaitForTheReport();
    dyingOf = SIGABRT;
    WriteReport(prepared.report->Heading(reason));
    Die(SIGABRT);
}

void KeepLine(std::string_view text) {
    const unsigned long n = prepared.linesWritten.load(std::memory_order_relaxed);
    Prepared::Line& line = prepared.lines[n % static_cast<unsigned long>(CrashGuard::kLogLines)];
    line.size = std::min(text.size(), sizeof line.text);
    std::memcpy(line.text, text.data(), line.size);
    // One comment line each in the report.
    std::replace(line.text, line.text + line.size, '\n', ' ');
    prepared.linesWritten.store(n + 1, std::memory_order_release);
}

}  // namespace

CrashGuard::CrashGuard(ProblemReport& report, df::Log& log) : log_(log) {
    prepared.report = &report;
    const std::string& folder = report.Folder();
    const size_t size = std::min(folder.size(), sizeof prepared.folder - 1);
    std::memcpy(prepared.folder, folder.data(), size);
    prepared.folder[size] = '\0';
    prepared.linesWritten.store(0);
    for (const std::string& line : log.Lines()) KeepLine(line);
    log.SetSink(KeepLine);
    Refresh();

    stack_t stack = {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, &prepared.previousStack);
    struct sigaction action = {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // Not deferred: the handler's own raise, or a fault inside it, ends the program at once.
    action.sa_flags = SA_ONSTACK | SA_NODEFER | SA_RESETHAND;
    for (int i = 0; i < kCauseCount; ++i) sigaction(kCauses[i].signal, &action, &prepared.previous[i]);
    sigaction(SIGALRM, nullptr, &prepared.previousAlarm);
    prepared.previousTerminate = std::set_terminate(OnTerminate);
}

CrashGuard::~CrashGuard() {
    std::set_terminate(prepared.previousTerminate);
    for (int i = 0; i < kCauseCount; ++i) sigaction(kCauses[i].signal, &prepared.previous[i], nullptr);
    sigaction(SIGALRM, &prepared.previousAlarm, nullptr);
    sigaltstack(&prepared.previousStack, nullptr);
    log_.SetSink(nullptr);
    prepared.report = nullptr;
}

void CrashGuard::Refresh() {
    const int next = 1 - prepared.current.load();
    for (int i = 0; i < kCauseCount; ++i)
        prepared.headings[next][i] = prepared.report->Heading(kCauses[i].reason);
    prepared.current.store(next, std::memory_order_release);
}

}  // namespace app
