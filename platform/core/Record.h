#pragma once
#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace df {

// What a recorder remembers (log lines, sounds played, links opened), kept for whoever asks what
// happened since they last looked. A game left running for days must not grow without end, so
// only the newest entries are kept, up to a bound: the ones already taken go first, and the ones
// dropped before anyone took them are counted, so the reader can be told.
template <class T>
class Record {
public:
    explicit Record(size_t bound) : bound_(bound < 1 ? 1 : bound) {}

    void Add(T entry) {
        if (entries_.size() == bound_) {
            entries_.pop_front();
            if (taken_ > 0)
                --taken_;
            else
                ++dropped_;
        }
        entries_.push_back(std::move(entry));
    }

    // The entries since the previous call, oldest first; dropped (when given) receives how many
    // more there were that the bound let go.
    std::vector<T> TakeNew(size_t* dropped = nullptr) {
        std::vector<T> fresh(entries_.begin() + static_cast<std::ptrdiff_t>(taken_), entries_.end());
        taken_ = entries_.size();
        if (dropped) *dropped = dropped_;
        dropped_ = 0;
        return fresh;
    }

    void Clear() {
        entries_.clear();
        taken_ = 0;
        dropped_ = 0;
    }

    // Every entry kept, taken or not.
    std::vector<T> All() const { return {entries_.begin(), entries_.end()}; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const T& operator[](size_t i) const { return entries_[i]; }
    const T& back() const { return entries_.back(); }
    size_t Bound() const { return bound_; }

private:
    std::deque<T> entries_;
    size_t bound_;
    size_t taken_ = 0;
    size_t dropped_ = 0;
};

}  // namespace df
