/*
 * Writes a live store out to a standalone file and brings one back in, with CopyDatabase doing the
 * page copy in both directions. KeepDailyBackup commits what is pending, has BackUpTo make the
 * day's copy and then thins out the older ones. Restore checks the incoming file, keeps the
 * current save through BackUpTo, and only then overwrites the open database and reloads memory_
 * from it. Problems come back as text, and an empty string means success.
 */
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/sqlite/SqlitePreferenceStore.h"
#include "platform/sqlite/SqliteRows.h"
#include "platform/sqlite/StoreFiles.h"

// Copies of the store in and out through SQLite's backup API, which copies a consistent picture of
// a live database page by page, -wal included.
namespace df {

namespace fs = std::filesystem;
using namespace sqlite_rows;
using namespace store_files;

namespace {

// Every page of `from` into `to`, in one go.
int CopyDatabase(sqlite3* from, sqlite3* to) {
    // A failed init leaves its error on the destination connection, hence the errcode of `to`.
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) return sqlite3_errcode(to);
    const int step = sqlite3_backup_step(backup, -1);
    // Finish has to run whatever the step returned, since it frees the backup object. It does not
    // report a busy or locked step, so an unfinished step's own code takes precedence.
    const int finish = sqlite3_backup_finish(backup);
    return step == SQLITE_DONE ? finish : step;
}

// Compares the files themselves and not their names, so a link or another spelling of the path
// still matches. A path that does not exist counts as different.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

}  // namespace

// The copy is built under a .part name and renamed at the end, so `file` never holds a
// half-written backup.
std::string SqlitePreferenceStore::BackUpTo(const std::string& file) {
    if (!upsert_) return problem_.empty() ? "the save file is not open" : problem_;
    const std::string part = file + ".part";
    std::error_code ec;
    // The open below would accept a leftover .part, so it starts from nothing.
    fs::remove(part, ec);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(part.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    LocalDb copy(raw, &sqlite3_close);
    if (rc == SQLITE_OK) rc = CopyDatabase(db_.get(), copy.get());
    // The message belongs to the connection, so it is copied out before the connection closes; db_
    // stands in when the open gave no handle at all.
    std::string error = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(copy ? copy.get() : db_.get());
    // The copy is in WAL mode as the store is: fold it into one file before it is moved.
    if (rc == SQLITE_OK && Exec(copy.get(), "PRAGMA journal_mode=DELETE") != SQLITE_OK)
        error = sqlite3_errmsg(copy.get());
    // Closed before the rename, so no connection is left on the file while it moves.
    copy.reset();
    if (error.empty()) fs::rename(part, file, ec);
    if (error.empty() && ec) error = ec.message();
    if (!error.empty()) fs::remove(part, ec);
    return error;
}

void SqlitePreferenceStore::KeepDailyBackup(const std::string& day) {
    if (!upsert_) return;
    const fs::path backups = fs::path(path_).parent_path() / "backups";
    const fs::path today = backups / ("prefs-" + day + ".sqlite");
    std::error_code ec;
    if (fs::exists(today, ec)) return;
    fs::create_directories(backups, ec);
    // BackUpTo copies the database and not memory_, so pending writes have to be in the database
    // first.
    CommitPending(false, false);
    if (const std::string error = BackUpTo(today.string()); !error.empty()) {
        log_.Write("Preference store " + path_ + ": no backup today (" + error + ")");
        return;
    }
    // Named by day, so the oldest sort first.
    std::vector<fs::path> daily;
    for (const auto& entry : fs::directory_iterator(backups, ec)) {
        const std::string name = entry.path().filename().string();
        // 6 characters of prefix, 10 of day and 7 of suffix make 23, with the suffix starting at
        // 16. The name before-restore-1.sqlite is also 23 long, and the prefix test is what keeps
        // it from being deleted here.
        if (name.size() == 23 && name.rfind("prefs-", 0) == 0 && name.find(".sqlite") == 16 &&
            entry.is_regular_file(ec))
            daily.push_back(entry.path());
    }
    std::sort(daily.begin(), daily.end());
    // Written as a sum because size() is unsigned and a subtraction would wrap when there are few
    // files. With 5 files and 3 to keep, indexes 0 and 1 are removed.
    for (size_t i = 0; i + kBackupsKept < daily.size(); ++i) fs::remove(daily[i], ec);
}

std::string SqlitePreferenceStore::Restore(const std::string& file, bool onlyCheck) {
    if (!upsert_) return problem_.empty() ? "the save file is not open" : problem_;
    std::error_code ec;
    // Anything but a plain file (a folder, a FIFO that would block, a device) is refused before it
    // is opened.
    const fs::file_status status = fs::status(file, ec);
    if (ec || !fs::exists(status)) return "there is no file " + file;
    if (!fs::is_regular_file(status)) return file + " is not a regular file";
    // The empty suffix tests the database itself, the others its companions.
    for (const char* own : {"", "-wal", "-shm", "-journal"})
        if (SameFile(file, path_ + own)) return file + " is the live save itself";

    LocalDb source = OpenReading(FileUri(file, "mode=ro"));
    if (!source) source = OpenReading(FileUri(file, "immutable=1"));
    if (!source) return file + " cannot be opened";
    std::string verdict;
    // quick_check gives the single row "ok" for a sound file and one row per problem otherwise, so
    // the first row decides.
    int rc = EachRow(source.get(), "PRAGMA quick_check", [&](sqlite3_stmt* s) {
        if (verdict.empty()) verdict = ColumnBytes(s, 0);
    });
    if (rc != SQLITE_OK || verdict != "ok")
        return file + " is not a readable save (" + sqlite3_errmsg(source.get()) + ")";
    if (TableShape(source.get(), rc) != Shape::Ours || rc != SQLITE_OK)
        return file + " is not a save of this game";

    // Up to here the live save has not been touched.
    if (onlyCheck) return {};
    // What is replaced stays within reach.
    CommitPending(false, false);
    const fs::path backups = fs::path(path_).parent_path() / "backups";
    fs::create_directories(backups, ec);
    const std::string kept = FreeName([&backups](int n) {
        return (backups / ("before-restore-" + std::to_string(n) + ".sqlite")).string();
    });
    if (kept.empty()) return "no free name to keep the current save under";
    if (const std::string error = BackUpTo(kept); !error.empty())
        return "the current save could not be kept in " + kept + " (" + error + ")";

    // Overwrites the contents of the open database, so db_ stays the same connection. A copy that
    // does not finish is rolled back, and memory_ is replaced only after success.
    rc = CopyDatabase(source.get(), db_.get());
    if (rc != SQLITE_OK) return "copying " + file + " in failed (" + sqlite3_errmsg(db_.get()) + ")";
    MemoryPreferenceStore loaded;
    Load(db_.get(), loaded);
    memory_ = std::move(loaded);
    pending_.clear();
    written_.clear();
    readAsDefault_.clear();
    toAside_.clear();
    log_.Write("Preference store " + path_ + ": restored " + file + "; the save it replaced is kept in " +
               kept);
    return {};
}

}  // namespace df
