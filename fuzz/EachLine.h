#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// A fuzzer's input as the lines a script or a store would hold, each handed to check.
template <class Check>
void EachLine(const uint8_t* data, size_t size, Check check) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (;;) {
        const size_t end = input.find('\n', start);
        check(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}
