#include "platform/core/Random.h"

#include <algorithm>

namespace df {

// The standard distributions differ between standard libraries; the game's runs must repeat
// bit for bit on desktop and web for the same seed, so the mapping from raw bits is our own.

int SeededRandom::RangeInclusive(int min, int max) {
    if (max < min) std::swap(min, max);
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
    // Rejection sampling keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t bits = engine_();
    while (bits >= limit) bits = engine_();
    return static_cast<int>(min + static_cast<int64_t>(bits % span));
}

int SeededRandom::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return RangeInclusive(min, maxExclusive - 1);
}

float SeededRandom::Value(float min, float max) {
    // A step of 2^-24 over [0, 1] with 1 included, so both ends can come up.
    constexpr int kTop = 1 << 24;
    const float t = static_cast<float>(RangeInclusive(0, kTop)) / static_cast<float>(kTop);
    return min + (max - min) * t;
}

}  // namespace df
