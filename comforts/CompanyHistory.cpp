/*
 * Keeps a bounded log of the company's figures in the preference store and reads it back oldest
 * first. A running count numbers the records, and its remainder by kBound picks the slot, so new
 * records replace the oldest. Reading goes through the latest numbers and leaves out slots that do
 * not hold the record expected there.
 */
#include "comforts/CompanyHistory.h"

#include <charconv>
#include <climits>

#include "simulation/RevenueManager.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"

namespace df::game {

namespace {
// Desk slots of the largest office.
constexpr int kSlots = 5;

int HiredEmployees() {
    int n = 0;
    for (int slot = 0; slot < kSlots; ++slot)
        if (PrefsManager::Get_Employee_Id(slot) == 1) ++n;
    return n;
}
}  // namespace

CompanyHistory::CompanyHistory() {
    DefineOperation("Record", [] { Record(); });
}

void CompanyHistory::Start() {
    // The first record comes one full period after the start, not at once.
    InvokeRepeating("Record", kPeriodSeconds, kPeriodSeconds);
}

int CompanyHistory::Count() {
    const int count = PrefsManager::Store().GetInt(Keys::History::Count, 0);
    // A negative saved count is taken as 0, which keeps the slot numbers from going negative.
    return count < 0 ? 0 : count;
}

void CompanyHistory::Record() {
    const int n = Count();
    if (n == INT_MAX) return;  // some thousands of years of play
    HistoryRecord r;
    r.minute = n;
    r.money = RevenueManager::GetRevenue();
    r.value = PrefsManager::GetValue();
    r.ranking = PrefsManager::GetRanking();
    r.employees = HiredEmployees();
    df::PreferenceStore& store = PrefsManager::Store();
    // With a bound of 100, record 250 would go to slot 50, over record 150. The count moves on
    // only after the record is set.
    store.SetString(Keys::History::Record(n % kBound), Format(r));
    store.SetInt(Keys::History::Count, n + 1);
}

std::vector<HistoryRecord> CompanyHistory::Read() {
    const int count = Count();
    std::vector<HistoryRecord> records;
    for (int n = count > kBound ? count - kBound : 0; n < count; ++n) {
        const auto r = Parse(PrefsManager::Store().GetString(Keys::History::Record(n % kBound), ""));
        // The number inside the record must match the one sought, so a leftover from an earlier
        // round is dropped.
        if (r && r->minute == n) records.push_back(*r);
    }
    return records;
}

std::vector<HistoryRecord> CompanyHistory::LastHour() {
    std::vector<HistoryRecord> records = Read();
    if (records.empty()) return records;
    // Counts back from the newest record kept, not from the current count. If kHourMinutes is 60
    // and the newest is 200, records 141 to 200 stay.
    const int from = records.back().minute - (kHourMinutes - 1);
    size_t first = 0;
    while (records[first].minute < from) ++first;
    records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(first));
    return records;
}

std::string CompanyHistory::Format(const HistoryRecord& r) {
    return std::to_string(r.minute) + "," + std::to_string(r.money) + "," + std::to_string(r.value) + "," +
           std::to_string(r.ranking) + "," + std::to_string(r.employees);
}

// Accepts exactly five integers with single commas between them, as Format writes them:
// "12,500,300,4,2" passes, while "12,500", a space, trailing text or a number too large for int
// gives nullopt.
std::optional<HistoryRecord> CompanyHistory::Parse(std::string_view text) {
    HistoryRecord r;
    int* fields[] = {&r.minute, &r.money, &r.value, &r.ranking, &r.employees};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0) {
            if (at == end || *at != ',') return std::nullopt;
            ++at;
        }
        const auto [next, ec] = std::from_chars(at, end, *fields[i]);
        if (ec != std::errc() || next == at) return std::nullopt;
        at = next;
    }
    if (at != end || r.minute < 0) return std::nullopt;
    return r;
}

}  // namespace df::game
