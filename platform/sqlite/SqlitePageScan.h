#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/sqlite/SqliteRows.h"

namespace df::sqlite_rows {

// What a page-by-page reading of a damaged file finds, for when its b-trees cannot be walked: the
// preference rows on every table leaf that is not free, and the keys the key index lists.
struct PageScan {
    // The candidate with the highest row id of each key (an upsert keeps a row's id; a row written
    // again after a delete gets a newer one).
    std::map<std::string, std::pair<int64_t, StoredRow>> rows;
    std::set<std::string> indexed;
    // Every page of the file was read and is known for what it is, so nothing can hide in one.
    bool complete = false;
};

// Reads `file` with the pages of a -wal's committed frames over it (when `wal` holds one).
PageScan ScanPages(const std::string& file, const std::string& wal);

}  // namespace df::sqlite_rows
