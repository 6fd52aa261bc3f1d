#pragma once
#include <cstdint>
#include <string>

#include "app/HeadlessGame.h"
#include "platform/core/Process.h"

namespace df {
class FolderLock;
}

namespace app {

// The store's file in the data folder.
std::string StorePath(const std::string& dataFolder);

// The services of a headless run: the SQLite store and the files in the data folder (the user's
// data folder when dataDir is empty), the random source seeded with seed, the system clock, and
// recorders for sound, links and the share sheet, since nothing may leave the machine, and the
// stand-in ads network and phone, which answer what the script tells them.
//
// Given lock, the data folder is locked first, before the store's opening may move a damaged save
// aside, and the lock is handed back to be held for the rest of the program. When another copy of
// the game holds it, the store is an empty one in memory: this run must not touch that save.
df::Process::Services MakeHeadlessServices(const std::string& dataDir, uint64_t seed,
                                           std::unique_ptr<df::FolderLock>* lock = nullptr);

// The exit code of a copy of the game that found another one running with its save.
inline constexpr int kAlreadyRunning = 3;
// What such a copy says, on standard error and in its window.
inline constexpr const char* kAlreadyRunningMessage = "Deskforge is already running with this save";

// Closes the store and opens it again from its file, as a relaunched program would.
HeadlessGame::Relaunch ReopenStore(std::string path);

}  // namespace app
