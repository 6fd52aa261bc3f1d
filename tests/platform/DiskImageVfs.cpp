/*
 * Puts a thin layer between SQLite and its Unix VFS. Open places a wrapper in front of the real
 * file in the memory SQLite supplies, and the file methods reach the real one through it. Most
 * calls are passed straight on; Sync, Delete, Write and ShmMap also consult or update the owning
 * DiskImageVfs, whose maps are shared by all open files under one mutex. PowerCut later writes the
 * collected images out as files. The object has to exist before the connections that should use it
 * are opened.
 */
#include "platform/DiskImageVfs.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>

namespace fs = std::filesystem;

namespace {

// SQLite hands out raw memory for this and runs no constructor, so it holds plain pointers, and
// path is allocated in Open and freed in Close. base must stay first, because SQLite's file
// pointer is cast straight to this type.
struct ImageFile {
    sqlite3_file base;
    DiskImageVfs* owner;
    std::string* path;
    sqlite3_file* real;
};

// Rounded up to a multiple of 16 so that the real file behind the wrapper is aligned: a size of 32
// stays 32, while 40 would become 48.
constexpr size_t kRealOffset = (sizeof(ImageFile) + 15) / 16 * 16;

ImageFile* Of(sqlite3_file* f) {
    return reinterpret_cast<ImageFile*>(f);
}
sqlite3_file* Real(sqlite3_file* f) {
    return Of(f)->real;
}
const sqlite3_io_methods* M(sqlite3_file* f) {
    return Real(f)->pMethods;
}

int Close(sqlite3_file* f) {
    // The real file is closed first; the path is then freed whatever the result, and SQLite itself
    // owns the memory of the wrapper.
    const int rc = M(f)->xClose(Real(f));
    delete Of(f)->path;
    return rc;
}
int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    return M(f)->xRead(Real(f), out, n, at);
}
int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    // Refused before the real file is touched, so a full disk leaves no partial write. Reads,
    // truncation and syncs still go through.
    if (Of(f)->owner->Full(*Of(f)->path)) return SQLITE_FULL;
    return M(f)->xWrite(Real(f), in, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return M(f)->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    const int rc = M(f)->xSync(Real(f), flags);
    // Only a sync that succeeded makes a new image; after a failed one the previous image stands.
    if (rc == SQLITE_OK) Of(f)->owner->Synced(*Of(f)->path);
    return rc;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return M(f)->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return M(f)->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return M(f)->xUnlock(Real(f), level);
}
int CheckReserved(sqlite3_file* f, int* out) {
    return M(f)->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return M(f)->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return M(f)->xSectorSize(Real(f));
}
int Characteristics(sqlite3_file* f) {
    return M(f)->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    // A full disk cannot give the -shm its pages.
    if (Of(f)->owner->Full(*Of(f)->path)) return SQLITE_IOERR_SHMSIZE;
    return M(f)->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return M(f)->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    M(f)->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int remove) {
    return M(f)->xShmUnmap(Real(f), remove);
}
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return M(f)->xFetch(Real(f), at, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return M(f)->xUnfetch(Real(f), at, p);
}

// Filled by position, so the order must match sqlite3_io_methods. Version 3 is what lets SQLite
// call the last two entries, and version 2 the four Shm ones before them.
const sqlite3_io_methods kMethods = {
    3,        Close,         Read,        Write,      Truncate,        Sync,   FileSize, Lock,
    Unlock,   CheckReserved, FileControl, SectorSize, Characteristics, ShmMap, ShmLock,  ShmBarrier,
    ShmUnmap, Fetch,         Unfetch};

DiskImageVfs* Owner(sqlite3_vfs* vfs) {
    return static_cast<DiskImageVfs*>(vfs->pAppData);
}
sqlite3_vfs* RealVfs(sqlite3_vfs* vfs) {
    return Owner(vfs)->Real();
}

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    ImageFile* file = Of(f);
    // The real file lives in the same block, just past the wrapper; szOsFile in the constructor
    // asks for room for both.
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kRealOffset);
    const int rc = RealVfs(vfs)->xOpen(RealVfs(vfs), name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // With no methods set, SQLite will not call Close on this file, which is why the path is
        // allocated only after this point.
        f->pMethods = nullptr;
        return rc;
    }
    file->owner = Owner(vfs);
    // SQLite passes a null name for temporary files; the empty path kept for them never matches a
    // full folder.
    file->path = new std::string(name ? name : "");
    f->pMethods = &kMethods;
    return rc;
}
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    // The real VFS is given its own pointer here and in the calls below, not the wrapper's, since
    // it reads its own fields from it.
    const int rc = RealVfs(vfs)->xDelete(RealVfs(vfs), name, syncDir);
    // The deletion counts as having reached the disk at once, whatever syncDir says, so a deleted
    // journal does not come back after a power cut.
    if (rc == SQLITE_OK) Owner(vfs)->Deleted(name);
    return rc;
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return RealVfs(vfs)->xAccess(RealVfs(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    return RealVfs(vfs)->xFullPathname(RealVfs(vfs), name, n, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) {
    return RealVfs(vfs)->xDlOpen(RealVfs(vfs), name);
}
void DlError(sqlite3_vfs* vfs, int n, char* out) {
    RealVfs(vfs)->xDlError(RealVfs(vfs), n, out);
}
void (*DlSym(sqlite3_vfs* vfs, void* lib, const char* sym))(void) {
    return RealVfs(vfs)->xDlSym(RealVfs(vfs), lib, sym);
}
void DlClose(sqlite3_vfs* vfs, void* lib) {
    RealVfs(vfs)->xDlClose(RealVfs(vfs), lib);
}
int Randomness(sqlite3_vfs* vfs, int n, char* out) {
    return RealVfs(vfs)->xRandomness(RealVfs(vfs), n, out);
}
int Sleep(sqlite3_vfs* vfs, int micros) {
    return RealVfs(vfs)->xSleep(RealVfs(vfs), micros);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
    return RealVfs(vfs)->xCurrentTime(RealVfs(vfs), out);
}
int LastError(sqlite3_vfs* vfs, int n, char* out) {
    return RealVfs(vfs)->xGetLastError(RealVfs(vfs), n, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return RealVfs(vfs)->xCurrentTimeInt64(RealVfs(vfs), out);
}

}  // namespace

DiskImageVfs::DiskImageVfs() {
    real_ = sqlite3_vfs_find("unix");
    // Version 2 covers xCurrentTimeInt64. The system call hooks of version 3 stay null in the
    // zeroed struct, so the number must not be raised without filling them.
    vfs_.iVersion = 2;
    vfs_.szOsFile = static_cast<int>(kRealOffset) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "deskforge-disk-image";
    vfs_.pAppData = this;
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    vfs_.xAccess = Access;
    vfs_.xFullPathname = FullPathname;
    vfs_.xDlOpen = DlOpen;
    vfs_.xDlError = DlError;
    vfs_.xDlSym = DlSym;
    vfs_.xDlClose = DlClose;
    vfs_.xRandomness = Randomness;
    vfs_.xSleep = Sleep;
    vfs_.xCurrentTime = CurrentTime;
    vfs_.xGetLastError = LastError;
    vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes this the default, so connections that name no VFS use it. SQLite keeps the
    // pointer, so the object must stay where it is.
    sqlite3_vfs_register(&vfs_, 1);
}

DiskImageVfs::~DiskImageVfs() {
    sqlite3_vfs_unregister(&vfs_);
    // Makes the real VFS the default again by name instead of leaving SQLite to pick one.
    sqlite3_vfs_register(real_, 1);
}

void DiskImageVfs::Synced(const std::string& path) {
    // Reads the whole file back before taking the lock, so other files' methods need not wait for
    // it. Write A, sync, write B: the image holds A until the next sync.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::lock_guard<std::mutex> lock(mutex_);
    images_[path] = std::move(bytes);
    ++syncs_[path];
}

void DiskImageVfs::Deleted(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The count in syncs_ stays, so Syncs still includes files that have been deleted.
    images_.erase(path);
}

bool DiskImageVfs::Full(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A plain text prefix, so /t/game.db also covers /t/game.db-wal. The empty case is tested
    // first because an empty prefix would match each path.
    return !full_.empty() && path.compare(0, full_.size(), full_) == 0;
}

void DiskImageVfs::FullDisk(const std::string& folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Full asks afresh at each write, so this also takes hold of files that are already open.
    full_ = folder;
}

int DiskImageVfs::Syncs(const std::string& folder) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The slash keeps a neighbour out: /t/save counts /t/save/a.db but not /t/save2/a.db. The
    // folder has to be spelled as in SQLite's full paths, without a slash at the end.
    const std::string prefix = fs::path(folder).string() + "/";
    int syncs = 0;
    for (const auto& [path, count] : syncs_)
        if (path.compare(0, prefix.size(), prefix) == 0) syncs += count;
    return syncs;
}

void DiskImageVfs::PowerCut(const std::string& from, const std::string& to) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string prefix = fs::path(from).string() + "/";
    fs::create_directories(to);
    for (const auto& [path, bytes] : images_) {
        if (path.compare(0, prefix.size(), prefix) != 0) continue;
        // Cutting the prefix leaves the name: /t/save/a.db becomes a.db under the target. A file
        // of that name is replaced; others already there stay.
        std::ofstream(fs::path(to) / path.substr(prefix.size()), std::ios::binary | std::ios::trunc) << bytes;
    }
}
