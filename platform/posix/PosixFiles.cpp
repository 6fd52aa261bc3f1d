#include "platform/posix/PosixFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/services/FilePattern.h"

namespace df {

namespace {

// Temp files start with this, so a crash's leftover is never listed as a real file.
constexpr std::string_view kTempPrefix = ".df-partial-";

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return home;
    passwd entry{};
    passwd* found = nullptr;
    std::string buffer(16384, '\0');
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

// mkdir -p; 0700 as the XDG base directory rules ask for folders they make.
bool MakeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    const std::string parent = ParentOf(folder);
    if (parent != folder && !MakeFolders(parent)) return false;
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

PosixFiles::PosixFiles(std::string folder)
    : folder_(WithoutTrailingSlashes(folder.empty() ? UserDataFolder() : std::move(folder))) {
    MakeFolders(folder_);
}

std::string PosixFiles::UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid by the XDG rules and must be ignored.
    if (xdg && *xdg == '/') return WithoutTrailingSlashes(xdg) + "/deskforge";
    std::string home = HomeFolder();
    if (home.empty()) {
        // No home at all (a bare service account): keep the data beside where we were started.
        std::string cwd(4096, '\0');
        home = getcwd(cwd.data(), cwd.size()) ? std::string(cwd.c_str()) : std::string(".");
    }
    return WithoutTrailingSlashes(home) + "/.local/share/deskforge";
}

bool PosixFiles::Exists(const std::string& path) const {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PosixFiles::Delete(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    return unlink(path.c_str()) == 0;
}

bool PosixFiles::WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string folder = ParentOf(path);
    if (!MakeFolders(folder)) return false;
    if (path.empty() || path.back() == '/') return false;
    // The bytes go to a fresh file in the same folder and replace the old one by rename, which is
    // atomic there: after a crash the file is either the old one or the new one, never half.
    std::string temp = folder + "/" + std::string(kTempPrefix) + "XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

std::vector<std::string> PosixFiles::List(const std::string& folder, const std::string& pattern) const {
    std::vector<std::string> found;
    const std::string base = WithoutTrailingSlashes(folder);
    DIR* dir = opendir(base.c_str());
    if (!dir) return found;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name.rfind(kTempPrefix, 0) == 0) continue;
        if (!MatchesPattern(name, pattern)) continue;
        struct stat info {};
        if (fstatat(dirfd(dir), entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
        found.push_back(base == "/" ? "/" + name : base + "/" + name);
    }
    closedir(dir);
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace df
