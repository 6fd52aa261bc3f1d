/*
 * Builds a problem report that is also a console script, and stores it under a name not yet taken.
 * Report drives the chain: Text joins Heading, Record and the newest log lines, Write opens a file
 * with OpenFresh and fills it with WriteAll, and a delivery, when set, gives the notice. FileName,
 * OpenFresh and WriteAll are static and work in the caller's buffers, so they need no report
 * object and no heap.
 */
#include "app/ProblemReport.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>

#include "app/SessionRecord.h"
#include "platform/core/Log.h"

namespace app {

namespace {

// The lead sets the version for a release build; every other build says what it is.
#ifdef DESKFORGE_VERSION
constexpr const char* kVersion = DESKFORGE_VERSION;
#else
constexpr const char* kVersion = "development build";
#endif

std::string Build() {
#if defined(__clang__)
    // clang defines __GNUC__ as well, so it has to be tested first.
    std::string build = "clang " __clang_version__;
#elif defined(__GNUC__)
    std::string build = "g++ " __VERSION__;
#else
    std::string build = "an unknown compiler";
#endif
#ifdef NDEBUG
    build += ", optimised";
#else
    build += ", debug";
#endif
#ifdef __EMSCRIPTEN__
    build += ", web page";
#else
    build += ", desktop";
#endif
    return build;
}

std::string System() {
    utsname name{};
    if (uname(&name) != 0) return "unknown";
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

// Digits of value into out, right-aligned in width places.
char* Digits(char* out, unsigned long long value, int width) {
    // Fills from the last place back, so 7 in two places gives "07". Digits beyond the width are
    // dropped and no terminator is written; the returned pointer is where the next part goes.
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

// Zero still takes one place; 100 takes three.
int DecimalWidth(unsigned value) {
    int width = 1;
    while (value >= 10) {
        value /= 10;
        ++width;
    }
    return width;
}

// The session's record as the game keeps it; empty while it keeps none.
std::string SessionRecordText() {
    // Looked up each time a report is made, so a record started after the ProblemReport was built
    // is found too.
    const SessionRecord* record = SessionRecord::Current();
    return record ? record->RecentScript() : std::string();
}

// The player is told the whole path, wherever the game was started from.
std::string Absolute(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec).lexically_normal();
    // "." comes back as the working folder with a trailing slash, which would double in the paths.
    if (!absolute.has_filename()) absolute = absolute.parent_path();
    // If the absolute path cannot be worked out, the folder is used as given.
    return ec ? folder : absolute.string();
}

}  // namespace

// folder_ is built from dataFolder_, so dataFolder_ must stay declared before it: members are
// initialised in the order of declaration.
ProblemReport::ProblemReport(std::string dataFolder, df::Log* log)
    : dataFolder_(Absolute(dataFolder)),
      folder_(dataFolder_ + "/reports"),
      log_(log),
      record_(SessionRecordText) {}

ProblemReport::~ProblemReport() {
    // A reporter installed later in this one's place is left alone.
    if (Installed() == this) Install(nullptr);
}

// Prefixes every line, so a line feed inside a reason or log line cannot turn the rest into a
// command when the report is played as a script. "a\nb" gives two comment lines, a final line feed
// adds no third, and empty text gives one bare "# ".
std::string ProblemReport::Comment(const std::string& text) {
    std::string out;
    size_t from = 0;
    for (;;) {
        const size_t end = text.find('\n', from);
        out += "# " + text.substr(from, end == std::string::npos ? std::string::npos : end - from) + "\n";
        if (end == std::string::npos || end + 1 == text.size()) return out;
        from = end + 1;
    }
}

std::string ProblemReport::Heading(const std::string& reason) const {
    std::string heading = kTitle + Comment("Reason: " + reason) +
                          Comment(std::string("Version: ") + kVersion) + Comment("Build: " + Build()) +
                          Comment("System: " + (system_.empty() ? System() : system_));
    if (!glRenderer_.empty()) heading += Comment("GL renderer: " + glRenderer_);
    heading += Comment("Data folder: " + dataFolder_);
    heading += "# Plays again with: deskforge --headless --data-dir EMPTY_FOLDER --script THIS_FILE\n";
    return heading;
}

std::string ProblemReport::Record() const {
    std::string record = record_ ? record_() : std::string();
    if (record.empty()) return kNoRecord;
    // Keeps the log heading that follows on a line of its own.
    if (record.back() != '\n') record += '\n';
    return record;
}

std::string ProblemReport::Text(const std::string& reason) const {
    std::string text = Heading(reason) + Record();
    if (!log_) return text;
    const std::vector<std::string> lines = log_->Lines();
    text += kLogHeading;
    // With 250 lines it starts at 150; the size test keeps the unsigned subtraction from wrapping
    // when there are fewer than kLogLines.
    for (size_t i = lines.size() > kLogLines ? lines.size() - kLogLines : 0; i < lines.size(); ++i)
        text += Comment(lines[i]);
    return text;
}

std::string ProblemReport::Write(const std::string& text, std::string& error) const {
    char path[kPathSize];
    const int fd = OpenFresh(folder_.c_str(), static_cast<long long>(std::time(nullptr)), path);
    if (fd < 0) {
        error = "no report can be made in " + folder_ + " (" + std::strerror(errno) + ")";
        return {};
    }
    const bool written = WriteAll(fd, text.data(), text.size());
    // close may change errno, so the reason for a failed write is kept before it.
    const int savedErrno = errno;
    // close comes first in the test so that the file is closed even after a failed write; its own
    // failure also counts, as some errors show up only then.
    if (close(fd) != 0 || !written) {
        error = "the report " + std::string(path) + " could not be written whole (" +
                std::strerror(written ? errno : savedErrno) + ")";
        return {};
    }
    return path;
}

std::string ProblemReport::Report(const std::string& reason) {
    // The text is made before the log lines below are written, so a report does not mention its
    // own writing.
    const std::string text = Text(reason);
    std::string error;
    const std::string path = Write(text, error);
    if (path.empty()) {
        if (log_) log_->Write("Problem report: " + error);
        return "The problem report could not be written: " + error;
    }
    if (log_) log_->Write("Problem report written to " + path);
    if (delivery_) return delivery_(path, text);
    return "A problem report is in " + path;
}

// With a 32-bit number the name takes at most 41 bytes, terminator included, which fits kNameSize.
void ProblemReport::FileName(long long utcSeconds, unsigned number, char* out) {
    // Days since 1970 to the civil date (H. Hinnant's algorithm): gmtime may lock, this cannot.
    long long days = utcSeconds / 86400;
    long long secs = utcSeconds % 86400;
    // Division rounds toward zero, so a time before 1970 needs a step back: -1 becomes day -1 at
    // second 86399.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    // Counts days from 1 March of year 0, so that a leap day falls at the end of its year. Day 59
    // after 1970 began becomes 719527: era 4, year 370 of the era, day 0 of that year, hence
    // 1970-03-01.
    days += 719468;
    // An era is 400 years, or 146097 days; the adjustment rounds down for negative days.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, and each run of five from there has 153 days.
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year.
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);

    char* p = out;
    for (const char* s = "problem-"; *s; ++s) *p++ = *s;
    p = Digits(p, static_cast<unsigned long long>(year < 0 ? 0 : year % 10000), 4);
    *p++ = '-';
    p = Digits(p, static_cast<unsigned long long>(month), 2);
    *p++ = '-';
    p = Digits(p, static_cast<unsigned long long>(day), 2);
    *p++ = '-';
    p = Digits(p, static_cast<unsigned long long>(secs / 3600), 2);
    p = Digits(p, static_cast<unsigned long long>(secs / 60 % 60), 2);
    p = Digits(p, static_cast<unsigned long long>(secs % 60), 2);
    *p++ = '-';
    p = Digits(p, number, DecimalWidth(number));
    for (const char* s = ".txt"; *s; ++s) *p++ = *s;
    *p = '\0';
}

int ProblemReport::OpenFresh(const char* folder, long long utcSeconds, char* path) {
    // An existing folder is fine. Only the last part of the path is made, so the data folder must
    // already exist.
    if (mkdir(folder, 0700) != 0 && errno != EEXIST) return -1;
    const size_t folderLength = std::strlen(folder);
    // Checked before copying, so the folder, the slash and the longest name fit in path.
    if (folderLength + 1 + kNameSize >= kPathSize) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(path, folder, folderLength);
    path[folderLength] = '/';
    for (unsigned number = 1; number < 100000; ++number) {
        FileName(utcSeconds, number, path + folderLength + 1);
        // O_EXCL makes checking and creating one step: a taken name fails with EEXIST and the next
        // number is tried, even if another process made the file a moment ago.
        const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // An error other than EEXIST ends the search at once, leaving errno for Write's message.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// write may take just part of the bytes, so the loop goes on from where it stopped. An interrupted
// call is repeated, while a result of 0 counts as failure, or the loop might never end.
bool ProblemReport::WriteAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace app
