#pragma once
#include <memory>
#include <string>

namespace df {

// One writer per data folder: an exclusive lock on a file in it, held for as long as the object
// lives. The OS lets go of it when the process ends, however it ends, so a crash never leaves the
// folder locked. The lock is on a file of its own, so the save itself may be moved and made anew
// (New Company) under it.
class FolderLock {
public:
    enum class State {
        Held,         // ours until we let go
        Busy,         // another process holds it
        Unavailable,  // no lock file can be made there (a read-only folder): nothing is saved anyway
    };

    static std::unique_ptr<FolderLock> Take(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State Status() const { return state_; }
    // Why the lock is not held, for the log.
    const std::string& Problem() const { return problem_; }

    // The lock's file in a data folder.
    static std::string LockPath(const std::string& folder);

private:
    FolderLock() = default;
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string problem_;
};

}  // namespace df
