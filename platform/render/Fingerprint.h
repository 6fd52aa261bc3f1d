#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace df::render {

// A running 64-bit hash of what a frame would show, to tell a frame that changes nothing.
inline uint64_t Fingerprint(uint64_t hash, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    constexpr uint64_t kPrime = 0x100000001b3ull;
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        hash = (hash ^ word) * kPrime;
        hash ^= hash >> 29;
    }
    for (; i < bytes; ++i) hash = (hash ^ p[i]) * kPrime;
    return (hash ^ bytes) * kPrime;
}

constexpr uint64_t kFingerprintSeed = 0xcbf29ce484222325ull;

}  // namespace df::render
