#pragma once
#include <filesystem>
#include <functional>
#include <string>

// The store's dealings with its files as files: names, moves, scratch copies.
namespace df::store_files {

// The files SQLite keeps beside a database, which travel with it.
constexpr const char* kSiblings[] = {"-wal", "-shm", "-journal"};

bool HoldsBytes(const std::string& path);
// Anything but a clear "not there" counts as taken, so a rename never lands on something.
bool Taken(const std::string& path);
// The first name that nameFor gives for n = 1, 2, ... that is free together with its siblings,
// or empty when there is none.
std::string FreeName(const std::function<std::string(int)>& nameFor);

// <path>.damaged-N: where a damaged file, or the unreadable originals of values, are kept.
std::function<std::string(int)> DamagedName(const std::string& path);

struct Moved {
    std::string dest;   // empty when the file itself could not be moved
    std::string error;  // empty when it and all its siblings were moved
};
// Moves the file and its siblings to FreeName(nameFor).
Moved MoveAside(const std::string& path, const std::function<std::string(int)>& nameFor);

// A temporary folder of our own, removed with everything in it when this goes.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

}  // namespace df::store_files
