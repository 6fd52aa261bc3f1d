#pragma once
#include <string>
#include <string_view>

#include "platform/core/Context.h"
#include "platform/store/PreferenceStore.h"

namespace df::game {

// The game's operations on its stored state: the office level, the desk slots' ownership flags,
// the projects, the employees' assignments and day counters, and the ranking and value counters.
// Each operation reads or writes the store when it runs; nothing is cached but Level.
class PrefsManager {
public:
    // The ranges a new project's price and timeline are drawn from; the offers show them.
    static constexpr int kMinProjectPrice = 200, kMaxProjectPrice = 349;
    static constexpr int kMinProjectTimeline = 100, kMaxProjectTimeline = 499;

    // The office level of the office that is open or about to open. 1 at program start.
    static df::PerWorld<int> Level;

    static df::PreferenceStore& Store();
    // A stored float, or the default when it is missing or not a finite number: a NaN motivation
    // would never fall, and an infinite one never leave.
    static float GetFloat(std::string_view key, float defaultValue);

    // The stored office level, 0 when missing; a level out of 0 to 2 reads as the nearest of them,
    // and the first such read of a run logs it.

    static int Get_OfficeLevel();
    static void UpgradeOfficeLevel();

    static void Set_DeskID(int slot);
    static int Get_DeskID(int slot);
    static void Set_Chair_Id(int slot);
    static int Get_Chair_Id(int slot);
    static void Set_Keyboard_Id(int slot);
    static int Get_Keyboard_Id(int slot);
    static void Set_Computer_Id(int slot);
    static int Get_Computer_Id(int slot);
    static void Set_Employee_Id(int slot);
    static void Remove_Employee_Id(int slot);
    static int Get_Employee_Id(int slot);

    static int GetProjectPrice(int id);
    static void AddProject();
    static std::string Get_Current_Projects_Id();
    static int Get_Current_Projects_count();
    static void Remove_Project_id(const std::string& id);
    // Forgets a finished project's price and timelines: its id is never used again, so nothing
    // would ever read them, and a long-running company would keep three rows per project forever.
    static void RemoveProjectKeys(int id);

    static void AddEmployeeProject(int slot, int id);
    static std::string GetEmployeeProject(int slot);
    static void ClearEmployeeProjects(int slot);
    static void Remove_Employee_Project_id(int slot, const std::string& id);

    static void UpdateEmployeeDays(int slot);
    static int GetEmployeeDays(int slot);
    static void ResetEmployeeDays(int slot);

    static void SetProjectTimeline(int id);
    static int GetProjectTimeline(int id);
    static void UpdateProjectTimeline(int id);
    static int Get_Current_Timeline(int id);

    static void UpgradeRanking();
    static void DowngradeRanking();
    static int GetRanking();
    static void UpgradeValue();
    static void DowngradeValue();
    static int GetValue();
};

}  // namespace df::game
