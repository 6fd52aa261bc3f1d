#pragma once
#include <deque>

#include "platform/core/Random.h"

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
