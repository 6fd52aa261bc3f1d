/*
 * Converts between rows of the prefs table and typed values in memory, and supplies the small
 * SQLite helpers that opening a store relies on. On the way in, DecodeRow lifts the columns of the
 * current row into a StoredRow and Decode decides whether they form a valid value; on the way out,
 * StepUpsert binds a value so that Decode will accept it again. The two directions must change
 * together. No state is kept here between calls, and statements stay with the caller.
 */
#include "platform/sqlite/SqliteRows.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <iterator>

#include "platform/sqlite/SqlitePreferenceStore.h"

namespace df::sqlite_rows {

namespace {

struct Column {
    const char* name;
    const char* type;
    int pk;
};
// Indexed by the cid of table_info, so the order must follow kCreateTable. If the two drift apart,
// even a fresh table compares as Shape::Other and Inspect reports the file as damaged.
constexpr Column kColumns[] = {
    {"key", "TEXT", 1},  {"type", "INTEGER", 0}, {"ival", "INTEGER", 0},
    {"fval", "REAL", 0}, {"sval", "BLOB", 0},
};

bool SameWord(const unsigned char* a, const char* b) {
    if (!a) return false;
    for (; *a && *b; ++a, ++b)
        if (std::toupper(*a) != std::toupper(static_cast<unsigned char>(*b))) return false;
    // Both words must end together, so "INT" does not pass for "INTEGER".
    return *a == 0 && *b == 0;
}

}  // namespace

bool Decode(const StoredRow& row, MemoryPreferenceStore& into) {
    // -1 matches no type code, so a type column holding text such as "0" is refused rather than
    // converted to 0.
    const int64_t type = row.typed ? row.type : -1;
    if (type == SqlitePreferenceStore::kTypeInt && row.whole && row.ival >= INT_MIN && row.ival <= INT_MAX) {
        into.Put(row.key, static_cast<int>(row.ival));
    } else if (type == SqlitePreferenceStore::kTypeFloat && row.whole && row.ival >= 0 &&
               row.ival <= UINT32_MAX) {
        // The pattern is reinterpreted, not converted: 1065353216 (0x3F800000) becomes 1.0f.
        const auto bits = static_cast<uint32_t>(row.ival);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        into.Put(row.key, value);
    } else if (type == SqlitePreferenceStore::kTypeString && row.bytes) {
        into.Put(row.key, row.sval);
    } else {
        return false;
    }
    return true;
}

std::string ColumnBytes(sqlite3_stmt* s, int column) {
    // A zero-length blob gives a null pointer just as NULL does; DecodeRow tells them apart by
    // column type.
    const void* data = sqlite3_column_blob(s, column);
    const int size = sqlite3_column_bytes(s, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
}

bool DecodeRow(sqlite3_stmt* s, MemoryPreferenceStore& into, std::string& key) {
    StoredRow row;
    row.key = ColumnBytes(s, 0);
    // The type is asked before the value, because a conversion by column_int64 leaves column_type
    // undefined.
    row.typed = sqlite3_column_type(s, 1) == SQLITE_INTEGER;
    row.type = sqlite3_column_int64(s, 1);
    row.whole = sqlite3_column_type(s, 2) == SQLITE_INTEGER;
    row.ival = sqlite3_column_int64(s, 2);
    const int svalType = sqlite3_column_type(s, 3);
    row.bytes = svalType == SQLITE_BLOB || svalType == SQLITE_TEXT;
    if (row.bytes) row.sval = ColumnBytes(s, 3);
    // Set even when decoding fails, since Load needs the key to record the skipped row.
    key = row.key;
    return Decode(row, into);
}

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
        // 64 bits wide because -0.0f is 2147483648, which as an int would turn negative and be
        // refused by Decode.
        sqlite3_bind_int64(s, 3, static_cast<sqlite3_int64>(bits));
        sqlite3_bind_double(s, 4, static_cast<double>(*f));
    } else {
        const std::string& bytes = std::get<std::string>(value);
        sqlite3_bind_int(s, 2, SqlitePreferenceStore::kTypeString);
        sqlite3_bind_blob64(s, 5, bytes.data(), bytes.size(), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    // Bindings survive a reset: without this, an int written after a string would carry that
    // string's bytes in sval.
    sqlite3_clear_bindings(s);
    return rc;
}

int Exec(sqlite3* db, const char* sql) {
    return EachRow(db, sql, [](sqlite3_stmt*) {});
}

Shape TableShape(sqlite3* db, int& rc) {
    size_t seen = 0;
    bool shapeMatches = true;
    rc = EachRow(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
        const int cid = sqlite3_column_int(s, 0);
        // A sixth column has cid 5, past the end of kColumns.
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
    // A failed query can also leave no rows seen, so callers must check rc before trusting
    // Missing.
    if (seen == 0) return Shape::Missing;
    return shapeMatches && seen == std::size(kColumns) ? Shape::Ours : Shape::Other;
}

std::string FileUri(const std::string& path, const char* query) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            // Escaping keeps a '?' or '#' in the path from ending it early; a space (0x20) becomes
            // %20.
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?" + query;
}

LocalDb OpenReading(const std::string& uri) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // Owned before rc is checked, since a failed open usually still returns a handle that must be
    // closed.
    LocalDb db(raw, &sqlite3_close);
    if (rc != SQLITE_OK) db.reset();
    return db;
}

}  // namespace df::sqlite_rows
