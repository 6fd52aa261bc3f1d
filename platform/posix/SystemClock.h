#pragma once
#include <array>
#include <string>

#include "platform/core/Clock.h"

namespace df {

// The device's local time and the month names of the user's locale.
class SystemClock final : public Clock {
public:
    // The locale named by LC_ALL, else LC_TIME, else LANG.
    SystemClock();
    // A named locale such as "de_DE.UTF-8"; English names when it cannot be loaded.
    explicit SystemClock(const std::string& localeName);

    LocalDateTime Now() const override;
    std::string MonthName(int month) const override;

    // The name of the locale that governs dates in this environment ("C" when none is set).
    static std::string LocaleNameFromEnvironment();

private:
    // Read once: the locale cannot change under a running game, and lookups stay cheap.
    std::array<std::string, 12> months_;
};

}  // namespace df
