#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace df {

// What a subscription is held by: dropping it (its owner being destroyed) disconnects the handler,
// and once Disconnect has returned the handler is not running and never runs again, even when the
// event is being raised on another thread at that moment. The handler may disconnect itself.
class Connection {
public:
    struct Slot {
        std::recursive_mutex mutex;
        std::atomic<bool> connected{true};
    };

    Connection() = default;
    // Lets `Connection c = nullptr;` (or 0) say "not subscribed yet", as a pointer would.
    Connection(std::nullptr_t) {}
    explicit Connection(std::shared_ptr<Slot> slot) : slot_(std::move(slot)) {}
    ~Connection() { Disconnect(); }
    Connection(Connection&& other) noexcept = default;
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Const: whoever can see a subscription may end it, as an id would let them.
    void Disconnect() const {
        if (!slot_) return;
        std::lock_guard<std::recursive_mutex> lock(slot_->mutex);
        slot_->connected = false;
    }
    bool Connected() const { return slot_ && slot_->connected; }

private:
    std::shared_ptr<Slot> slot_;
};

// An event raised to its subscribers, safe to subscribe to, leave and raise from any thread.
// Handlers run outside the list's lock, so one may subscribe or leave from its own call.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    [[nodiscard]] Connection Connect(Handler handler) {
        auto slot = std::make_shared<Connection::Slot>();
        std::lock_guard<std::mutex> lock(mutex_);
        Prune();
        entries_.push_back({slot, std::move(handler)});
        return Connection(std::move(slot));
    }

    void Raise(Args... args) {
        std::vector<Entry> entries;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            Prune();
            entries = entries_;
        }
        for (const Entry& e : entries) {
            std::lock_guard<std::recursive_mutex> lock(e.slot->mutex);
            if (e.slot->connected && e.handler) e.handler(args...);
        }
    }

    // Disconnects every subscriber.
    void Clear() {
        std::vector<Entry> entries;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            entries.swap(entries_);
        }
        for (const Entry& e : entries) {
            std::lock_guard<std::recursive_mutex> lock(e.slot->mutex);
            e.slot->connected = false;
        }
    }

    size_t Subscribers() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                 [](const Entry& e) { return e.slot->connected.load(); }));
    }

private:
    struct Entry {
        std::shared_ptr<Connection::Slot> slot;
        Handler handler;
    };

    void Prune() {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const Entry& e) { return !e.slot->connected; }),
                       entries_.end());
    }

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace df
