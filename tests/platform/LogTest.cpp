#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Process.h"
#include "platform/fake/TestServices.h"

// A sink that logs in turn (directly or through the current process) goes on, its line kept after
// the one it was given, and it sees both.
TEST(LogSink, ASinkThatLogsKeepsItsLineAfterTheOneItWasGiven) {
    df::Process process(df::MakeTestServices(1));
    df::Log& log = process.Log();
    std::vector<std::string> seen;
    log.SetSink([&log, &seen](std::string_view line) {
        seen.emplace_back(line);
        if (line == "asked") df::LogLine("answered");
        if (line == "answered") log.Write("noted " + std::to_string(log.Lines().size()));
    });
    log.Write("asked");
    const std::vector<std::string> expected = {"asked", "answered", "noted 2"};
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_EQ(seen, expected);
}

// Lines written from another thread while processes start and end land in a live log or nowhere
// (the sanitizer build sees a write into a log that is gone).
TEST(LogSink, LinesFromAnotherThreadMeetOnlyALiveProcess) {
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread service([&stop, &written] {
        while (!stop) {
            df::LogLine("from the service");
            ++written;
        }
    });
    // The thread may start late on a busy machine: the processes come and go while it writes.
    while (written.load() == 0) std::this_thread::yield();
    size_t kept = 0;
    for (int i = 0; i < 200; ++i) {
        df::Process process(df::MakeTestServices(1));
        std::this_thread::yield();
        kept += process.Log().Lines().size();
    }
    stop = true;
    service.join();
    EXPECT_LE(kept, static_cast<size_t>(written.load()));
}
