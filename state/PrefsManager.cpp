/*
 * Turns the game's stored state into typed reads and writes on the current process's preference
 * store, under the texts built in Keys. The getters supply a default for a missing entry, so an
 * empty store reads as a new game. Counters step through SaturatingInt, and project lists are
 * comma-ended texts handled by IdList. AddProject creates a project's number, price, length and
 * list entry together, but taking one out is split over Remove_Project_id,
 * Remove_Employee_Project_id and RemoveProjectKeys, which the caller has to combine. Nothing here
 * calls Save on the store.
 */
#include "state/PrefsManager.h"

#include <climits>
#include <cmath>

#include "platform/core/Process.h"
#include "platform/core/Random.h"
#include "state/IdList.h"
#include "state/Keys.h"
#include "state/SaturatingInt.h"

namespace df::game {

df::PerWorld<int> PrefsManager::Level{1};

namespace {

// A bad stored level is reported once per run, not at every office that opens.
df::PerWorld<bool> toldBadLevel{false};
// Highest level Get_OfficeLevel returns; the log text there spells out the range 0 to 2 and has to
// change with it.
constexpr int kTopLevel = 2;

df::Random& Rng() {
    return df::Process::Current().Rng();
}

// Taking "7" from "4,7,17," leaves "4,17,". A missing or empty list returns early, so no key is
// created for it.
void RemoveFrom(const std::string& key, const std::string& id) {
    const std::string list = PrefsManager::Store().GetString(key, "");
    if (list.empty()) return;
    PrefsManager::Store().SetString(key, IdList::Without(list, id));
}
}  // namespace

df::PreferenceStore& PrefsManager::Store() {
    return df::Process::Current().Store();
}

float PrefsManager::GetFloat(std::string_view key, float defaultValue) {
    const float value = Store().GetFloat(key, defaultValue);
    return std::isfinite(value) ? value : defaultValue;
}

int PrefsManager::Get_OfficeLevel() {
    const int stored = Store().GetInt(Keys::Level, 0);
    // A stored -3 opens as 0 and a stored 9 as 2.
    const int level = stored < 0 ? 0 : stored > kTopLevel ? kTopLevel : stored;
    if (level != stored && !toldBadLevel) {
        toldBadLevel = true;
        // The stored value is left as it is: the next upgrade writes a good one.
        df::LogLine("Stored office level " + std::to_string(stored) + " is not 0, 1 or 2; opening level " +
                    std::to_string(level));
    }
    return level;
}
// Counts on from the clamped level, so a stored -3 becomes 1 and not -2.
void PrefsManager::UpgradeOfficeLevel() {
    Store().SetInt(Keys::Level, SaturatingInt::Increment(Get_OfficeLevel()));
}

// Ownership flags hold 1 once set and read as -1 when never written. An employee slot has a third
// value, the 0 that Remove_Employee_Id writes.
void PrefsManager::Set_DeskID(int slot) {
    Store().SetInt(Keys::DeskId(slot), 1);
}
int PrefsManager::Get_DeskID(int slot) {
    return Store().GetInt(Keys::DeskId(slot), -1);
}
void PrefsManager::Set_Chair_Id(int slot) {
    Store().SetInt(Keys::ChairId(slot), 1);
}
int PrefsManager::Get_Chair_Id(int slot) {
    return Store().GetInt(Keys::ChairId(slot), -1);
}
void PrefsManager::Set_Keyboard_Id(int slot) {
    Store().SetInt(Keys::KeyboardId(slot), 1);
}
int PrefsManager::Get_Keyboard_Id(int slot) {
    return Store().GetInt(Keys::KeyboardId(slot), -1);
}
void PrefsManager::Set_Computer_Id(int slot) {
    Store().SetInt(Keys::ComputerId(slot), 1);
}
int PrefsManager::Get_Computer_Id(int slot) {
    return Store().GetInt(Keys::ComputerId(slot), -1);
}
void PrefsManager::Set_Employee_Id(int slot) {
    Store().SetInt(Keys::EmployeeId(slot), 1);
}
void PrefsManager::Remove_Employee_Id(int slot) {
    Store().SetInt(Keys::EmployeeId(slot), 0);
}
int PrefsManager::Get_Employee_Id(int slot) {
    return Store().GetInt(Keys::EmployeeId(slot), -1);
}

int PrefsManager::GetProjectPrice(int id) {
    return Store().GetInt(Keys::ProjectPrice(id), 30);
}

// With last number 4 and list "4,", this stores number 5, a price from 200 to 349, the list "4,5,"
// and a length from 100 to 499. The progress counter is not written, since a missing one reads as
// 0.
void PrefsManager::AddProject() {
    const std::string list = Store().GetString(Keys::ProjectIds, "");
    const int last = Store().GetInt(Keys::ProjectNumber, 0);
    // Ids are never reused: once the last one is handed out there is no next project.
    if (last == INT_MAX) return;
    const int n = last + 1;
    Store().SetInt(Keys::ProjectNumber, n);
    Store().SetInt(Keys::ProjectPrice(n), Rng().RangeInclusive(kMinProjectPrice, kMaxProjectPrice));
    Store().SetString(Keys::ProjectIds, list + std::to_string(n) + ",");
    SetProjectTimeline(n);
}

std::string PrefsManager::Get_Current_Projects_Id() {
    return Store().GetString(Keys::ProjectIds, "");
}

int PrefsManager::Get_Current_Projects_count() {
    return IdList::Count(Get_Current_Projects_Id());
}

void PrefsManager::Remove_Project_id(const std::string& id) {
    RemoveFrom(Keys::ProjectIds, id);
}

void PrefsManager::RemoveProjectKeys(int id) {
    Store().Remove(Keys::ProjectPrice(id));
    Store().Remove(Keys::ProjectTimeline(id));
    Store().Remove(Keys::ProjectCurrentTimeline(id));
}

// Appends without looking for the id first: "4," plus 7 gives "4,7,", and a second 7 would be
// stored again. Removal takes out every copy.
void PrefsManager::AddEmployeeProject(int slot, int id) {
    Store().SetString(Keys::EmployeeProject(slot), GetEmployeeProject(slot) + std::to_string(id) + ",");
}

std::string PrefsManager::GetEmployeeProject(int slot) {
    return Store().GetString(Keys::EmployeeProject(slot), "");
}

// Stores the empty text instead of removing the key; both read back as the empty list.
void PrefsManager::ClearEmployeeProjects(int slot) {
    Store().SetString(Keys::EmployeeProject(slot), "");
}

void PrefsManager::Remove_Employee_Project_id(int slot, const std::string& id) {
    RemoveFrom(Keys::EmployeeProject(slot), id);
}

// A slot with no counter reads as 1, so its first update stores 2; after ResetEmployeeDays has
// stored 0, the next update stores 1.
void PrefsManager::UpdateEmployeeDays(int slot) {
    Store().SetInt(Keys::EmployeeDays(slot),
                   SaturatingInt::Increment(Store().GetInt(Keys::EmployeeDays(slot), 1)));
}

int PrefsManager::GetEmployeeDays(int slot) {
    return Store().GetInt(Keys::EmployeeDays(slot), 1);
}
void PrefsManager::ResetEmployeeDays(int slot) {
    Store().SetInt(Keys::EmployeeDays(slot), 0);
}

// Draws a new length on each call, so a second call for the same project would change its length
// midway.
void PrefsManager::SetProjectTimeline(int id) {
    Store().SetInt(Keys::ProjectTimeline(id), Rng().RangeInclusive(kMinProjectTimeline, kMaxProjectTimeline));
}

int PrefsManager::GetProjectTimeline(int id) {
    return Store().GetInt(Keys::ProjectTimeline(id), 0);
}

// Counts progress under its own key; the length drawn by SetProjectTimeline stays untouched, so
// the two can be compared.
void PrefsManager::UpdateProjectTimeline(int id) {
    const std::string key = Keys::ProjectCurrentTimeline(id);
    Store().SetInt(key, SaturatingInt::Increment(Store().GetInt(key, 0)));
}

int PrefsManager::Get_Current_Timeline(int id) {
    return Store().GetInt(Keys::ProjectCurrentTimeline(id), 0);
}

// A better rank is a smaller number: 65565 becomes 65564, and 1 stays 1.
void PrefsManager::UpgradeRanking() {
    const int r = SaturatingInt::Decrement(GetRanking());
    Store().SetInt(Keys::Ranking, r > 1 ? r : 1);
}

void PrefsManager::DowngradeRanking() {
    Store().SetInt(Keys::Ranking, SaturatingInt::Increment(GetRanking()));
}
int PrefsManager::GetRanking() {
    return Store().GetInt(Keys::Ranking, Keys::kStartingRanking);
}

void PrefsManager::UpgradeValue() {
    Store().SetInt(Keys::Value, SaturatingInt::Increment(GetValue()));
}

// Stops at 0: a value of 0 steps to -1 and is stored as 0 again.
void PrefsManager::DowngradeValue() {
    const int v = SaturatingInt::Decrement(GetValue());
    Store().SetInt(Keys::Value, v >= 0 ? v : 0);
}

int PrefsManager::GetValue() {
    return Store().GetInt(Keys::Value, 0);
}

}  // namespace df::game
