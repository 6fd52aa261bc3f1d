#pragma once
#include <sqlite3.h>

#include <map>
#include <mutex>
#include <string>

// A stand-in for the disk under SQLite: while installed it is the default VFS, passes everything
// on to the real one, and keeps for each file the bytes it held at its last sync. Those images
// are what a power cut would leave: anything written since a file's last sync is gone. It can also
// act as a full disk for the files of one folder (writes and the -shm's growth fail).
class DiskImageVfs {
public:
    DiskImageVfs();
    ~DiskImageVfs();  // uninstalls; every connection through it must be closed by then
    DiskImageVfs(const DiskImageVfs&) = delete;
    DiskImageVfs& operator=(const DiskImageVfs&) = delete;

    // Writes the synced images of the files under `from` into `to` (same names), as the disk
    // would hold them after a power cut. A file never synced is not there.
    void PowerCut(const std::string& from, const std::string& to) const;
    // Syncs of the files under the folder so far.
    int Syncs(const std::string& folder) const;
    sqlite3_vfs* Real() const { return real_; }
    // Files whose path starts with this act as if their disk had no room left ("" for none).
    void FullDisk(const std::string& folder);

    // For the file methods.
    void Synced(const std::string& path);
    void Deleted(const std::string& path);
    bool Full(const std::string& path) const;

private:
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> images_;
    std::string full_;
    std::map<std::string, int> syncs_;
};
