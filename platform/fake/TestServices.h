#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Process.h"
#include "platform/services/FilePattern.h"
#include "platform/services/Files.h"

namespace df {

// A clock that always tells the same moment, with English month names.
class FixedClock : public Clock {
public:
    explicit FixedClock(LocalDateTime now = {2026, 12, 23, 10, 30, 0}) : now_(now) {}
    LocalDateTime Now() const override { return now_; }
    std::string MonthName(int month) const override;
    void Set(LocalDateTime now) { now_ = now; }

private:
    LocalDateTime now_;
};

// Files kept in memory under a pretend data folder.
class MemoryFiles : public Files {
public:
    explicit MemoryFiles(std::string folder = "/data") : folder_(std::move(folder)) {}
    std::string DataFolder() const override { return folder_; }
    bool Exists(const std::string& path) const override { return files_.count(path) != 0; }
    bool Delete(const std::string& path) override { return files_.erase(path) != 0; }
    bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) override;
    std::vector<std::string> List(const std::string& folder, const std::string& pattern) const override;

    std::map<std::string, std::vector<uint8_t>> files_;

private:
    std::string folder_;
};

// Services for tests: an in-memory store (unless one is given), a seeded random source, a fixed
// clock, files in memory, recording links, share sheet and sound device.
Process::Services MakeTestServices(uint64_t seed = 1, std::unique_ptr<PreferenceStore> store = nullptr);

}  // namespace df
