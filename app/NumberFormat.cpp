/*
 * Converts numbers to text and back. FormatFloat gets the shortest digits by trial from
 * ShortestDigits, then sets a point, padding zeros or an exponent around them. The parsers refuse
 * a word unless all of it fits the number's shape, and store a result only on success, so the
 * caller's value survives a bad word.
 */
#include "app/NumberFormat.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

// The digits and decimal exponent of the shortest form that reads back as value: "78", -1 for 0.78.
void ShortestDigits(float value, std::string& digits, int& exponent) {
    char buffer[32];
    // Nine significant digits are enough to tell any two floats apart, so the ninth pass is the
    // last one needed. 0.1f already reads back from "1e-01" on the first pass.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value || precision == 9) break;
    }
    // buffer is "d.ddde+XX" (the sign was taken off before).
    const char* p = buffer;
    digits.clear();
    while (*p && *p != 'e') {
        if (*p != '.') digits += *p;
        ++p;
    }
    // p stands on the 'e', and atoi reads the signed exponent after it: "+03" gives 3.
    exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Accepts [+-]digits[.digits][(e|E)[+-]digits] with at least one digit before the exponent.
bool LooksDecimal(std::string_view word) {
    size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    size_t digits = 0;
    while (i < word.size() && word[i] >= '0' && word[i] <= '9') ++i, ++digits;
    if (i < word.size() && word[i] == '.') {
        ++i;
        while (i < word.size() && word[i] >= '0' && word[i] <= '9') ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." pass while "." and
    // "+" do not.
    if (digits == 0) return false;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < word.size() && word[i] >= '0' && word[i] <= '9') ++i, ++expDigits;
        // Without this "1e" would pass, since strtof stops before an incomplete exponent and gives
        // 1.
        if (expDigits == 0) return false;
    }
    return i == word.size();
}

// std::from_chars takes no leading plus, so it is removed here; the sign check after it keeps
// "+-5" from being read as -5. An empty word or a value too large for T comes back as an error,
// and value stays as it was.
template <class T>
bool ParseWhole(std::string_view word, T& value) {
    if (!word.empty() && word.front() == '+') {
        word.remove_prefix(1);
        if (word.empty() || word.front() == '+' || word.front() == '-') return false;
    }
    T parsed{};
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), parsed);
    if (error != std::errc() || end != word.data() + word.size()) return false;
    value = parsed;
    return true;
}

}  // namespace

std::string FormatInt(int value) {
    return std::to_string(value);
}

std::string FormatFloat(float value) {
    if (std::isnan(value)) return "nan";
    // signbit also sees the sign of negative zero, which prints as "-0".
    std::string out = std::signbit(value) ? "-" : "";
    value = std::fabs(value);
    if (std::isinf(value)) return out + "inf";
    if (value == 0.0f) return out + "0";

    std::string digits;
    int exponent = 0;
    ShortestDigits(value, digits, exponent);
    const int count = static_cast<int>(digits.size());
    // 1e30 has digits "1" and exponent 30 and gives "1e+30"; 1.5e-8 gives "1.5e-8".
    if (exponent < -7 || exponent >= 21) {
        out += digits.substr(0, 1);
        if (count > 1) {
            out += '.';
            out += digits.substr(1);
        }
        return out + (exponent < 0 ? "e-" : "e+") + std::to_string(std::abs(exponent));
    }
    // 0.078 has digits "78" and exponent -2, so one zero goes between the point and the digits.
    if (exponent < 0) return out + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    // A whole number: 6000 has digits "6" and exponent 3, so three zeros are added.
    if (exponent + 1 >= count)
        return out + digits + std::string(static_cast<size_t>(exponent + 1 - count), '0');
    // The point falls inside the digits: "125" with exponent 1 gives "12.5".
    return out + digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<size_t>(exponent + 1));
}

bool ParseInt(std::string_view word, int& value) {
    return ParseWhole(word, value);
}

bool ParseUint64(std::string_view word, uint64_t& value) {
    return !word.empty() && word.front() != '-' && ParseWhole(word, value);
}

// std::from_chars for floating point is missing from the web toolchain's library, so strtof and
// strtod do the conversion once the word's shape is known to be a plain decimal.
bool ParseFloat(std::string_view word, float& value) {
    if (!LooksDecimal(word)) return false;
    // A string_view need not end in a null character, which strtof needs.
    const std::string text(word);
    errno = 0;
    const float parsed = std::strtof(text.c_str(), nullptr);
    // ERANGE can also mean a value too small, which is accepted as the tiny number or zero strtof
    // gives; only overflow, such as "1e60", is refused. errno is cleared first because strtof does
    // not reset it.
    if (errno == ERANGE && std::isinf(parsed)) return false;
    value = parsed;
    return true;
}

// The same steps as ParseFloat in double range, where "1e60" is accepted.
bool ParseDouble(std::string_view word, double& value) {
    if (!LooksDecimal(word)) return false;
    const std::string text(word);
    errno = 0;
    const double parsed = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(parsed)) return false;
    value = parsed;
    return true;
}

}  // namespace app
