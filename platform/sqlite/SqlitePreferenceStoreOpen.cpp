#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "platform/sqlite/SqlitePreferenceStore.h"
#include "platform/sqlite/SqliteRows.h"
#include "platform/sqlite/SqliteSalvage.h"
#include "platform/sqlite/StoreFiles.h"

// How the store opens its file: as it is, read-only, or after a salvage.
namespace df {

namespace fs = std::filesystem;
using namespace sqlite_rows;
using namespace store_files;

namespace {
// Another instance of the game may hold the file for a moment; waiting briefly beats losing a write.
constexpr int kBusyTimeoutMs = 1000;
// How many unreadable keys a log line names.
constexpr size_t kNamedSkips = 5;
}  // namespace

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
        const Moved moved = MoveAside(path, DamagedName(path));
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

}  // namespace df
