#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/Signal.h"

TEST(Signal, ASubscriptionEndsWithItsHolderItsReplacementOrAClear) {
    df::Signal<int> signal;
    std::vector<int> got;
    {
        df::Connection kept = signal.Connect([&got](int v) { got.push_back(v); });
        df::Connection replaced = signal.Connect([&got](int v) { got.push_back(-v); });
        signal.Raise(1);
        replaced = signal.Connect([&got](int v) { got.push_back(100 + v); });
        signal.Raise(2);
        kept.Disconnect();
        EXPECT_FALSE(kept.Connected());
        signal.Raise(3);
    }
    signal.Raise(4);
    EXPECT_EQ(got, (std::vector<int>{1, -1, 2, 102, 103}));
    EXPECT_EQ(signal.Subscribers(), 0u);

    df::Connection cleared = signal.Connect([&got](int v) { got.push_back(v); });
    signal.Clear();
    EXPECT_FALSE(cleared.Connected());
    signal.Raise(5);
    EXPECT_EQ(got.back(), 103);
}

namespace {
// Counts what it hears until it is destroyed; its subscription goes first, with it.
struct SignalListener {
    explicit SignalListener(df::Signal<int>& signal)
        : connection(signal.Connect([this](int v) { heard += v; })) {}
    std::atomic<long> heard{0};
    df::Connection connection;
};
}  // namespace

// Raised on other threads while listeners come and go here: a listener's handler never runs after
// the listener is gone (the sanitizer build sees any call that does).
TEST(Signal, AListenerDestroyedOnOneThreadIsNeverCalledFromAnother) {
    df::Signal<int> signal;
    std::atomic<bool> stop{false};
    std::vector<std::thread> raisers;
    for (int t = 0; t < 3; ++t)
        raisers.emplace_back([&signal, &stop] {
            while (!stop) signal.Raise(1);
        });
    for (int i = 0; i < 2000; ++i) {
        auto listener = std::make_unique<SignalListener>(signal);
        std::this_thread::yield();
        listener.reset();
    }
    stop = true;
    for (std::thread& t : raisers) t.join();
    EXPECT_EQ(signal.Subscribers(), 0u);
}
