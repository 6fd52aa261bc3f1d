/*
 * Exercises a problem report from its text to its file in the reports folder under the data
 * folder, and three ways one comes about: the player asks, a save fails, or the program crashes.
 * The first two go through the reporter installed in ProblemReporter, a setting shared by the
 * whole process, so a test that installs one ends by clearing it while its report still exists.
 * Crashes go through CrashGuard instead, in child processes whose files the parent reads
 * afterwards.
 */
#include "app/ProblemReport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/CrashGuard.h"
#include "platform/core/Log.h"
#include "platform/services/ProblemReporter.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// A record as the game keeps one: a console script, here without its last line feed.
const char* const kRecord = "set int Revenue 4321\nwait 1\nclick StartBusiness";

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<fs::path> Reports(const fs::path& dataFolder) {
    std::vector<fs::path> found;
    // Iterating a folder that does not exist would throw, and no reports folder simply means no
    // report yet.
    if (!fs::exists(dataFolder / "reports")) return found;
    // directory_iterator gives no fixed order, so callers take the first entry only after checking
    // that there is just one.
    for (const auto& entry : fs::directory_iterator(dataFolder / "reports")) found.push_back(entry.path());
    return found;
}

// A last line counts with or without its line feed, so kRecord gives three lines and a closing
// line feed adds no empty one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// However the data folder was spelled on the command line, the player is told one clean path.
TEST(ProblemReport, TellsTheDataFolderAsOneCleanPath) {
    ScratchDir dir("report-path");
    const std::string clean = dir.path.string();
    for (const std::string& spelled : {clean, clean + "/", clean + "/.", clean + "//./"}) {
        app::ProblemReport report(spelled, nullptr);
        EXPECT_EQ(report.Folder(), clean + "/reports") << spelled;
    }
}

TEST(ProblemReport, IsAScriptOfTheRecordBetweenCommentsWithTheReasonFactsAndNewestLog) {
    ScratchDir dir("report");
    df::Log log;
    for (size_t i = 0; i < app::ProblemReport::kLogLines + 5; ++i) log.Write("line " + std::to_string(i));
    log.Write("two\nparts");
    app::ProblemReport report(dir.path.string(), &log);
    report.SetRecordSource([] { return kRecord; });
    report.SetGlRenderer("llvmpipe (LLVM 15)");

    // The reason holds a line break: its second part needs a comment mark of its own, or it would
    // stand in the script as a command.
    const std::vector<std::string> lines = Lines(report.Text("crash: boom\nat the desk"));
    ASSERT_GT(lines.size(), 12u);
    EXPECT_EQ(lines[0], "# Deskforge problem report");
    EXPECT_EQ(lines[1], "# Reason: crash: boom");
    EXPECT_EQ(lines[2], "# at the desk");
    const std::string text = report.Text("x");
    EXPECT_NE(text.find("\n# GL renderer: llvmpipe (LLVM 15)\n"), std::string::npos);
    EXPECT_NE(text.find("\n# Data folder: " + dir.path.string() + "\n"), std::string::npos);
    EXPECT_NE(text.find("\n# Version: "), std::string::npos);
    EXPECT_NE(text.find("\n# System: "), std::string::npos);

    // Every line that is not a comment is the record's, in its order, and the log comes last:
    // its newest lines only, each line of a line a comment of its own.
    std::vector<std::string> script;
    for (const std::string& line : lines)
        if (line.empty() || line[0] != '#') script.push_back(line);
    EXPECT_EQ(script, Lines(kRecord));
    const auto heading = std::find(lines.begin(), lines.end(), "# The log's newest lines:");
    ASSERT_NE(heading, lines.end());
    // kRecord ends without a line feed, so the report has to add one or the heading would run on
    // from the last command.
    EXPECT_EQ(*(heading - 1), "click StartBusiness");
    const std::vector<std::string> logged(heading + 1, lines.end());
    // The limit counts log entries, not printed lines: the entry that spans two lines makes one
    // more.
    ASSERT_EQ(logged.size(), app::ProblemReport::kLogLines + 1);
    EXPECT_EQ(logged.front(), "# line 6");
    EXPECT_EQ(logged[logged.size() - 2], "# two");
    EXPECT_EQ(logged.back(), "# parts");

    report.SetRecordSource([] { return std::string(); });
    EXPECT_NE(report.Text("x").find(app::ProblemReport::kNoRecord), std::string::npos);
}

TEST(ProblemReport, IsNamedByItsUtcSecondAndANumberAndNeverReplacesAnother) {
    struct Case {
        long long seconds;
        unsigned number;
        const char* name;
    };
    const Case cases[] = {
        {0, 1, "problem-1970-01-01-000000-1.txt"},
        {951786061, 12, "problem-2000-02-29-010101-12.txt"},
        {4102444799, 4294967295u, "problem-2099-12-31-235959-4294967295.txt"},
    };
    // 951786061 is 01:01:01 on a leap day, and 4294967295 is the largest 32-bit unsigned number,
    // so the name buffer is tried with ten digits at its end.
    for (const Case& c : cases) {
        char name[app::ProblemReport::kNameSize];
        app::ProblemReport::FileName(c.seconds, c.number, name);
        EXPECT_STREQ(name, c.name);
    }

    ScratchDir dir("report");
    const std::string folder = (dir.path / "reports").string();
    char path[app::ProblemReport::kPathSize];
    for (const char* expected : {"-1.txt", "-2.txt", "-3.txt"}) {
        // The second is the same each time, so the number has to move on to the next free one, and
        // path receives the name that was taken.
        const int fd = app::ProblemReport::OpenFresh(folder.c_str(), 1798216658, path);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(app::ProblemReport::WriteAll(fd, expected, 6));
        close(fd);
        EXPECT_EQ(std::string(path), folder + "/problem-2026-12-25-163738" + expected);
    }
    EXPECT_EQ(Read(folder + "/problem-2026-12-25-163738-1.txt"), "-1.txt");
}

TEST(ProblemReport, ThePlayerIsToldWhereItIsOrWhyThereIsNone) {
    ScratchDir dir("report");
    df::Log log;
    log.Write("Level 0");
    app::ProblemReport report(dir.path.string(), &log);
    report.SetRecordSource([] { return kRecord; });
    // Constructing a report is not enough: until one is installed the player gets a fixed notice
    // and nothing is written.
    EXPECT_EQ(df::ProblemReporter::ReportForPlayer(), df::ProblemReporter::kNoReporter);
    EXPECT_TRUE(Reports(dir.path).empty());

    df::ProblemReporter::Install(&report);
    const std::string notice = df::ProblemReporter::ReportForPlayer();
    const std::vector<fs::path> written = Reports(dir.path);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(notice, "A problem report is in " + written[0].string());
    const std::string text = Read(written[0]);
    EXPECT_EQ(Lines(text)[1], "# Reason: the player's report");
    EXPECT_NE(text.find("\n# Level 0\n"), std::string::npos);

    // A data folder where no folder can be made: nothing is written, and the notice says so.
    ScratchDir other("report");
    // The data folder's path is a plain file, so no reports folder can be made under it. The
    // temporary stream closes at the end of the statement, so the text is written out before the
    // attempt.
    std::ofstream(other.path / "blocked") << "a file";
    app::ProblemReport blocked((other.path / "blocked").string(), &log);
    df::ProblemReporter::Install(&blocked);
    EXPECT_EQ(df::ProblemReporter::ReportForPlayer().rfind("The problem report could not be written: ", 0),
              0u);
    EXPECT_EQ(Read(other.path / "blocked"), "a file");
    df::ProblemReporter::Install(nullptr);
}

// Another program holds the save's write lock, so every commit fails, and the disk comes back
// and fails again: one report for the kind of failure, told once.
TEST(ProblemReport, ASaveThatFailsWritesOneReportPerKindOfFailure) {
    ScratchDir dir("report");
    df::Log log;
    app::ProblemReport report(dir.path.string(), &log);
    df::ProblemReporter::Install(&report);
    const std::string path = (dir.path / "prefs.sqlite").string();
    auto store = df::SqlitePreferenceStore::Open(path, log);
    store->SetInt("Revenue", 1);
    store->Commit();
    ASSERT_TRUE(Reports(dir.path).empty());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    auto fail = [&](int value) {
        // IMMEDIATE takes the write lock at once, with nothing written, and holds it until the
        // ROLLBACK.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        store->SetInt("Revenue", value);
        store->Commit();
        // The second commit fails while the first failure still stands, which must not count as a
        // new one.
        store->Commit();
        ASSERT_FALSE(store->SaveProblem().empty());
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        // With the lock gone this commit goes through and clears the problem, so the next call of
        // fail starts a new failure rather than continuing the old.
        store->Commit();
        ASSERT_TRUE(store->SaveProblem().empty());
    };
    fail(2);
    const std::vector<fs::path> written = Reports(dir.path);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_NE(Read(written[0]).find("# Reason: save failed: Preference store " + path + " could not save"),
              std::string::npos);
    EXPECT_EQ(df::ProblemReporter::TakeNotice(), "A problem report is in " + written[0].string());
    EXPECT_EQ(df::ProblemReporter::TakeNotice(), "");
    fail(3);
    EXPECT_EQ(Reports(dir.path).size(), 1u);
    EXPECT_EQ(df::ProblemReporter::TakeNotice(), "");
    sqlite3_close(other);
    df::ProblemReporter::Install(nullptr);
}

// The guard's handlers end the program, so each case runs in a child of its own (forked, so it
// writes where the test looks).
TEST(CrashGuardDeathTest, ACrashWritesTheReportAndDiesOfTheSameSignal) {
    struct Case {
        const char* name;
        int signal;
        const char* reason;
        void (*crash)();
    };
    const Case cases[] = {
        {"exception", SIGABRT, "# Reason: crash: an exception nobody caught: the desk is on fire",
         // Out of the test's reach: nothing catches it.
         [] { std::thread([] { throw std::runtime_error("the desk is on fire"); }).join(); }},
        {"signal", SIGBUS, "# Reason: crash: signal SIGBUS (bad memory access)", [] { raise(SIGBUS); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("report");
        // The scratch folder is made before the fork, so parent and child share its path. An
        // exception leaving a thread's function calls std::terminate, which aborts, hence SIGABRT.
        // Dying by the signal also means the child runs no destructors, so the folder is still
        // there for the parent to read.
        EXPECT_EXIT(
            {
                df::Log log;
                log.Write("Level 0");
                app::ProblemReport report(dir.path.string(), &log);
                report.SetRecordSource([] { return kRecord; });
                const app::CrashGuard guard(report, log);
                log.Write("a line after the guard");
                c.crash();
            },
            testing::KilledBySignal(c.signal), "a problem report is in");
        const std::vector<fs::path> written = Reports(dir.path);
        ASSERT_EQ(written.size(), 1u);
        const std::string text = Read(written[0]);
        EXPECT_EQ(Lines(text)[1], c.reason);
        // The record and both log lines, from before and after the guard was set up, must be in
        // the file, so a copy of the log taken at set-up would not do.
        EXPECT_NE(text.find(std::string("\n") + kRecord +
                            "\n# The log's newest lines:\n# Level 0\n# a line after the guard\n"),
                  std::string::npos)
            << text;
    }
}
