// Loaded into the game by the soak (LD_PRELOAD) to stand in for a disk that keeps only what was
// synced: after each fsync or fdatasync of a regular file in the folder $DESKFORGE_DISK_SOURCE,
// a copy of the whole file goes to the folder $DESKFORGE_DISK_IMAGE under the file's own name.
// The image folder then holds each file as a power cut at that moment would have left it. A copy
// is written beside its place and renamed into it, so a process killed while copying leaves the
// image of the sync before. A file deleted is gone from the image at once: a journaling file
// system keeps the deletion with the next sync of any file, and SQLite syncs right after it
// deletes a journal.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using Sync = int (*)(int);

// The file's name in the image folder, when it lies in the source folder.
bool ImageName(const char* path, char* dest, size_t size) {
    const char* folder = getenv("DESKFORGE_DISK_IMAGE");
    const char* source = getenv("DESKFORGE_DISK_SOURCE");
    const char* slash = strrchr(path, '/');
    if (!folder || !source || !slash || static_cast<size_t>(slash - path) != strlen(source) ||
        strncmp(path, source, strlen(source)) != 0)
        return false;
    return snprintf(dest, size, "%.4000s/%.4000s", folder, slash + 1) > 0;
}

void Image(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return;
    path[n] = 0;
    char dest[8100], part[8200];
    if (!ImageName(path, dest, sizeof dest)) return;
    // Two threads may sync the same file at once: a part file each.
    snprintf(part, sizeof part, "%s.%ld.part", dest, static_cast<long>(syscall(SYS_gettid)));
    const int out = open(part, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) return;
    char buffer[1 << 16];
    bool ok = true;
    for (off_t at = 0;;) {
        const ssize_t got = pread(fd, buffer, sizeof buffer, at);
        if (got < 0) ok = false;
        if (got <= 0) break;
        ok = ok && write(out, buffer, static_cast<size_t>(got)) == got;
        at += got;
    }
    close(out);
    if (!ok || rename(part, dest) != 0) unlink(part);
}

int Synced(const char* name, int fd) {
    const Sync real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, name));
    const int rc = real ? real(fd) : -1;
    if (rc == 0) Image(fd);
    return rc;
}

}  // namespace

extern "C" int fsync(int fd) {
    return Synced("fsync", fd);
}

extern "C" int fdatasync(int fd) {
    return Synced("fdatasync", fd);
}

extern "C" int unlink(const char* path) {
    using Unlink = int (*)(const char*);
    const Unlink real = reinterpret_cast<Unlink>(dlsym(RTLD_NEXT, "unlink"));
    const int rc = real ? real(path) : -1;
    if (rc != 0) return rc;
    // The folder as the synced files' links name it: with no symbolic links or relative steps.
    char folder[4096];
    const char* slash = strrchr(path, '/');
    snprintf(folder, sizeof folder, "%.*s", slash ? static_cast<int>(slash - path) : 1, slash ? path : ".");
    char canonical[4096], full[4200], dest[8100];
    if (realpath(folder, canonical) &&
        snprintf(full, sizeof full, "%s/%s", canonical, slash ? slash + 1 : path) > 0 &&
        ImageName(full, dest, sizeof dest))
        real(dest);
    return rc;
}
