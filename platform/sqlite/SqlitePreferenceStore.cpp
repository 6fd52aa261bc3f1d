#include "platform/sqlite/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace df {

namespace fs = std::filesystem;

namespace {

using LocalStatement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Another instance of the game may hold the file for a moment; waiting briefly beats losing a write.
constexpr int kBusyTimeoutMs = 1000;
constexpr const char* kSelectAll = "SELECT key, type, ival, sval FROM prefs";
constexpr const char* kSiblings[] = {"-wal", "-shm", "-journal"};
// How many unreadable keys a log line names.
constexpr size_t kNamedSkips = 5;

struct Column {
    const char* name;
    const char* type;
    int pk;
};
constexpr Column kColumns[] = {
    {"key", "TEXT", 1},  {"type", "INTEGER", 0}, {"ival", "INTEGER", 0},
    {"fval", "REAL", 0}, {"sval", "BLOB", 0},
};

bool SameWord(const unsigned char* a, const char* b) {
    if (!a) return false;
    for (; *a && *b; ++a, ++b)
        if (std::toupper(*a) != std::toupper(static_cast<unsigned char>(*b))) return false;
    return *a == 0 && *b == 0;
}

std::string ColumnBytes(sqlite3_stmt* s, int column) {
    const void* data = sqlite3_column_blob(s, column);
    const int size = sqlite3_column_bytes(s, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
}

// Runs one statement and hands each row to the visitor; SQLITE_OK when it ran to the end.
template <class RowVisitor>
int EachRow(sqlite3* db, const char* sql, RowVisitor&& visit) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    LocalStatement stmt(raw, &sqlite3_finalize);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) visit(stmt.get());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const char* sql) {
    return EachRow(db, sql, [](sqlite3_stmt*) {});
}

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
    : path_(std::move(path)), log_(log) {}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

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
    if (attempt.outcome == Outcome::Damaged) {
        const Moved moved =
            MoveAside(path, [&path](int n) { return path + ".damaged-" + std::to_string(n); });
        if (moved.dest.empty()) {
            memoryOnly(where + " cannot be read (" + attempt.reason + ") and could not be moved aside (" +
                       moved.error + "); preferences are kept in memory for this run");
            return store;
        }
        if (!moved.error.empty()) {
            memoryOnly(where + " cannot be read (" + attempt.reason + "); moved it to " + moved.dest +
                       " but not all of its companion files (" + moved.error +
                       "); preferences are kept in memory for this run");
            return store;
        }
        log.Write(where + " cannot be read (" + attempt.reason + "); moved it to " + moved.dest +
                  " and started with empty preferences");
        attempt = store->Attach();
    }
    switch (attempt.outcome) {
        case Outcome::Ok:
            break;
        case Outcome::ReadOnly:
            memoryOnly(where +
                       " is read-only; its preferences are loaded but changes last only for this run");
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
    return {damaged ? Outcome::Damaged : Outcome::Unavailable,
            db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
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

    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    memory_ = std::move(loaded);
    upsert_.reset();
    db_ = std::move(db);
    upsert_ = std::move(upsert);
    return {Outcome::Ok, {}};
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

    size_t seen = 0;
    bool shapeMatches = true;
    rc = EachRow(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
        const int cid = sqlite3_column_int(s, 0);
        if (cid < 0 || static_cast<size_t>(cid) >= std::size(kColumns)) {
            shapeMatches = false;
        } else {
            const Column& want = kColumns[cid];
            shapeMatches = shapeMatches && SameWord(sqlite3_column_text(s, 1), want.name) &&
                           SameWord(sqlite3_column_text(s, 2), want.type) &&
                           sqlite3_column_int(s, 5) == want.pk;
        }
        ++seen;
    });
    if (rc != SQLITE_OK) return Failure(db, rc);

    needsTable = false;
    if (seen == 0) {
        // An empty database is a new store; one that holds something else is not ours to write into.
        if (objects != 0) return {Outcome::Damaged, "it holds other tables and no preferences"};
        needsTable = true;
        return {Outcome::Ok, {}};
    }
    if (!shapeMatches || seen != std::size(kColumns))
        return {Outcome::Damaged, "its preference table has another layout"};
    return {Outcome::Ok, {}};
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::Load(sqlite3* db, MemoryPreferenceStore& into) {
    size_t skipped = 0;
    std::string named;
    const int rc = EachRow(db, kSelectAll, [&](sqlite3_stmt* s) {
        std::string key = ColumnBytes(s, 0);
        const bool typed = sqlite3_column_type(s, 1) == SQLITE_INTEGER;
        const bool whole = sqlite3_column_type(s, 2) == SQLITE_INTEGER;
        const sqlite3_int64 ival = sqlite3_column_int64(s, 2);
        const int svalType = sqlite3_column_type(s, 3);
        const sqlite3_int64 type = typed ? sqlite3_column_int64(s, 1) : -1;
        if (type == kTypeInt && whole && ival >= INT_MIN && ival <= INT_MAX) {
            into.Put(std::move(key), static_cast<int>(ival));
        } else if (type == kTypeFloat && whole && ival >= 0 && ival <= UINT32_MAX) {
            const auto bits = static_cast<uint32_t>(ival);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            into.Put(std::move(key), value);
        } else if (type == kTypeString && (svalType == SQLITE_BLOB || svalType == SQLITE_TEXT)) {
            into.Put(std::move(key), ColumnBytes(s, 3));
        } else {
            if (skipped++ < kNamedSkips) named += std::string(named.empty() ? "" : ", ") + "\"" + key + "\"";
        }
    });
    if (rc != SQLITE_OK) return Failure(db, rc);
    if (skipped != 0)
        log_.Write("Preference store " + path_ + ": skipped " + std::to_string(skipped) +
                   " entries it cannot read (" + named + (skipped > kNamedSkips ? ", ..." : "") +
                   "); they stay in the file until written again");
    return {Outcome::Ok, {}};
}

// ---- reads and writes ---------------------------------------------------------------------------

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return memory_.GetInt(key, defaultValue);
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return memory_.GetFloat(key, defaultValue);
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return memory_.GetString(key, defaultValue);
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    return memory_.HasKey(key);
}

std::optional<PreferenceStore::Type> SqlitePreferenceStore::TypeOf(std::string_view key) const {
    return memory_.TypeOf(key);
}

sqlite3_stmt* SqlitePreferenceStore::BeginRow(std::string_view key, int type) {
    sqlite3_stmt* s = upsert_.get();
    // A default-constructed view has no data pointer, and SQLite binds a null pointer as NULL.
    sqlite3_bind_text64(s, 1, key.data() ? key.data() : "", key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(s, 2, type);
    return s;
}

void SqlitePreferenceStore::Commit(std::string_view key) {
    sqlite3_stmt* s = upsert_.get();
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    // The bound views belong to the caller.
    sqlite3_clear_bindings(s);
    if (rc == SQLITE_DONE) {
        writeFailing_ = false;
        return;
    }
    // One line per run of failures: a full disk would otherwise log every frame.
    if (writeFailing_) return;
    writeFailing_ = true;
    log_.Write("Preference store " + path_ + " could not save \"" + std::string(key) + "\" (" +
               sqlite3_errmsg(db_.get()) + "); the value is kept for this run");
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    memory_.SetInt(key, value);
    if (!upsert_) return;
    sqlite3_stmt* s = BeginRow(key, kTypeInt);
    sqlite3_bind_int(s, 3, value);
    Commit(key);
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    memory_.SetFloat(key, value);
    if (!upsert_) return;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    sqlite3_stmt* s = BeginRow(key, kTypeFloat);
    sqlite3_bind_int64(s, 3, static_cast<sqlite3_int64>(bits));
    sqlite3_bind_double(s, 4, static_cast<double>(value));
    Commit(key);
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    memory_.SetString(key, value);
    if (!upsert_) return;
    sqlite3_stmt* s = BeginRow(key, kTypeString);
    sqlite3_bind_blob64(s, 5, value.data() ? value.data() : "", value.size(), SQLITE_STATIC);
    Commit(key);
}

void SqlitePreferenceStore::Save() {
    if (!db_) return;
    // Commits are already in the -wal; this folds them into the file itself. Busy means another
    // connection is reading, which is harmless: the next checkpoint catches up.
    const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        log_.Write("Preference store " + path_ + " could not checkpoint (" + sqlite3_errmsg(db_.get()) + ")");
}

PreferenceStore::Archived SqlitePreferenceStore::Archive(const std::string& name) {
    if (!db_) return {{}, problem_.empty() ? "the save file is not open" : problem_};
    Save();
    // Closing the only connection folds the -wal into the file, so the file alone holds it all.
    upsert_.reset();
    db_.reset();
    const fs::path folder = fs::path(path_).parent_path();
    const std::string stem = (folder / name).string();
    const Moved moved = MoveAside(
        path_, [&stem](int n) { return stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".sqlite"; });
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
