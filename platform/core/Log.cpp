/*
 * Keeps each written line in a bounded record, then echoes it; readers take only the record's
 * lock, so a slow sink never holds them up.
 */
#include "platform/core/Log.h"

namespace df {

void Log::Write(std::string_view line) {
    std::lock_guard<std::recursive_mutex> sinkLock(sinkMutex_);
    {
        // Not recursive, so it is released before the sink runs; a sink calling Lines() would
        // otherwise deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.Add(std::string(line));
    }
    if (sink_) sink_(line);
}

void Log::SetSink(Sink sink) {
    // Waits out an echo running on another thread.
    std::lock_guard<std::recursive_mutex> sinkLock(sinkMutex_);
    sink_ = std::move(sink);
}

std::vector<std::string> Log::Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_.All();
}

std::vector<std::string> Log::TakeNew(size_t* dropped) {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_.TakeNew(dropped);
}

void Log::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.Clear();
}

}  // namespace df
