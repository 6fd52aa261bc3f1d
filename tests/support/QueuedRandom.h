#pragma once
#include <deque>
#include <memory>

#include "platform/core/Random.h"
#include "platform/fake/TestServices.h"

// A random source whose next whole-number draws a test decides: queued answers come out in order
// (clamped into the range asked for), and once they run out a seeded source answers.
class QueuedRandom : public df::Random {
public:
    std::deque<int> next;

    int RangeInclusive(int min, int max) override {
        if (next.empty()) return fallback_.RangeInclusive(min, max);
        const int v = next.front();
        next.pop_front();
        return v < min ? min : v > max ? max : v;
    }
    int Range(int min, int maxExclusive) override {
        return maxExclusive <= min ? min : RangeInclusive(min, maxExclusive - 1);
    }
    float Value(float min, float max) override { return fallback_.Value(min, max); }

private:
    df::SeededRandom fallback_{7};
};

// Test services whose random source is a QueuedRandom, reached through `random`.
inline df::Process::Services WithQueuedRandom(QueuedRandom*& random, uint64_t seed = 3) {
    df::Process::Services services = df::MakeTestServices(seed);
    auto owned = std::make_unique<QueuedRandom>();
    random = owned.get();
    services.random = std::move(owned);
    return services;
}
