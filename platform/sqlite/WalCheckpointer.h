#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace df {

// Folds a WAL file back into its database on a thread of its own, with a connection of its own,
// so the game's frames never wait for the copy and its fsyncs. Checkpoints are passive: they copy
// what no reader still needs and never block the writer.
class WalCheckpointer {
public:
    explicit WalCheckpointer(std::string path);
    // Waits for a checkpoint under way; asks for no new one.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Asks for a checkpoint soon and returns at once; the thread starts with the first request.
    void Request();
    // Checkpoints that ran to their end.
    int Completed() const { return completed_.load(); }
    // The latest failure since the previous call (empty when none): the thread has no log to write
    // to, as the log may end before the store does.
    std::string TakeFailure();

private:
    void Run();

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    std::string failure_;
    std::atomic<int> completed_{0};
    std::thread thread_;
};

}  // namespace df
