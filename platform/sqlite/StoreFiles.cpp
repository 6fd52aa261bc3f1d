/*
 * File handling around a database and its siblings, which have to keep matching names. MoveAside
 * asks FreeName for a destination where the whole set fits, moves the database first and its
 * siblings after it. Failures are returned as values, not thrown from the filesystem calls.
 */
#include "platform/sqlite/StoreFiles.h"

#include <stdlib.h>

#include <system_error>

namespace df::store_files {

namespace fs = std::filesystem;

bool HoldsBytes(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return !ec && size > 0;
}

bool Taken(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

std::string FreeName(const std::function<std::string(int)>& nameFor) {
    for (int n = 1; n < 100000; ++n) {
        const std::string name = nameFor(n);
        bool free = !Taken(name);
        for (const char* sibling : kSiblings) free = free && !Taken(name + sibling);
        if (free) return name;
    }
    return {};
}

std::function<std::string(int)> DamagedName(const std::string& path) {
    // Captures the path by value, so the function may outlive the argument.
    return [path](int n) { return path + ".damaged-" + std::to_string(n); };
}

Moved MoveAside(const std::string& path, const std::function<std::string(int)>& nameFor) {
    const std::string dest = FreeName(nameFor);
    if (dest.empty()) return {{}, "no free name to move it to"};
    std::error_code ec;
    // The database goes first: if this fails, nothing has moved and dest stays empty.
    fs::rename(path, dest, ec);
    if (ec) return {{}, ec.message()};
    Moved moved{dest, {}};
    // A -wal left behind would be replayed into the fresh file, so its siblings must go too.
    for (const char* sibling : kSiblings) {
        if (!Taken(path + sibling)) continue;
        fs::rename(path + sibling, dest + sibling, ec);
        // One sibling's failure does not stop the others; the messages are joined and dest stays
        // set.
        if (ec) moved.error += std::string(moved.error.empty() ? "" : "; ") + sibling + ": " + ec.message();
    }
    return moved;
}

ScratchFolder::ScratchFolder() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "deskforge-store-XXXXXX").string();
    // mkdtemp replaces the X's in place. On failure path stays empty, and the destructor then
    // removes nothing.
    if (!ec && mkdtemp(pattern.data())) path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
}

}  // namespace df::store_files
