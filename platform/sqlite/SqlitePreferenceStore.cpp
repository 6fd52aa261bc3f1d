/*
 * Keeps preferences in memory and writes changed keys to SQLite in batches. The setters update
 * memory_ and note the key in pending_; CommitPending later writes each noted key's current value
 * in one transaction, so many changes to one key cost one row. Before that, KeepOriginalsAside
 * copies out rows that could not be read and are about to be replaced. Syncs to disk are spaced by
 * SyncDue, and WalGrew leaves checkpoints to the checkpointer. Archive closes everything, moves
 * the file away and attaches again.
 */
#include "platform/sqlite/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/services/ProblemReporter.h"
#include "platform/sqlite/SqliteRows.h"
#include "platform/sqlite/StoreFiles.h"

namespace df {

namespace fs = std::filesystem;
using namespace sqlite_rows;
using namespace store_files;

void SqlitePreferenceStore::CloseDb::operator()(sqlite3* db) const {
    sqlite3_close(db);
}
void SqlitePreferenceStore::Finalize::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

SqlitePreferenceStore::SqlitePreferenceStore(Key, std::string path, Log& log)
    : path_(std::move(path)), log_(log), clock_([] {
          // A steady clock, so setting the system time neither delays nor hurries a sync.
          return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      }) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // A clean quit keeps every write, also those of a frame that never ended.
    CommitPending(true, false);
    // Released only after the last commit, which may still call WalGrew and through it the
    // checkpointer.
    checkpointer_.reset();
}

// ---- reads and writes ---------------------------------------------------------------------------

void SqlitePreferenceStore::Changed(std::string_view key) {
    if (written_.find(key) == written_.end()) written_.emplace(key);
    // Without the upsert statement nothing can reach the disk and the value lives in memory only;
    // written_ is still kept for ReadAsDefault.
    if (!upsert_) return;
    if (pending_.find(key) == pending_.end()) pending_.emplace(key);
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    memory_.SetInt(key, value);
    Changed(key);
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    memory_.SetFloat(key, value);
    Changed(key);
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    memory_.SetString(key, value);
    Changed(key);
}

void SqlitePreferenceStore::Remove(std::string_view key) {
    memory_.Remove(key);
    Changed(key);
}

bool SqlitePreferenceStore::PrepareBatch() {
    // begin_ also tells whether the batch is set up, which is why a failed preparation resets it:
    // the next commit then tries again.
    if (begin_) return true;
    auto prepare = [this](const char* sql, Statement& into) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        into.reset(stmt);
        return rc == SQLITE_OK;
    };
    if (!prepare("BEGIN IMMEDIATE", begin_) || !prepare("COMMIT", commit_) ||
        !prepare("ROLLBACK", rollback_)) {
        begin_.reset();
        return false;
    }
    // The order matters: SQLite builds its automatic checkpoint on the same single hook, so
    // turning it off after installing WalGrew would remove WalGrew.
    sqlite3_wal_autocheckpoint(db_.get(), 0);
    sqlite3_wal_hook(db_.get(), &SqlitePreferenceStore::WalGrew, this);
    checkpointer_ = std::make_unique<WalCheckpointer>(path_);
    return true;
}

int SqlitePreferenceStore::WalGrew(void* self, sqlite3*, const char*, int pages) {
    // SQLite's own limit (about 4 MB of WAL), now reached off the frame.
    constexpr int kCheckpointPages = 1000;
    if (pages >= kCheckpointPages) static_cast<SqlitePreferenceStore*>(self)->checkpointer_->Request();
    // SQLite passes the hook's result on to the commit that called it, so anything else would make
    // a finished commit look failed.
    return SQLITE_OK;
}

// Takes the value as it is now, not as it was when the key was noted; a key no longer in memory
// was removed, so its row is deleted. SQLITE_DONE means success either way.
int SqlitePreferenceStore::WriteRow(const std::string& key) {
    const auto& values = memory_.Values();
    const auto found = values.find(key);
    if (found != values.end()) return StepUpsert(upsert_.get(), key, found->second);
    // SQLITE_STATIC makes no copy, so key must stay alive until the binding is cleared below.
    sqlite3_bind_text64(delete_.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    const int rc = sqlite3_step(delete_.get());
    sqlite3_reset(delete_.get());
    sqlite3_clear_bindings(delete_.get());
    return rc;
}

bool SqlitePreferenceStore::SyncDue() const {
    return !synced_ || clock_() - lastSync_ >= kSyncSeconds;
}

// quiet keeps failures out of the log; durable makes the commit wait for the disk. On failure
// pending_ stays as it was.
void SqlitePreferenceStore::CommitPending(bool quiet, bool durable) {
    if (!upsert_) return;
    if (pending_.empty()) {
        if (!durable || !unsynced_) return;
        // Nothing new, but earlier commits are not on the disk yet: a row rewritten as it stands
        // takes them along with its own sync.
        if (memory_.Values().empty()) return;
        pending_.insert(memory_.Values().begin()->first);
    }
    // Must come before the rows are overwritten, and outside the batch, since it runs a
    // transaction of its own and SQLite does not nest them.
    KeepOriginalsAside(quiet);
    auto step = [](const Statement& stmt) {
        const int rc = sqlite3_step(stmt.get());
        sqlite3_reset(stmt.get());
        return rc;
    };
    if (!PrepareBatch()) {
        ReportWriteFailure(*pending_.begin(), sqlite3_errmsg(db_.get()), quiet);
        return;
    }
    // SQLite does not change this level inside a transaction, so it is raised before BEGIN.
    if (durable) Exec(db_.get(), "PRAGMA synchronous=FULL");
    int rc = step(begin_);
    // A failed BEGIN or COMMIT has no key of its own, so the first pending one stands for the
    // batch in the report.
    const std::string* failed = rc == SQLITE_DONE ? nullptr : &*pending_.begin();
    for (auto it = pending_.begin(); !failed && it != pending_.end(); ++it)
        if ((rc = WriteRow(*it)) != SQLITE_DONE) failed = &*it;
    if (!failed && (rc = step(commit_)) != SQLITE_DONE) failed = &*pending_.begin();
    if (durable) Exec(db_.get(), "PRAGMA synchronous=NORMAL");
    if (failed) {
        // The keys stay pending: the next frame tries again, and a disk that has room again gets
        // every one of them.
        const std::string key = *failed;
        const std::string why = sqlite3_errmsg(db_.get());
        // Some errors, a full disk among them, can make SQLite roll back by itself; only a
        // transaction still open needs it here.
        if (!sqlite3_get_autocommit(db_.get())) step(rollback_);
        ReportWriteFailure(key, why, quiet);
        return;
    }
    pending_.clear();
    writeFailing_ = false;
    // A synced commit takes the earlier unsynced ones along, because they sit before it in the
    // same WAL.
    unsynced_ = !durable;
    if (durable) {
        lastSync_ = clock_();
        synced_ = true;
    }
}

void SqlitePreferenceStore::ReportWriteFailure(const std::string& key, const std::string& why, bool quiet) {
    // One line per run of failures: a full disk would otherwise log every frame.
    if (writeFailing_ || quiet) return;
    writeFailing_ = true;
    failing_ = "Preference store " + path_ + " could not save \"" + key + "\" (" + why +
               "); the value is kept for this run";
    log_.Write(failing_);
    ProblemReporter::SaveFailed("write", failing_);
}

void SqlitePreferenceStore::ReadAsDefault(std::string_view key) const {
    // A key written in this run no longer has its unreadable original to protect. Checking
    // readAsDefault_ as well keeps a later read from marking a key again once its original has
    // been dealt with.
    if (written_.find(key) != written_.end() || readAsDefault_.find(key) != readAsDefault_.end()) return;
    readAsDefault_.emplace(key);
    toAside_.emplace(key);
}

PreferenceStore::Repairs SqlitePreferenceStore::Repaired() const {
    Repairs repairs = repairs_;
    repairs.reset = readAsDefault_.size();
    return repairs;
}

void SqlitePreferenceStore::KeepOriginalsAside(bool quiet) {
    std::vector<std::string> replaced;
    for (const std::string& key : pending_)
        if (toAside_.count(key)) replaced.push_back(key);
    if (replaced.empty()) return;
    // The name is chosen once, so later batches add to the same file.
    if (aside_.empty()) aside_ = FreeName(DamagedName(path_));
    sqlite3_stmt* raw = nullptr;
    bool ok = sqlite3_prepare_v2(db_.get(), "ATTACH DATABASE ?1 AS aside", -1, &raw, nullptr) == SQLITE_OK;
    LocalStatement attach(raw, &sqlite3_finalize);
    ok = ok && sqlite3_bind_text(attach.get(), 1, aside_.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
         sqlite3_step(attach.get()) == SQLITE_DONE;
    attach.reset();
    // Skips the first 13 characters of kCreateTable to put the schema name in front of the
    // table's; the number must follow any change to that text. The copy uses SELECT *, so both
    // tables need the same columns in the same order.
    const std::string create = std::string("CREATE TABLE IF NOT EXISTS aside.") + (kCreateTable + 13);
    ok = ok && Exec(db_.get(), create.c_str()) == SQLITE_OK && Exec(db_.get(), "BEGIN") == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(
                   db_.get(), "INSERT OR REPLACE INTO aside.prefs SELECT * FROM main.prefs WHERE key = ?1",
                   -1, &raw, nullptr) == SQLITE_OK;
    LocalStatement copy(raw, &sqlite3_finalize);
    for (auto it = replaced.begin(); ok && it != replaced.end(); ++it) {
        sqlite3_bind_text64(copy.get(), 1, it->data(), it->size(), SQLITE_STATIC, SQLITE_UTF8);
        ok = sqlite3_step(copy.get()) == SQLITE_DONE;
        sqlite3_reset(copy.get());
    }
    copy.reset();
    ok = ok && Exec(db_.get(), "COMMIT") == SQLITE_OK;
    if (!sqlite3_get_autocommit(db_.get())) Exec(db_.get(), "ROLLBACK");
    const std::string why = sqlite3_errmsg(db_.get());
    Exec(db_.get(), "DETACH DATABASE aside");
    // The marks go whether or not the copy worked: each key gets one attempt, and the batch then
    // writes over its row.
    for (const std::string& key : replaced) toAside_.erase(key);
    if (quiet) return;
    log_.Write(ok ? "Preference store " + path_ + ": kept the unreadable originals of " +
                        std::to_string(replaced.size()) + " values in " + aside_ + " before writing over them"
                  : "Preference store " + path_ + " could not keep unreadable values aside in " + aside_ +
                        " (" + why + ")");
}

void SqlitePreferenceStore::Commit() {
    CommitPending(false, SyncDue());
}

void SqlitePreferenceStore::Save() {
    if (!db_) return;
    CommitPending(false, SyncDue());
    if (!checkpointer_) return;
    // Checkpoints run apart from the commits that request them, so their failures are collected
    // and logged here.
    if (const std::string failure = checkpointer_->TakeFailure(); !failure.empty())
        log_.Write("Preference store " + path_ + " could not checkpoint (" + failure + ")");
}

PreferenceStore::Archived SqlitePreferenceStore::Archive(const std::string& name) {
    if (!db_) return {{}, problem_.empty() ? "the save file is not open" : problem_};
    CommitPending(false, false);
    // Values still pending would be missing from the archived file, so nothing is moved.
    if (writeFailing_) return {{}, "the save file cannot be written just now"};
    // Closing the only connection folds the -wal into the file, so the file alone holds it all:
    // the checkpoints' own connection and every statement go first.
    checkpointer_.reset();
    // SQLite refuses to close a connection that still has statements. Resetting begin_ also makes
    // PrepareBatch start afresh on the next connection.
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    upsert_.reset();
    delete_.reset();
    db_.reset();
    const fs::path folder = fs::path(path_).parent_path();
    const std::string stem = (folder / name).string();
    // For the name old, 1 gives old.sqlite and 2 gives old-2.sqlite.
    const Moved moved = MoveAside(path_, [&stem](int n) {
        // Appended piece by piece: g++ 12's -Wrestrict warns falsely at -O2 on literal-and-string sums.
        std::string archive = stem;
        if (n != 1) {
            archive += '-';
            archive += std::to_string(n);
        }
        archive += ".sqlite";
        return archive;
    });
    if (moved.dest.empty()) {
        // Still where it was: carry on with it as if nothing had been asked.
        const Attempt back = Attach();
        if (back.outcome != Outcome::Ok)
            problem_ = "Preference store " + path_ + " could not be reopened (" + back.reason + ")";
        return {{}, moved.error};
    }
    const Attempt fresh = Attach();
    // The values read as defaults were the old save's; their rows left with it.
    toAside_.clear();
    written_.clear();
    if (fresh.outcome != Outcome::Ok) {
        // The old save's values must not live on in memory once its file is gone from here.
        memory_.Clear();
        problem_ = "Preference store " + path_ + " cannot be opened (" + fresh.reason +
                   "); preferences are kept in memory for this run";
        log_.Write(problem_);
    }
    // A move can succeed and still bring an error text; it is then only noted in the log.
    log_.Write("Preference store " + path_ + ": the old save was moved to " + moved.dest +
               (moved.error.empty() ? "" : " (" + moved.error + ")"));
    return {moved.dest, {}};
}

}  // namespace df
