#pragma once
#include <cstdint>
#include <random>

namespace df {

// The uniform random source of the game.
class Random {
public:
    virtual ~Random() = default;
    // A whole number from min to max, both included.
    virtual int RangeInclusive(int min, int max) = 0;
    // A whole number from min up to but not including max (min when the range is empty).
    virtual int Range(int min, int maxExclusive) = 0;
    // A real number from min to max, both ends possible.
    virtual float Value(float min, float max) = 0;
};

class SeededRandom final : public Random {
public:
    explicit SeededRandom(uint64_t seed) : engine_(seed) {}
    int RangeInclusive(int min, int max) override;
    int Range(int min, int maxExclusive) override;
    float Value(float min, float max) override;

private:
    std::mt19937_64 engine_;
};

}  // namespace df
