/*
 * Turns a date pattern into text in one left-to-right pass, replacing each token it meets and
 * copying other characters. With 5 March 2024, "dd.MM.yyyy" gives "05.03.2024".
 */
#include "platform/core/Clock.h"

#include <string_view>

namespace df {

namespace {

void AppendPadded(std::string& out, int value, int width) {
    // The sign is not counted in the width: -5 at width 2 becomes "-05". Longer numbers are never
    // cut.
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
    out += digits;
}

}  // namespace

std::string FormatDateTime(const LocalDateTime& when, const std::string& pattern, const Clock& clock) {
    std::string out;
    const std::string_view rest(pattern);
    size_t i = 0;
    // Longest token first, so "MMMM" is a month name and never "MM" twice.
    auto at = [&](std::string_view token) { return rest.substr(i, token.size()) == token; };
    // Near the end substr yields a shorter piece, which matches no token, so a lone trailing "d"
    // is copied.
    while (i < rest.size()) {
        if (at("MMMM")) {
            out += clock.MonthName(when.month);
            i += 4;
        } else if (at("yyyy")) {
            AppendPadded(out, when.year, 4);
            i += 4;
        } else if (at("dd")) {
            AppendPadded(out, when.day, 2);
            i += 2;
        } else if (at("MM")) {
            AppendPadded(out, when.month, 2);
            i += 2;
        } else if (at("HH")) {
            AppendPadded(out, when.hour, 2);
            i += 2;
        } else if (at("mm")) {
            AppendPadded(out, when.minute, 2);
            i += 2;
        } else if (at("ss")) {
            AppendPadded(out, when.second, 2);
            i += 2;
        } else {
            // There is no escape for literal text: "comma" would have its "mm" replaced by the
            // minutes.
            out += rest[i++];
        }
    }
    return out;
}

}  // namespace df
