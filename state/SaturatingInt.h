#pragma once
#include <climits>
#include <cmath>

namespace df::game {

// Arithmetic on stored ints. The store hands back whatever a file holds, so a counter, a salary or
// the money can sit at either end of the int range; a sum past an end stops there instead of
// wrapping round to the other sign (and instead of the undefined behaviour of signed overflow).
namespace SaturatingInt {

constexpr int Add(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

constexpr int Sub(int a, int b) {
    const long long difference = static_cast<long long>(a) - b;
    return difference > INT_MAX ? INT_MAX : difference < INT_MIN ? INT_MIN : static_cast<int>(difference);
}

// -INT_MIN does not exist; the most negative int pays out as the largest one.
constexpr int Negate(int a) {
    return Sub(0, a);
}

constexpr int Increment(int a) {
    return Add(a, 1);
}

constexpr int Decrement(int a) {
    return Sub(a, 1);
}

// A float cut toward zero, as a cast would, but kept in range: the nearest float to INT_MAX is
// 2^31, which no int holds. Not a number gives 0.
inline int FromFloat(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace SaturatingInt

}  // namespace df::game
