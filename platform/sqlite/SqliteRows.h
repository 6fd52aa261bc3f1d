#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/store/MemoryPreferenceStore.h"

// What the store's files share: reading rows of the preference table, however they are reached.
namespace df::sqlite_rows {

using LocalStatement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;
using LocalDb = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// The select whose columns DecodeRow reads.
constexpr const char* kSelectAll = "SELECT key, type, ival, sval FROM prefs";

// One row's columns as the file holds them, before they are known to make a value.
struct StoredRow {
    std::string key;
    bool typed = false;  // the type column is an integer
    int64_t type = -1;
    bool whole = false;  // ival is an integer
    int64_t ival = 0;
    bool bytes = false;  // sval is a blob or text
    std::string sval;
};

// The row into the copy in memory; false when it holds what no write of the store makes (an
// unknown type, a value that does not fit it).
bool Decode(const StoredRow& row, MemoryPreferenceStore& into);

std::string ColumnBytes(sqlite3_stmt* s, int column);
// One row of kSelectAll's columns (key, type, ival, sval); the key is left in `key`.
bool DecodeRow(sqlite3_stmt* s, MemoryPreferenceStore& into, std::string& key);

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

// Runs the store's upsert statement for one row, in the file's layout, and leaves the statement
// ready for the next; SQLite's answer to the step.
int StepUpsert(sqlite3_stmt* s, const std::string& key, const MemoryPreferenceStore::Value& value);

int Exec(sqlite3* db, const char* sql);

enum class Shape { Missing, Ours, Other };
// Whether the file has the preference table, and of our layout; rc receives SQLite's answer.
Shape TableShape(sqlite3* db, int& rc);

// A file: URI of a path, for the URI parameters; every byte but the plainest is escaped.
std::string FileUri(const std::string& path, const char* query);
// A connection that only reads, or none.
LocalDb OpenReading(const std::string& uri);

}  // namespace df::sqlite_rows
