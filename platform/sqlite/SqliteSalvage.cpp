#include "platform/sqlite/SqliteSalvage.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <set>

#include "platform/sqlite/SqlitePageScan.h"
#include "platform/sqlite/SqliteRows.h"

namespace df {

using namespace sqlite_rows;

namespace {

struct Walked {
    bool schemaRead = false;  // the file's list of tables read
    bool opened = false;      // the schema read and names our table
    bool whole = false;       // the table read from end to end
    bool indexRead = false;   // the key index read from end to end
    std::set<std::string> indexed;
    std::set<std::string> unreadable;
};

// The table by row id. A page that does not read ends a scan of it; the scan then goes on from the
// first row id past it that does, found by stepping ever further and then halving back, so one bad
// page costs only the rows on it. A page takes at most about 128 such probes; a damaged tree can
// answer every seek with a row it then cannot read past, so that each search gains one row id of
// 2^63. A walk that has spent `probes` has met such a tree, and the page-by-page reading takes over.
Walked Walk(sqlite3* db, MemoryPreferenceStore& into, long long probes) {
    Walked w;
    int rc = SQLITE_ERROR;
    const Shape shape = TableShape(db, rc);
    w.schemaRead = rc == SQLITE_OK;
    if (shape != Shape::Ours || rc != SQLITE_OK) return w;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT key, type, ival, sval, rowid FROM prefs WHERE rowid >= ?1 ORDER BY rowid",
                           -1, &raw, nullptr) != SQLITE_OK)
        return w;
    w.opened = true;
    w.whole = true;
    LocalStatement rows(raw, &sqlite3_finalize);
    std::string key;
    // Row ids the store makes start at 1.
    sqlite3_int64 next = 0;
    bool more = true;
    // Reads from start on; the answer of the first step that did not give a row.
    auto scan = [&](sqlite3_int64 start, bool keep) {
        --probes;
        sqlite3_reset(rows.get());
        sqlite3_bind_int64(rows.get(), 1, start);
        int step;
        while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
            if (!keep) return step;
            const sqlite3_int64 rowid = sqlite3_column_int64(rows.get(), 4);
            // A page that reads as zeros (past the end of a short file) gives rows with no key
            // and row ids out of order; no write of the store makes either.
            if (rowid < next || sqlite3_column_type(rows.get(), 0) == SQLITE_NULL) continue;
            if (!DecodeRow(rows.get(), into, key)) w.unreadable.insert(key);
            if (rowid == INT64_MAX) {
                more = false;
                return SQLITE_DONE;
            }
            next = rowid + 1;
        }
        return step;
    };
    auto reads = [&](sqlite3_int64 start) {
        const int step = scan(start, false);
        return step == SQLITE_ROW || step == SQLITE_DONE;
    };
    while (more && scan(next, true) != SQLITE_DONE) {
        w.whole = false;
        sqlite3_int64 bad = next;  // the first row id known not to read from
        sqlite3_int64 good = 0;
        bool found = false;
        for (sqlite3_int64 gap = 1; !found; gap *= 2) {
            if (bad > INT64_MAX - gap || gap > INT64_MAX / 2 || probes <= 0) {
                more = false;  // nothing past the bad page reads
                break;
            }
            found = reads(bad + gap);
            if (found)
                good = bad + gap;
            else
                bad += gap;
        }
        while (more && good - bad > 1) {
            const sqlite3_int64 middle = bad + (good - bad) / 2;
            (reads(middle) ? good : bad) = middle;
        }
        next = good;
    }
    rows.reset();
    // The key index is a tree of its own: what it lists and the table did not give is lost.
    w.indexRead = SQLITE_OK == EachRow(db, "SELECT key FROM prefs INDEXED BY sqlite_autoindex_prefs_1",
                                       [&](sqlite3_stmt* s) { w.indexed.insert(ColumnBytes(s, 0)); });
    return w;
}

}  // namespace

Salvaged Salvage(const std::string& path) {
    Salvaged out;
    // Opened for reading only, so the damaged file and its -wal are moved aside as they were. A
    // file shorter than its header says is refused as a whole unless the schema is "writable"; on
    // a connection that only reads, that lets the pages that are there be read.
    LocalDb db = OpenReading(FileUri(path, "mode=ro"));
    int rc = SQLITE_ERROR;
    if (db) Exec(db.get(), "PRAGMA writable_schema=ON");
    if (db) TableShape(db.get(), rc);
    if (rc != SQLITE_OK) {
        // A -wal that does not read (or a folder with no room for the -shm): the file alone.
        db = OpenReading(FileUri(path, "immutable=1"));
        if (db) Exec(db.get(), "PRAGMA writable_schema=ON");
    }
    Walked walked;
    auto size = [](const std::string& file) {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(file, error);
        return error ? 0 : static_cast<long long>(bytes);
    };
    const long long pages = (size(path) + size(path + "-wal")) / 4096 + 2;
    if (db) walked = Walk(db.get(), out.rows, 128 * pages);
    db.reset();

    std::set<std::string> known = walked.indexed;
    known.insert(walked.unreadable.begin(), walked.unreadable.end());
    bool counted = walked.indexRead;
    // A file whose tables read but are not ours holds nothing of ours to look for.
    if (!walked.schemaRead || (walked.opened && !walked.whole)) {
        // Rows on the pages the walk could not reach.
        const PageScan scan = ScanPages(path, path + "-wal");
        for (const auto& [key, found] : scan.rows) {
            if (out.rows.HasKey(key)) continue;
            if (!Decode(found.second, out.rows)) known.insert(key);
        }
        known.insert(scan.indexed.begin(), scan.indexed.end());
        counted = counted || scan.complete;
    }
    for (const std::string& key : known) out.lost += out.rows.HasKey(key) ? 0 : 1;
    out.lostCounted = counted;
    return out;
}

}  // namespace df
