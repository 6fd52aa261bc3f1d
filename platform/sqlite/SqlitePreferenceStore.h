#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/sqlite/WalCheckpointer.h"
#include "platform/store/CachedPreferenceStore.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace df {

// The desktop store: one SQLite file, one row per key.
//
//   prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval BLOB)
//
//   type 0  int     ival holds the value
//   type 1  float   ival holds the IEEE-754 bit pattern (0 .. 2^32-1), so -0, NaN payloads and
//                   denormals come back bit for bit; fval repeats the value for people reading the
//                   file with sqlite3 and is never read back
//   type 2  string  sval holds the bytes, any bytes, empty included
//
// The file runs in WAL mode with synchronous=NORMAL. A write changes the copy in memory that reads
// are served from at once; Commit (the world calls it at the end of every frame) writes every key
// changed since the last one in a single transaction, so a write survives the process dying at any
// moment after its frame ended. A power cut would lose what the disk has not been told to keep,
// so once at least kSyncSeconds of real time have passed since the last sync, the next commit
// runs at synchronous=FULL: the WAL reaches the disk at most once a second, and a power cut loses
// at most a second and a frame. Save asks for the same at once, within that limit. SQLite's own
// checkpoints are off: they would stall the frame that happens to cross the WAL's limit. A thread
// of the store's checkpoints instead, when the WAL has grown; closing the store commits what is
// left.
//
// A file the store cannot read (not SQLite, corrupt, truncated, a table of another shape, or a
// database that holds other tables and no preferences) is renamed to <path>.damaged-<N>, together
// with its -wal, -shm and -journal files, N chosen so nothing existing is overwritten. Before
// that, every row of a damaged preference table that still reads (see Salvage) is copied into the
// fresh file; one log line and Repaired say how many rows were kept and how many did not read. A
// single row it cannot read (unknown type code, a value that does not fit its type), or one read
// as another type than it holds, reads as the default and is counted in Repaired; it stays in the
// file, and before a write replaces it the original is copied into a <path>.damaged-<N> of its
// own. A file that cannot be written (itself or its folder read-only, or a full disk) is read
// without writing a byte, through a copy when it has a -wal; changes then last for this run only.
// When no file can be opened or created at all, the store keeps values in memory for this run.
// Both say so in the log and in SaveProblem.
class SqlitePreferenceStore : public CachedPreferenceStore {
public:
    static constexpr const char* kCreateTable =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, "
        "sval BLOB)";
    static constexpr const char* kUpsert =
        "INSERT INTO prefs(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(key) DO "
        "UPDATE "
        "SET type = excluded.type, ival = excluded.ival, fval = excluded.fval, sval = excluded.sval";
    static constexpr int kTypeInt = 0;
    static constexpr int kTypeFloat = 1;
    static constexpr int kTypeString = 2;
    // The least real time between two syncs of the file.
    static constexpr double kSyncSeconds = 1.0;

    // Never fails: the worst case is a store in memory. The log must outlive the store's use; the
    // destructor writes nothing to it. Creates the parent folder when it is missing.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::string& path, Log& log);

    struct Key {  // keeps the constructor to Open
    private:
        friend class SqlitePreferenceStore;
        Key() = default;
    };
    SqlitePreferenceStore(Key, std::string path, Log& log);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void Remove(std::string_view key) override;
    void Commit() override;
    void Save() override;
    // Moves the file (with its companions) to <folder>/<name>.sqlite, or <name>-2.sqlite and so
    // on when that is taken, and starts a fresh file at the old path.
    Archived Archive(const std::string& name) override;

    // Checks that `file` is a regular file, none of this store's own, and a save of this store's
    // layout that passes SQLite's check; then keeps the live store in <folder>/backups/ and copies
    // the save into it with SQLite's backup API, and reloads.
    std::string Restore(const std::string& file, bool onlyCheck) override;
    // A copy of everything committed, made with SQLite's backup API into a new file at `file`
    // (written beside it and renamed into place). Empty when it worked, else why not.
    std::string BackUpTo(const std::string& file);
    // Once a day (`day` as YYYY-MM-DD): <folder>/backups/prefs-<day>.sqlite, and only the newest
    // kBackupsKept of those stay. A failure is logged; the game goes on.
    static constexpr size_t kBackupsKept = 7;
    void KeepDailyBackup(const std::string& day);

    // False when writes only reach memory (see above).
    bool Persistent() const { return upsert_ != nullptr; }
    // A file that could not be opened, or writes failing right now (until a commit goes through).
    std::string SaveProblem() const override {
        return problem_.empty() && writeFailing_ ? failing_ : problem_;
    }
    const std::string& Path() const { return path_; }
    // The real time in seconds that spaces the syncs (a steady clock unless a test sets one).
    void SetClock(std::function<double()> seconds) { clock_ = std::move(seconds); }
    // Keys written since the last commit.
    size_t Uncommitted() const { return pending_.size(); }
    Repairs Repaired() const override;
    // Where the unreadable originals of values read as their defaults are kept (empty until one is).
    const std::string& AsidePath() const { return aside_; }
    // Checkpoints the store's thread has finished.
    int Checkpoints() const { return checkpointer_ ? checkpointer_->Completed() : 0; }

private:
    struct CloseDb {
        void operator()(sqlite3* db) const;
    };
    struct Finalize {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Db = std::unique_ptr<sqlite3, CloseDb>;
    using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

    enum class Outcome { Ok, ReadOnly, Damaged, Unavailable };
    struct Attempt {
        Outcome outcome;
        std::string reason;
        int code = 0;  // SQLite's primary result code of a failure
    };
    static Attempt Failure(sqlite3* db, int code);
    Attempt Attach();
    // For a file that cannot be opened for writing: its preferences, read without writing a byte.
    Attempt AttachReadOnly();
    // Writes the rows into the open file; false (and nothing written) when that fails.
    bool CopyIn(const MemoryPreferenceStore& rows);
    Attempt Inspect(sqlite3* db, bool& needsTable);
    Attempt Load(sqlite3* db, MemoryPreferenceStore& into);
    void Changed(std::string_view key);
    void ReadAsDefault(std::string_view key) const override;
    // Copies the file's rows of the pending keys that read as their defaults into the aside file,
    // before the commit replaces them.
    void KeepOriginalsAside(bool quiet);
    bool PrepareBatch();
    // Binds the key's row from the copy in memory and steps the upsert.
    int WriteRow(const std::string& key);
    // quiet: the log may be gone (the store is closing). durable: run the commit at
    // synchronous=FULL, and when nothing is pending rewrite one row so that the earlier commits
    // reach the disk with it.
    void CommitPending(bool quiet, bool durable);
    bool SyncDue() const;
    void ReportWriteFailure(const std::string& key, const std::string& why, bool quiet);
    static int WalGrew(void* self, sqlite3* db, const char* name, int pages);

    std::string path_;
    Log& log_;
    Db db_;
    Statement upsert_;  // after db_: finalised before the connection closes
    Statement delete_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    std::unique_ptr<WalCheckpointer> checkpointer_;  // stops before the connection closes
    std::set<std::string, std::less<>> pending_;
    std::function<double()> clock_;
    bool unsynced_ = false;  // commits since the last sync
    double lastSync_ = 0.0;
    bool synced_ = false;  // lastSync_ is set
    Repairs repairs_;
    // Keys of this run's writes, whose values are the game's own and not a stored original.
    std::set<std::string, std::less<>> written_;
    mutable std::set<std::string, std::less<>> readAsDefault_;
    mutable std::set<std::string, std::less<>> toAside_;
    std::string aside_;
    bool writeFailing_ = false;
    std::string problem_;
    std::string failing_;  // the log line of the failing writes, while writeFailing_
};

}  // namespace df
