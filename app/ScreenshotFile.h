#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Writes a screenshot where a script asked for it, unless that would destroy something: the
// save and its companions in the data folder (the store's files, the kept companies, the lock),
// any SQLite database, or a path that is not a regular file (a FIFO would block the game for good,
// a device or a folder is no place for a picture). Empty when written, else why not.
std::string WriteScreenshot(const std::string& path, const std::vector<uint8_t>& png,
                            const std::string& dataFolder);

}  // namespace app
