#include "state/PrefsManager.h"

#include <climits>

#include "platform/core/Process.h"
#include "platform/core/Random.h"
#include "state/IdList.h"
#include "state/Keys.h"

int PrefsManager::Level = 1;

namespace {
df::ResetAtProcessStart resetLevel([] { PrefsManager::Level = 1; });

df::Random& Rng() {
    return df::Process::Current().Rng();
}

// Counters grow by one per call; stop at the top of the int range instead of wrapping round into
// the negative numbers.
int Incremented(int value) {
    return value == INT_MAX ? value : value + 1;
}

void RemoveFrom(const std::string& key, const std::string& id) {
    const std::string list = PrefsManager::Store().GetString(key, "");
    if (list.empty()) return;
    PrefsManager::Store().SetString(key, IdList::Without(list, id));
}
}  // namespace

df::PreferenceStore& PrefsManager::Store() {
    return df::Process::Current().Store();
}

int PrefsManager::Get_OfficeLevel() {
    return Store().GetInt(Keys::Level, 0);
}
void PrefsManager::UpgradeOfficeLevel() {
    Store().SetInt(Keys::Level, Get_OfficeLevel() + 1);
}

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

void PrefsManager::AddProject() {
    const std::string list = Store().GetString(Keys::ProjectIds, "");
    const int n = Store().GetInt(Keys::ProjectNumber, 0) + 1;
    Store().SetInt(Keys::ProjectNumber, n);
    Store().SetInt(Keys::ProjectPrice(n), Rng().RangeInclusive(200, 349));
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

void PrefsManager::AddEmployeeProject(int slot, int id) {
    Store().SetString(Keys::EmployeeProject(slot), GetEmployeeProject(slot) + std::to_string(id) + ",");
}

std::string PrefsManager::GetEmployeeProject(int slot) {
    return Store().GetString(Keys::EmployeeProject(slot), "");
}

void PrefsManager::ClearEmployeeProjects(int slot) {
    Store().SetString(Keys::EmployeeProject(slot), "");
}

void PrefsManager::Remove_Employee_Project_id(int slot, const std::string& id) {
    RemoveFrom(Keys::EmployeeProject(slot), id);
}

void PrefsManager::UpdateEmployeeDays(int slot) {
    Store().SetInt(Keys::EmployeeDays(slot), Incremented(Store().GetInt(Keys::EmployeeDays(slot), 1)));
}

int PrefsManager::GetEmployeeDays(int slot) {
    return Store().GetInt(Keys::EmployeeDays(slot), 1);
}
void PrefsManager::ResetEmployeeDays(int slot) {
    Store().SetInt(Keys::EmployeeDays(slot), 0);
}

void PrefsManager::SetProjectTimeline(int id) {
    Store().SetInt(Keys::ProjectTimeline(id), Rng().RangeInclusive(100, 499));
}

int PrefsManager::GetProjectTimeline(int id) {
    return Store().GetInt(Keys::ProjectTimeline(id), 0);
}

void PrefsManager::UpdateProjectTimeline(int id) {
    const std::string key = Keys::ProjectCurrentTimeline(id);
    Store().SetInt(key, Incremented(Store().GetInt(key, 0)));
}

int PrefsManager::Get_Current_Timeline(int id) {
    return Store().GetInt(Keys::ProjectCurrentTimeline(id), 0);
}

void PrefsManager::UpgradeRanking() {
    const int r = GetRanking();
    Store().SetInt(Keys::Ranking, r - 1 > 1 ? r - 1 : 1);
}

void PrefsManager::DowngradeRanking() {
    Store().SetInt(Keys::Ranking, Incremented(GetRanking()));
}
int PrefsManager::GetRanking() {
    return Store().GetInt(Keys::Ranking, Keys::kStartingRanking);
}

void PrefsManager::UpgradeValue() {
    Store().SetInt(Keys::Value, Incremented(GetValue()));
}

void PrefsManager::DowngradeValue() {
    const int v = GetValue();
    Store().SetInt(Keys::Value, v - 1 >= 0 ? v - 1 : 0);
}

int PrefsManager::GetValue() {
    return Store().GetInt(Keys::Value, 0);
}
