#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace df {

// The game's persistent data folder and the file operations the game needs in it.
class Files {
public:
    virtual ~Files() = default;
    // The persistent data folder, without a trailing "/".
    virtual std::string DataFolder() const = 0;
    virtual bool Exists(const std::string& path) const = 0;
    virtual bool Delete(const std::string& path) = 0;
    virtual bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) = 0;
    // Full paths of the files directly in folder whose names match a pattern with * and ?.
    virtual std::vector<std::string> List(const std::string& folder, const std::string& pattern) const = 0;
};

}  // namespace df
