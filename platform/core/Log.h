#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace df {

// The platform log: diagnostic lines of the game. Every line is kept in memory so tests and the
// console can read what was written since they last looked; a sink may echo lines elsewhere. The
// ads SDK may report from threads of its own, so writing and taking lines are locked.
class Log {
public:
    using Sink = std::function<void(std::string_view)>;

    void Write(std::string_view line);
    void SetSink(Sink sink) { sink_ = std::move(sink); }

    // All lines kept; read it on the main thread while nothing else writes.
    const std::vector<std::string>& Lines() const { return lines_; }
    // Lines written since the previous call.
    std::vector<std::string> TakeNew();
    void Clear();

private:
    std::vector<std::string> lines_;
    size_t taken_ = 0;
    Sink sink_;
    std::mutex mutex_;
};

}  // namespace df
