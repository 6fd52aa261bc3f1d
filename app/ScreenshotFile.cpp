#include "app/ScreenshotFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Every file of the store lives in the data folder under a name with ".sqlite" in it: the save,
// its -wal, -shm and -journal, the lock, and the companies New Company kept.
bool IsStoreName(const std::string& name) {
    return name.find(".sqlite") != std::string::npos;
}

// The file is one of the store's, under whatever name or link it was reached.
bool IsStoreFile(const struct stat& file, const std::string& dataFolder) {
    DIR* dir = opendir(dataFolder.c_str());
    if (!dir) return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        struct stat st {};
        if (IsStoreName(entry->d_name) && stat((dataFolder + "/" + entry->d_name).c_str(), &st) == 0 &&
            SameFile(st, file)) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

bool IsSqliteDatabase(int fd) {
    static const char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    char head[sizeof kMagic] = {};
    return pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) &&
           std::memcmp(head, kMagic, sizeof head) == 0;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Why a file that is already there must not be overwritten; empty when it may.
std::string Refusal(const struct stat& st, int fd, const std::string& path, const std::string& dataFolder) {
    if (!S_ISREG(st.st_mode)) return path + " is not a regular file";
    if (IsStoreFile(st, dataFolder) || (fd >= 0 && IsSqliteDatabase(fd)))
        return path + " holds a saved company";
    return {};
}

}  // namespace

std::string WriteScreenshot(const std::string& path, const std::vector<uint8_t>& png,
                            const std::string& dataFolder) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (std::string why = Refusal(st, -1, path, dataFolder); !why.empty()) return why;
    } else {
        struct stat folder {
        }, data{};
        if (stat(FolderOf(path).c_str(), &folder) == 0 && stat(dataFolder.c_str(), &data) == 0 &&
            SameFile(folder, data) && IsStoreName(NameOf(path)))
            return path + " is a name the save uses";
    }
    // Not truncated on opening: what is there is looked at once more through the open file, so a
    // file swapped in since the look above is refused all the same. Never blocks on a FIFO.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
    std::string why;
    if (fstat(fd, &st) != 0)
        why = "cannot write " + path + ": " + std::strerror(errno);
    else
        why = Refusal(st, fd, path, dataFolder);
    if (why.empty() && ftruncate(fd, 0) != 0) why = "cannot write " + path + ": " + std::strerror(errno);
    size_t done = 0;
    while (why.empty() && done < png.size()) {
        const ssize_t n = write(fd, png.data() + done, png.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) why = "cannot write " + path + ": " + std::strerror(n < 0 ? errno : ENOSPC);
        done += n > 0 ? static_cast<size_t>(n) : 0;
    }
    if (close(fd) != 0 && why.empty()) why = "cannot write " + path + ": " + std::strerror(errno);
    return why;
}

}  // namespace app
