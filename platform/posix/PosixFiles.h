#pragma once
#include <string>

#include "platform/services/Files.h"

namespace df {

// Files in the user's data folder on a POSIX file system.
class PosixFiles final : public Files {
public:
    // folder: the data folder to use (say from --data-dir); empty for the user's data folder,
    // $XDG_DATA_HOME/deskforge or ~/.local/share/deskforge. The folder is created when missing.
    explicit PosixFiles(std::string folder = {});

    std::string DataFolder() const override { return folder_; }
    // Whether a file (not a folder) is at path.
    bool Exists(const std::string& path) const override;
    // Deletes a file; never a folder.
    bool Delete(const std::string& path) override;
    // Replaces the file whole or not at all; creates missing parent folders.
    bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) override;
    std::vector<std::string> List(const std::string& folder, const std::string& pattern) const override;

    // The user's data folder as the environment names it.
    static std::string UserDataFolder();

private:
    std::string folder_;
};

}  // namespace df
