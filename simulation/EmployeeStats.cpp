/*
 * Keeps each employee's motivation, skills and salary in the stored preferences, keyed by employee
 * id, and passes salary costs on to the revenue. The two level setters add a change to the stored
 * value, and a low motivation opens the resign panel. ResignEmoplyee then clears the employee
 * away, and LateUpdate keeps the motivation bar over the employee.
 */
#include "simulation/EmployeeStats.h"

#include "office/DeskManager.h"
#include "platform/core/Process.h"
#include "platform/core/Random.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "simulation/RevenueManager.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"
#include "state/SaturatingInt.h"
#include "ui/Toast.h"
#include "ui/UIManager.h"

namespace df::game {

namespace {
// Inclusive: a level of exactly this value also counts as too low.
constexpr float kResignBelow = 0.2f;
}  // namespace

float EmployeeStats::GetMotivationLevel(int emp_id) {
    return PrefsManager::GetFloat(Keys::Motivation(emp_id), 0.0f);
}

float EmployeeStats::GetSkillsLevel(int emp_id) {
    return PrefsManager::GetFloat(Keys::Skill(emp_id), 0.0f);
}

int EmployeeStats::GetSalary(int emp_id) {
    return PrefsManager::Store().GetInt(Keys::Salary(emp_id), 30);
}

void EmployeeStats::SetMotivationLevel(float value, int emp_id) {
    // This read passes 0.5, unlike GetMotivationLevel: stored data of every player relies on it.
    MotivationLevel = PrefsManager::GetFloat(Keys::Motivation(emp_id), 0.5f) + value;
    PrefsManager::Store().SetFloat(Keys::Motivation(emp_id), MotivationLevel);
    if (MotivationLevel <= kResignBelow) {
        // Set before the panel opens, so the selection already points at this employee.
        DeskManager::lastSelectedDeskId = emp_id;
        if (UIManager* ui = GetWorld().FindObjectOfType<UIManager>()) ui->ShowResignPanel();
    }
}

void EmployeeStats::SetSkillsLevel(float value, int emp_id) {
    SkillsLevel = PrefsManager::GetFloat(Keys::Skill(emp_id), 0.5f) + value;
    PrefsManager::Store().SetFloat(Keys::Skill(emp_id), SkillsLevel);
}

void EmployeeStats::SetInitialSalary(int emp_id) {
    // Both ends are possible, 30 and 99; the amount is charged at once as negative revenue.
    const int s = df::Process::Current().Rng().RangeInclusive(30, 99);
    PrefsManager::Store().SetInt(Keys::Salary(emp_id), s);
    RevenueManager::AddRevenue(-s);
}

void EmployeeStats::IncrementSalary(int emp_id) {
    const int raise = df::Process::Current().Rng().RangeInclusive(20, 49);
    // With no salary stored, GetSalary gives 30, so the result lies between 50 and 79. Saturating
    // addition stops a huge salary from wrapping round to a negative one.
    PrefsManager::Store().SetInt(Keys::Salary(emp_id), SaturatingInt::Add(GetSalary(emp_id), raise));
}

void EmployeeStats::ResignEmoplyee(int emp_id) {
    Node().SetActive(false);
    if (MotivationLevelBar) MotivationLevelBar->Node().SetActive(false);
    PrefsManager::Remove_Employee_Id(emp_id);
    PrefsManager::ClearEmployeeProjects(emp_id);
    Toast::ShowNotice(EmployeeName + " Resign!. Low Motivation", 1.5f);
    // Charges one last salary. Negate is used because the lowest int has no positive counterpart.
    RevenueManager::AddRevenue(SaturatingInt::Negate(GetSalary(emp_id)));
}

void EmployeeStats::LateUpdate() {
    if (!MotivationLevelBar) return;
    df::SceneNode& bar = MotivationLevelBar->Node();
    const glm::vec3 me = Node().Position();
    // Starts from the bar's own position so that its height is kept; only x and z follow the
    // employee.
    glm::vec3 p = bar.Position();
    p.x = me.x;
    p.z = me.z;
    bar.SetPosition(p);
}

}  // namespace df::game
