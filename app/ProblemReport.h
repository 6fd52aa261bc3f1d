#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/ProblemReporter.h"

namespace df {
class Log;
}

namespace app {

// A report of the session for the player to send us, written into <data folder>/reports/. The
// report is itself a console script, so `--script REPORT` plays the session again as it stands:
// comment lines with the reason, the game's version and build, the system, the GL renderer and
// the data folder; then the record of the session's last minutes as it was kept; then the log's
// newest lines as comments. Nothing of the save goes in beyond what the record holds.
//
// Files are named problem-YYYY-MM-DD-HHMMSS-N.txt in UTC, N counting up from 1 past any file of
// that second already there, so no report ever replaces another.
class ProblemReport final : public df::ProblemReporter {
public:
    // The record's text: a console script of the session so far.
    using RecordSource = std::function<std::string()>;
    // Where a written report goes next (the page offers it for download); gives the notice.
    using Delivery = std::function<std::string(const std::string& path, const std::string& text)>;

    static constexpr size_t kLogLines = 100;
    // Room for the full path of a report, made ready before a crash needs it.
    static constexpr size_t kPathSize = 4096;
    static constexpr const char* kTitle = "# Deskforge problem report\n";
    static constexpr const char* kLogHeading = "# The log's newest lines:\n";
    static constexpr const char* kNoRecord = "# No record of this session was kept.\n";

    // log may be null: the report then has no log lines. The record is the game's own until a
    // source is set.
    ProblemReport(std::string dataFolder, df::Log* log);
    // Uninstalls itself when it is the reporter installed.
    ~ProblemReport() override;
    ProblemReport(const ProblemReport&) = delete;
    ProblemReport& operator=(const ProblemReport&) = delete;

    void SetRecordSource(RecordSource source) { record_ = std::move(source); }
    void SetGlRenderer(std::string name) { glRenderer_ = std::move(name); }
    // What the system is called where the program cannot ask it (a browser's own name).
    void SetSystem(std::string name) { system_ = std::move(name); }
    void SetDelivery(Delivery delivery) { delivery_ = std::move(delivery); }

    // <data folder>/reports
    const std::string& Folder() const { return folder_; }
    // The comment lines from the title to the data folder.
    std::string Heading(const std::string& reason) const;
    // The record's text, ending in a line feed; a comment when there is none.
    std::string Record() const;
    // Text as comment lines, each "# " and one of its lines.
    static std::string Comment(const std::string& text);
    std::string Text(const std::string& reason) const;

    // Writes a report's text: its path, or empty and why not in error.
    std::string Write(const std::string& text, std::string& error) const;
    // Writes the report and gives the notice that says where it is.
    std::string Report(const std::string& reason) override;

    // What follows is safe in a signal handler: no allocation, no lock, only system calls.
    // The name of the report written at utcSeconds with its number: out needs kNameSize bytes.
    static constexpr size_t kNameSize = 48;
    static void FileName(long long utcSeconds, unsigned number, char* out);
    // Makes folder when it is missing and opens a new report file in it for writing, its path in
    // path (kPathSize bytes); -1 when none can be made.
    static int OpenFresh(const char* folder, long long utcSeconds, char* path);
    static bool WriteAll(int fd, const char* bytes, size_t size);

private:
    std::string dataFolder_;
    std::string folder_;
    df::Log* log_;
    RecordSource record_;
    std::string glRenderer_;
    std::string system_;
    Delivery delivery_;
};

}  // namespace app
