/*
 * Takes a non-blocking exclusive flock on a lock file in the folder and reports how that went.
 * Take returns an object in every case; callers learn from Status whether the lock is held, and
 * from Problem why not.
 */
#include "platform/posix/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace df {

std::string FolderLock::LockPath(const std::string& folder) {
    return folder + "/prefs.sqlite.lock";
}

std::unique_ptr<FolderLock> FolderLock::Take(const std::string& folder) {
    std::unique_ptr<FolderLock> lock(new FolderLock());
    const std::string path = LockPath(folder);
    lock->fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A lock file we may only read still locks: the other copy made it and writes beside it.
    if (lock->fd_ < 0) lock->fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (lock->fd_ < 0) {
        lock->problem_ = "cannot open " + path + ": " + std::strerror(errno);
        return lock;
    }
    int taken = 0;
    // A signal can interrupt the call before it has an answer, so only EINTR is tried again.
    do {
        taken = flock(lock->fd_, LOCK_EX | LOCK_NB);
    } while (taken != 0 && errno == EINTR);
    if (taken == 0) {
        lock->state_ = State::Held;
    } else if (errno == EWOULDBLOCK) {
        lock->state_ = State::Busy;
        lock->problem_ = path + " is locked by another process";
    } else {
        lock->problem_ = "cannot lock " + path + ": " + std::strerror(errno);
    }
    return lock;
}

FolderLock::~FolderLock() {
    // Closing the descriptor releases the lock. O_CLOEXEC keeps programs started by exec from
    // inheriting it and holding the lock on.
    if (fd_ >= 0) close(fd_);
}

}  // namespace df
