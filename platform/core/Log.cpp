#include "platform/core/Log.h"

namespace df {

void Log::Write(std::string_view line) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A soak run logs for hours; keep the memory of a long run bounded.
    constexpr size_t kKeep = 100000;
    if (lines_.size() >= kKeep && taken_ >= lines_.size() / 2) {
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(taken_));
        taken_ = 0;
    }
    lines_.emplace_back(line);
    if (sink_) sink_(line);
}

std::vector<std::string> Log::TakeNew() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> fresh(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
    taken_ = lines_.size();
    return fresh;
}

void Log::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
    taken_ = 0;
}

}  // namespace df
