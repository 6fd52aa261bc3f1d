#include "platform/sqlite/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <variant>
#include <vector>

#include <stdlib.h>

#include "platform/sqlite/SqliteRows.h"
#include "platform/sqlite/SqliteSalvage.h"

namespace df {

namespace fs = std::filesystem;
using namespace sqlite_rows;

namespace {

// Another instance of the game may hold the file for a moment; waiting briefly beats losing a write.
constexpr int kBusyTimeoutMs = 1000;
constexpr const char* kSiblings[] = {"-wal", "-shm", "-journal"};
// How many unreadable keys a log line names.
constexpr size_t kNamedSkips = 5;

bool HoldsBytes(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return !ec && size > 0;
}

// A temporary folder of our own, removed with everything in it when this goes.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "deskforge-store-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

bool Taken(const std::string& path) {
    std::error_code ec;
    // Anything but a clear "not there" counts as taken, so a rename never lands on something.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

struct Moved {
    std::string dest;   // empty when the file itself could not be moved
    std::string error;  // empty when it and all its siblings were moved
};

// Moves the file and its siblings to the first free name that nameFor gives for n = 1, 2, ...
template <class NameFor>
Moved MoveAside(const std::string& path, NameFor nameFor) {
    for (int n = 1; n < 100000; ++n) {
        const std::string dest = nameFor(n);
        bool free = !Taken(dest);
        for (const char* sibling : kSiblings) free = free && !Taken(dest + sibling);
        if (!free) continue;
        std::error_code ec;
        fs::rename(path, dest, ec);
        if (ec) return {{}, ec.message()};
        Moved moved{dest, {}};
        // A -wal left behind would be replayed into the fresh file, so its siblings must go too.
        for (const char* sibling : kSiblings) {
            if (!Taken(path + sibling)) continue;
            fs::rename(path + sibling, dest + sibling, ec);
            if (ec)
                moved.error += std::string(moved.error.empty() ? "" : "; ") + sibling + ": " + ec.message();
        }
        return moved;
    }
    return {{}, "no free name to move it to"};
}

}  // namespace

void SqlitePreferenceStore::CloseDb::operator()(sqlite3* db) const {
    sqlite3_close(db);
}
void SqlitePreferenceStore::Finalize::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

SqlitePreferenceStore::SqlitePreferenceStore(Key, std::string path, Log& log)
    : path_(std::move(path)), log_(log), clock_([] {
          return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      }) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // A clean quit keeps every write, also those of a frame that never ended.
    CommitPending(true, false);
    checkpointer_.reset();
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& path, Log& log) {
    auto store = std::make_unique<SqlitePreferenceStore>(Key{}, path, log);
    const std::string where = "Preference store " + path;

    std::error_code folderError;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, folderError);

    // Everything that leaves the store in memory only is also kept as the reason saves fail.
    auto memoryOnly = [&log, &store](const std::string& line) {
        log.Write(line);
        store->problem_ = line;
    };
    Attempt attempt = store->Attach();
    // Only for a file that cannot be written: one that another program holds locked is being
    // written, and reading it around the lock could find it half written.
    const bool readOnlyPlace =
        attempt.code == SQLITE_READONLY || attempt.code == SQLITE_CANTOPEN || attempt.code == SQLITE_PERM;
    // A full disk: SQLite cannot make the -shm or grow the -wal, and says "disk I/O error".
    const bool notWritable = readOnlyPlace || attempt.code == SQLITE_IOERR || attempt.code == SQLITE_FULL;
    std::string unwritable;
    if (attempt.outcome == Outcome::Unavailable && notWritable && Taken(path)) {
        unwritable =
            readOnlyPlace ? std::string(" is read-only") : " cannot be written (" + attempt.reason + ")";
        // Most often the folder is read-only; the player's company still reads.
        Attempt readOnly = store->AttachReadOnly();
        if (readOnly.outcome != Outcome::Unavailable) attempt = readOnly;
        if (!readOnly.reason.empty()) unwritable += "; " + readOnly.reason;
    }
    if (attempt.outcome == Outcome::Damaged) {
        const std::string damage = attempt.reason;
        Salvaged salvaged = Salvage(path);
        const std::string kept =
            salvaged.rows.Values().empty()
                ? std::string()
                : "; " + std::to_string(salvaged.rows.Values().size()) + " entries still read and " +
                      (salvaged.lostCounted ? "" : "at least ") + std::to_string(salvaged.lost) + " did not";
        const Moved moved =
            MoveAside(path, [&path](int n) { return path + ".damaged-" + std::to_string(n); });
        if (moved.dest.empty() || !moved.error.empty()) {
            store->memory_ = std::move(salvaged.rows);
            memoryOnly(where + " cannot be read (" + damage + ")" + kept +
                       (moved.dest.empty()
                            ? "; could not move it aside (" + moved.error + ")"
                            : "; moved it to " + moved.dest + " but not all of its companion files (" +
                                  moved.error + ")") +
                       "; preferences are kept in memory for this run");
            return store;
        }
        attempt = store->Attach();
        std::string outcome = " and started with empty preferences";
        if (!kept.empty()) {
            outcome = attempt.outcome == Outcome::Ok && store->CopyIn(salvaged.rows)
                          ? "; copied those into a fresh file"
                          : "; they are kept for this run";
            for (const auto& [key, value] : salvaged.rows.Values()) store->memory_.Put(key, value);
        }
        log.Write(where + " cannot be read (" + damage + "); moved it to " + moved.dest + kept + outcome);
        store->repairs_.salvaged = true;
        store->repairs_.kept = salvaged.rows.Values().size();
        store->repairs_.lost = salvaged.lost;
        store->repairs_.lostCounted = salvaged.lostCounted;
    }
    switch (attempt.outcome) {
        case Outcome::Ok:
            break;
        case Outcome::ReadOnly:
            if (unwritable.empty()) unwritable = " is read-only";
            memoryOnly(where + unwritable +
                       "; its preferences are loaded but changes last only for this run");
            break;
        case Outcome::Damaged:
        case Outcome::Unavailable:
            if (folderError) attempt.reason += "; its folder: " + folderError.message();
            memoryOnly(where + " cannot be opened (" + attempt.reason +
                       "); preferences are kept in memory for this run");
            break;
    }
    return store;
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::Failure(sqlite3* db, int code) {
    // Only what SQLite calls a bad file is damage; locks, permissions and I/O errors leave the file be.
    const int primary = code & 0xff;
    const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
    return {damaged ? Outcome::Damaged : Outcome::Unavailable, db ? sqlite3_errmsg(db) : sqlite3_errstr(code),
            primary};
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::Attach() {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return Failure(db.get(), rc);
    // Until the file is known to be ours, closing it must not fold a -wal into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    bool needsTable = false;
    Attempt inspected = Inspect(db.get(), needsTable);
    if (inspected.outcome != Outcome::Ok) return inspected;

    MemoryPreferenceStore loaded;
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        if (needsTable) return {Outcome::Unavailable, "the file is read-only and holds no preferences"};
        Attempt read = Load(db.get(), loaded);
        if (read.outcome != Outcome::Ok) return read;
        memory_ = std::move(loaded);
        return {Outcome::ReadOnly, {}};
    }

    if ((rc = Exec(db.get(), "PRAGMA journal_mode=WAL")) != SQLITE_OK) return Failure(db.get(), rc);
    if ((rc = Exec(db.get(), "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return Failure(db.get(), rc);
    if (needsTable && (rc = Exec(db.get(), kCreateTable)) != SQLITE_OK) return Failure(db.get(), rc);
    Attempt read = Load(db.get(), loaded);
    if (read.outcome != Outcome::Ok) return read;

    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v3(db.get(), kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    Statement upsert(stmt);
    if (rc != SQLITE_OK) return Failure(db.get(), rc);
    rc = sqlite3_prepare_v3(db.get(), "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                            &stmt, nullptr);
    Statement erase(stmt);
    if (rc != SQLITE_OK) return Failure(db.get(), rc);

    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    memory_ = std::move(loaded);
    upsert_.reset();
    delete_.reset();
    db_ = std::move(db);
    upsert_ = std::move(upsert);
    delete_ = std::move(erase);
    return {Outcome::Ok, {}};
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::AttachReadOnly() {
    // Where the file cannot be written, SQLite cannot make the -shm that a file in WAL mode needs
    // even for reading. With no -wal left the file holds everything and opens as immutable; with
    // one, the two are read from a copy. A disk so full that not even the copy fits still shows
    // the company as the file alone holds it.
    ScratchFolder scratch;  // before the connection: removed after it closes
    auto readFrom = [this](const std::string& uri) -> Attempt {
        LocalDb db = OpenReading(uri);
        if (!db) return {Outcome::Unavailable, "it cannot be opened for reading either"};
        bool needsTable = false;
        Attempt inspected = Inspect(db.get(), needsTable);
        if (inspected.outcome != Outcome::Ok) return inspected;
        if (needsTable) return {Outcome::Unavailable, "the file is read-only and holds no preferences"};
        MemoryPreferenceStore loaded;
        Attempt read = Load(db.get(), loaded);
        if (read.outcome != Outcome::Ok) return read;
        memory_ = std::move(loaded);
        return {Outcome::ReadOnly, {}};
    };
    if (!HoldsBytes(path_ + "-wal")) return readFrom(FileUri(path_, "immutable=1"));
    std::string why = "no temporary folder to read its -wal in";
    if (!scratch.path.empty()) {
        const std::string copy = (scratch.path / "prefs").string();
        std::error_code ec;
        fs::copy_file(path_, copy, ec);
        if (!ec) fs::copy_file(path_ + "-wal", copy + "-wal", ec);
        if (!ec) {
            Attempt withWal = readFrom(FileUri(copy, "mode=ro"));
            if (withWal.outcome != Outcome::Unavailable) return withWal;
            why = "its -wal: " + withWal.reason;
        } else {
            why = "copying it to read its -wal: " + ec.message();
        }
    }
    Attempt alone = readFrom(FileUri(path_, "immutable=1"));
    if (alone.outcome == Outcome::ReadOnly)
        alone.reason = "the latest changes, in its -wal, could not be read (" + why + ")";
    return alone;
}

namespace {

// Runs the upsert statement for one row, in the file's layout (see the header), and leaves the
// statement ready for the next. The bound bytes belong to the caller's copy, which may change
// after this returns, so nothing stays bound.
int StepUpsert(sqlite3_stmt* s, const std::string& key, const MemoryPreferenceStore::Value& value) {
    sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(s, 2, SqlitePreferenceStore::kTypeInt);
        sqlite3_bind_int(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        uint32_t bits;
        std::memcpy(&bits, f, sizeof bits);
        sqlite3_bind_int(s, 2, SqlitePreferenceStore::kTypeFloat);
        sqlite3_bind_int64(s, 3, static_cast<sqlite3_int64>(bits));
        sqlite3_bind_double(s, 4, static_cast<double>(*f));
    } else {
        const std::string& bytes = std::get<std::string>(value);
        sqlite3_bind_int(s, 2, SqlitePreferenceStore::kTypeString);
        sqlite3_bind_blob64(s, 5, bytes.data(), bytes.size(), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
}

}  // namespace

bool SqlitePreferenceStore::CopyIn(const MemoryPreferenceStore& rows) {
    // One transaction: a salvage is all in the fresh file or not at all.
    if (Exec(db_.get(), "BEGIN") != SQLITE_OK) return false;
    sqlite3_stmt* raw = nullptr;
    bool ok = sqlite3_prepare_v2(db_.get(), kUpsert, -1, &raw, nullptr) == SQLITE_OK;
    LocalStatement row(raw, &sqlite3_finalize);
    for (auto it = rows.Values().begin(); ok && it != rows.Values().end(); ++it) {
        ok = StepUpsert(row.get(), it->first, it->second) == SQLITE_DONE;
    }
    row.reset();
    if (ok && Exec(db_.get(), "COMMIT") == SQLITE_OK) return true;
    Exec(db_.get(), "ROLLBACK");
    return false;
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::Inspect(sqlite3* db, bool& needsTable) {
    std::string verdict;
    int rc = EachRow(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
        if (verdict.empty()) verdict = ColumnBytes(s, 0);
    });
    if (rc != SQLITE_OK) return Failure(db, rc);
    if (verdict != "ok") return {Outcome::Damaged, "integrity check: " + verdict};

    int objects = 0;
    rc = EachRow(db, "SELECT count(*) FROM sqlite_master",
                 [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK) return Failure(db, rc);

    const Shape shape = TableShape(db, rc);
    if (rc != SQLITE_OK) return Failure(db, rc);

    needsTable = false;
    if (shape == Shape::Missing) {
        // An empty database is a new store; one that holds something else is not ours to write into.
        if (objects != 0) return {Outcome::Damaged, "it holds other tables and no preferences"};
        needsTable = true;
        return {Outcome::Ok, {}};
    }
    if (shape == Shape::Other) return {Outcome::Damaged, "its preference table has another layout"};
    return {Outcome::Ok, {}};
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::Load(sqlite3* db, MemoryPreferenceStore& into) {
    size_t skipped = 0;
    std::string named;
    std::string key;
    const int rc = EachRow(db, kSelectAll, [&](sqlite3_stmt* s) {
        if (DecodeRow(s, into, key)) return;
        readAsDefault_.insert(key);
        toAside_.insert(key);
        if (skipped++ < kNamedSkips) named += std::string(named.empty() ? "" : ", ") + "\"" + key + "\"";
    });
    if (rc != SQLITE_OK) return Failure(db, rc);
    if (skipped != 0)
        log_.Write("Preference store " + path_ + ": skipped " + std::to_string(skipped) +
                   " entries it cannot read (" + named + (skipped > kNamedSkips ? ", ..." : "") +
                   "); they stay in the file until written again");
    return {Outcome::Ok, {}};
}

// ---- reads and writes ---------------------------------------------------------------------------

void SqlitePreferenceStore::Changed(std::string_view key) {
    if (written_.find(key) == written_.end()) written_.emplace(key);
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
    sqlite3_wal_autocheckpoint(db_.get(), 0);
    sqlite3_wal_hook(db_.get(), &SqlitePreferenceStore::WalGrew, this);
    checkpointer_ = std::make_unique<WalCheckpointer>(path_);
    return true;
}

int SqlitePreferenceStore::WalGrew(void* self, sqlite3*, const char*, int pages) {
    // SQLite's own limit (about 4 MB of WAL), now reached off the frame.
    constexpr int kCheckpointPages = 1000;
    if (pages >= kCheckpointPages) static_cast<SqlitePreferenceStore*>(self)->checkpointer_->Request();
    return SQLITE_OK;
}

int SqlitePreferenceStore::WriteRow(const std::string& key) {
    const auto& values = memory_.Values();
    const auto found = values.find(key);
    if (found != values.end()) return StepUpsert(upsert_.get(), key, found->second);
    sqlite3_bind_text64(delete_.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    const int rc = sqlite3_step(delete_.get());
    sqlite3_reset(delete_.get());
    sqlite3_clear_bindings(delete_.get());
    return rc;
}

bool SqlitePreferenceStore::SyncDue() const {
    return !synced_ || clock_() - lastSync_ >= kSyncSeconds;
}

void SqlitePreferenceStore::CommitPending(bool quiet, bool durable) {
    if (!upsert_) return;
    if (pending_.empty()) {
        if (!durable || !unsynced_) return;
        // Nothing new, but earlier commits are not on the disk yet: a row rewritten as it stands
        // takes them along with its own sync.
        if (memory_.Values().empty()) return;
        pending_.insert(memory_.Values().begin()->first);
    }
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
    if (durable) Exec(db_.get(), "PRAGMA synchronous=FULL");
    int rc = step(begin_);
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
        if (!sqlite3_get_autocommit(db_.get())) step(rollback_);
        ReportWriteFailure(key, why, quiet);
        return;
    }
    pending_.clear();
    writeFailing_ = false;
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
}

void SqlitePreferenceStore::ReadAsDefault(std::string_view key) const {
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
    if (aside_.empty()) {
        for (int n = 1; n < 100000 && aside_.empty(); ++n) {
            const std::string name = path_ + ".damaged-" + std::to_string(n);
            bool free = !Taken(name);
            for (const char* sibling : kSiblings) free = free && !Taken(name + sibling);
            if (free) aside_ = name;
        }
    }
    sqlite3_stmt* raw = nullptr;
    bool ok = sqlite3_prepare_v2(db_.get(), "ATTACH DATABASE ?1 AS aside", -1, &raw, nullptr) == SQLITE_OK;
    LocalStatement attach(raw, &sqlite3_finalize);
    ok = ok && sqlite3_bind_text(attach.get(), 1, aside_.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
         sqlite3_step(attach.get()) == SQLITE_DONE;
    attach.reset();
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
    if (const std::string failure = checkpointer_->TakeFailure(); !failure.empty())
        log_.Write("Preference store " + path_ + " could not checkpoint (" + failure + ")");
}

PreferenceStore::Archived SqlitePreferenceStore::Archive(const std::string& name) {
    if (!db_) return {{}, problem_.empty() ? "the save file is not open" : problem_};
    CommitPending(false, false);
    if (writeFailing_) return {{}, "the save file cannot be written just now"};
    // Closing the only connection folds the -wal into the file, so the file alone holds it all:
    // the checkpoints' own connection and every statement go first.
    checkpointer_.reset();
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    upsert_.reset();
    delete_.reset();
    db_.reset();
    const fs::path folder = fs::path(path_).parent_path();
    const std::string stem = (folder / name).string();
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
    if (fresh.outcome != Outcome::Ok) {
        memory_.Clear();
        problem_ = "Preference store " + path_ + " cannot be opened (" + fresh.reason +
                   "); preferences are kept in memory for this run";
        log_.Write(problem_);
    }
    log_.Write("Preference store " + path_ + ": the old save was moved to " + moved.dest +
               (moved.error.empty() ? "" : " (" + moved.error + ")"));
    return {moved.dest, {}};
}

}  // namespace df
