#include "platform/sqlite/WalCheckpointer.h"

#include <sqlite3.h>

namespace df {

WalCheckpointer::WalCheckpointer(std::string path) : path_(std::move(path)) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void WalCheckpointer::Request() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requested_ = true;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

std::string WalCheckpointer::TakeFailure() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string failure;
    failure.swap(failure_);
    return failure;
}

void WalCheckpointer::Run() {
    sqlite3* db = nullptr;
    // The store made the file and keeps it open; this connection only ever checkpoints.
    int opened = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // A connection learns that the file is in WAL mode from its first read; until then a
    // checkpoint does nothing.
    if (opened == SQLITE_OK) opened = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    std::unique_lock<std::mutex> lock(mutex_);
    if (opened != SQLITE_OK) failure_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(opened);
    for (;;) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_) break;
        requested_ = false;
        if (opened != SQLITE_OK) continue;
        lock.unlock();
        const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        std::string error = rc == SQLITE_OK || rc == SQLITE_BUSY ? std::string() : sqlite3_errmsg(db);
        lock.lock();
        if (rc == SQLITE_OK) ++completed_;
        if (!error.empty()) failure_ = std::move(error);
    }
    lock.unlock();
    sqlite3_close(db);
}

}  // namespace df
