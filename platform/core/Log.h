#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Record.h"

namespace df {

// The platform log: diagnostic lines of the game. The newest lines are kept in memory (up to
// kKept) so tests and the console can read what was written since they last looked; a sink may
// echo every line elsewhere. Lines may come from threads of the game's services, so writing and
// taking lines are locked; the sink sees the lines one at a time, in the order they were kept.
class Log {
public:
    using Sink = std::function<void(std::string_view)>;
    // About a megabyte of lines: days of a soak run's log, hours of a chatty one.
    static constexpr size_t kKept = 10000;

    void Write(std::string_view line);
    void SetSink(Sink sink);

    // The lines kept, oldest first.
    std::vector<std::string> Lines() const;
    // Lines written since the previous call; dropped (when given) receives how many more were
    // written and let go before this call.
    std::vector<std::string> TakeNew(size_t* dropped = nullptr);
    void Clear();

private:
    Record<std::string> lines_{kKept};
    mutable std::mutex mutex_;
    // Held across a line's keeping and its sink call, but not the lines' lock: a sink may write to
    // the log (or read it) on its own thread.
    std::recursive_mutex sinkMutex_;
    Sink sink_;
};

}  // namespace df
