#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// Numbers as the console prints them: the shortest decimal that reads back to the same value of
// its type, floats at single precision ("0.78", "6000", "-0.5"). Plain decimals from 1e-7 up to
// 1e21; outside that an exponent ("1e+30") keeps the line short.
std::string FormatInt(int value);
std::string FormatFloat(float value);

// Strict parsers for script words: the whole word must be the number, else false.
// Ints: optional sign and decimal digits. Reals: optional sign, digits with an optional point and
// an optional exponent; no hex, no inf or nan, no blanks.
bool ParseInt(std::string_view word, int& value);
bool ParseUint64(std::string_view word, uint64_t& value);
bool ParseFloat(std::string_view word, float& value);
bool ParseDouble(std::string_view word, double& value);

}  // namespace app
