#pragma once
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace df {

// What reaches the game from outside its frame (an SDK's answer on a thread of its own, a browser's
// handler between two frames) waits here until the world's input step runs it on the thread that
// made the queue, so no rule of the game ever runs beside a frame. Posting is safe from any thread;
// running and closing belong to the owner's thread.
class EventQueue {
public:
    using Event = std::function<void()>;

    EventQueue() : owner_(std::this_thread::get_id()) {}
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    bool OnOwnerThread() const { return std::this_thread::get_id() == owner_; }

    // Dropped once the queue is closed: its world is gone, and nothing is left to run it against.
    void Post(Event event);
    // Runs what was posted before the call, in the order it was posted; what those events post
    // waits for the next drain, so a handler that posts again cannot hold a frame forever.
    void Drain();
    // Drops what waits and refuses what comes later.
    void Close();
    size_t Pending() const;

private:
    const std::thread::id owner_;
    mutable std::mutex mutex_;
    std::vector<Event> events_;
    bool closed_ = false;
};

}  // namespace df
