#pragma once
#include <cstddef>
#include <string>

#include "platform/store/MemoryPreferenceStore.h"

namespace df {

// What still reads of a damaged store file.
struct Salvaged {
    MemoryPreferenceStore rows;
    // Rows known to have been in the file (the key index lists them, or they hold no value a write
    // makes) that did not come back.
    size_t lost = 0;
    bool lostCounted = false;  // false when pages are missing, so more may be lost than are known
};

// Every preference row of the file at `path` (and its -wal) that still reads. The table is walked
// by row id first; where that meets pages that do not read, every page of the file is read on its
// own for the rows on it, so a bad root, a bad first page or a damaged header costs only the rows
// on the bad pages. Reads only: the file and its companions stay as they are.
Salvaged Salvage(const std::string& path);

}  // namespace df
