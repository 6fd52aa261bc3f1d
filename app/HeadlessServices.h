#pragma once
#include <cstdint>
#include <string>

#include "app/HeadlessGame.h"
#include "platform/core/Process.h"

namespace app {

// The store's file in the data folder.
std::string StorePath(const std::string& dataFolder);

// The services of a headless run: the SQLite store and the files in the data folder (the user's
// data folder when dataDir is empty), the random source seeded with seed, the system clock, and
// recorders for sound, links and the share sheet, since nothing may leave the machine, and the
// stand-in ads network and phone, which answer what the script tells them.
df::Process::Services MakeHeadlessServices(const std::string& dataDir, uint64_t seed);

// Closes the store and opens it again from its file, as a relaunched program would.
HeadlessGame::Relaunch ReopenStore(std::string path);

}  // namespace app
