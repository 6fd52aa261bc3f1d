#include "platform/core/EventQueue.h"

#include <utility>

namespace df {

void EventQueue::Post(Event event) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!closed_) events_.push_back(std::move(event));
}

void EventQueue::Drain() {
    std::vector<Event> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        due.swap(events_);
    }
    // Run outside the lock: an event may post the next one.
    for (Event& event : due)
        if (event) event();
}

void EventQueue::Close() {
    std::vector<Event> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        dropped.swap(events_);
    }
    // What the dropped events hold (a handler's owner's lifeline) lets go outside the lock.
}

size_t EventQueue::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_.size();
}

}  // namespace df
