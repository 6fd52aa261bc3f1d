#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"

namespace df::game {

// One minute of the company: where it stood when that minute of office time was over.
struct HistoryRecord {
    int minute = 0;  // minutes of office time before this record, counted over every visit
    int money = 0;
    int value = 0;
    int ranking = 0;
    int employees = 0;
    bool operator==(const HistoryRecord&) const = default;
};

// The company's history: once per minute of game time in an office, one record of the money, the
// value, the ranking and the number of employees. Records live under keys of their own, the last
// kBound of them: record n is stored in slot n % kBound and overwrites the one kBound before it,
// so the history never grows past its bound and no key is ever deleted.
//
// Stored form of a record: "minute,money,value,ranking,employees" in decimal. A slot whose text is
// not a record, or holds a record of another minute than the slot should (a damaged or edited
// save), is left out of the history.
class CompanyHistory : public df::Behaviour {
public:
    static constexpr int kBound = 1000;
    static constexpr double kPeriodSeconds = 60.0;
    static constexpr int kHourMinutes = 60;

    CompanyHistory();
    void Start() override;

    // Appends where the company stands now.
    static void Record();
    // Every record kept, oldest first.
    static std::vector<HistoryRecord> Read();
    // The records of the last hour of office time, oldest first.
    static std::vector<HistoryRecord> LastHour();
    // How many records were ever written.
    static int Count();

    static std::string Format(const HistoryRecord& r);
    static std::optional<HistoryRecord> Parse(std::string_view text);
};

}  // namespace df::game
