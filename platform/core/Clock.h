#pragma once
#include <string>

namespace df {

// A moment of local time, as the device's calendar shows it.
struct LocalDateTime {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Local date and time, and the user's names for the months.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
    // The full name of a month (1..12) in the user's locale.
    virtual std::string MonthName(int month) const = 0;
};

// Formats a moment with a pattern of dd, MM, MMMM, yyyy, HH, mm, ss; other characters stay as they are.
std::string FormatDateTime(const LocalDateTime& when, const std::string& pattern, const Clock& clock);

}  // namespace df
