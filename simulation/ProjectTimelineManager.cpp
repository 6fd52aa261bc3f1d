/*
 * Runs two repeating ticks that turn stored assignments into progress, ranking, value and pay. The
 * project tick lets an assigned employee advance at most one project, completes those past their
 * timeline and refreshes the two labels. The staff tick covers the same slots but acts only where
 * an active employee sits at a desk, paying salaries and adjusting motivation and skills. Both
 * work on state kept in PrefsManager by slot or project id. Start has to run first, since it sets
 * how many slots the loops cover.
 */
#include "simulation/ProjectTimelineManager.h"

#include <set>
#include <string>

#include "behaviour/EmployeeMovementController.h"
#include "office/DeskManager.h"
#include "office/OfficeManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "shell/SoundSettings.h"
#include "simulation/EmployeeStats.h"
#include "simulation/EventManager.h"
#include "simulation/RevenueManager.h"
#include "state/IdList.h"
#include "state/PrefsManager.h"
#include "state/SaturatingInt.h"
#include "ui/Toast.h"
#include "ui/UIManager.h"

namespace df::game {

namespace {

constexpr double kProjectTickSeconds = 1.0;
constexpr double kStaffTickSeconds = 4.0;
constexpr int kPayday = 90;

// The desks of the open office in list order; empty when the scene has no office.
const std::vector<DeskManager*>& Desks(const df::World& world) {
    // The function returns a reference, so the empty list must outlive the call.
    static const std::vector<DeskManager*> none;
    const OfficeManager* office = world.FindObjectOfType<OfficeManager>();
    return office ? office->Desks : none;
}

}  // namespace

ProjectTimelineManager::ProjectTimelineManager() {
    // Start schedules the ticks by these strings, so a name has to change in both places.
    DefineOperation("UpdateTimeline", [this] { UpdateTimeline(); });
    DefineOperation("UpdateEmployeeStats", [this] { UpdateEmployeeStats(); });
}

void ProjectTimelineManager::Start() {
    InvokeRepeating("UpdateTimeline", kProjectTickSeconds, kProjectTickSeconds);
    InvokeRepeating("UpdateEmployeeStats", kStaffTickSeconds, kStaffTickSeconds);
    // Slots run from 0 to total_employyes - 1. A level other than 0, 1 or 2 leaves the field as it
    // was, by default 0, and then both ticks visit no slot.
    if (PrefsManager::Level == 0)
        total_employyes = 2;
    else if (PrefsManager::Level == 1 || PrefsManager::Level == 2)
        total_employyes = 5;
    // Show where the company stands from the moment the office opens, not only after a tick.
    ShowStanding();
}

void ProjectTimelineManager::ShowStanding() {
    if (Ranking) Ranking->text = std::to_string(PrefsManager::GetRanking());
    if (Value) Value->text = std::to_string(PrefsManager::GetValue());
}

void ProjectTimelineManager::UpdateTimeline() {
    // Slots that have advanced a project in this tick. An employee assigned to "1,2," with both
    // open advances only the one listed first, and is not counted as idle if that project
    // completes and empties the assignment.
    std::set<int> worked;
    // A copy, so a completion that removes an id from the store does not disturb the loop.
    const std::string projects = PrefsManager::Get_Current_Projects_Id();
    if (!projects.empty()) {
        for (const std::string& p : IdList::Split(projects)) {
            const auto id = IdList::Parse(p);
            if (!id) continue;  // empty, or not an id at all
            for (int e = 0; e < total_employyes; ++e) {
                if (worked.count(e)) continue;
                const std::string assigned = PrefsManager::GetEmployeeProject(e);
                if (!assigned.empty()) {
                    for (const std::string& entry : IdList::Split(assigned)) {
                        if (entry != p) continue;
                        // Runs once per employee on the project, so three employees make three
                        // calls in one tick. The event comes after the store update, so handlers
                        // that read the store find the new progress.
                        PrefsManager::UpdateProjectTimeline(*id);
                        EventManager::UpdateProjectsRemainingTime();
                        worked.insert(e);
                        break;
                    }
                    // Reached with any assignment, matching or not: with projects 1 and 2 open, an
                    // employee assigned only to 2 brings two upgrades in a tick.
                    PrefsManager::UpgradeValue();
                    PrefsManager::UpgradeRanking();
                } else if (PrefsManager::Get_Employee_Id(e) == 1) {
                    // Charged once per valid project in the list, so one unassigned employee costs
                    // three downgrades while three projects are open.
                    PrefsManager::DowngradeRanking();
                }
            }
            CheckCompletionOfProject(*id);
        }
    } else {
        PrefsManager::DowngradeValue();
        PrefsManager::DowngradeRanking();
    }
    // Also true when no project is open, so that case downgrades both figures twice in a tick;
    // open projects that nobody advanced add one downgrade here.
    if (worked.empty()) {
        PrefsManager::DowngradeValue();
        PrefsManager::DowngradeRanking();
    }
    ShowStanding();
}

void ProjectTimelineManager::CheckCompletionOfProject(int proj_id) {
    // The current value must exceed the timeline: with a timeline of 10, 10 returns and 11
    // completes.
    if (PrefsManager::Get_Current_Timeline(proj_id) <= PrefsManager::GetProjectTimeline(proj_id)) return;
    const std::string id = std::to_string(proj_id);
    PrefsManager::Remove_Project_id(id);
    const std::vector<DeskManager*>& desks = Desks(GetWorld());
    for (int e = 0; e < total_employyes; ++e) {
        PrefsManager::Remove_Employee_Project_id(e, id);
        // Someone with another project left keeps typing; only an emptied assignment stops the
        // animation.
        if (!PrefsManager::GetEmployeeProject(e).empty()) continue;
        for (DeskManager* desk : desks) {
            if (!desk || desk->Desk_ID != e) continue;
            df::SceneNode* employee = desk->Employee;
            if (employee && employee->ActiveInHierarchy()) {
                auto* movement = employee->GetComponent<EmployeeMovementController>();
                if (movement && movement->controller && movement->controller->CurrentStateName() == "Typing")
                    movement->StopTypingAnimation();
            }
            break;  // only the first desk with this id
        }
    }
    df::LogLine("Project Progress: " + id + "/// Completed");
    SoundSettings::Play(SoundSettings::SuccessSound);
    // Read before RemoveProjectKeys below discards the project's keys.
    const int price = PrefsManager::GetProjectPrice(proj_id);
    if (UIManager* ui = GetWorld().FindObjectOfType<UIManager>()) {
        ui->ShowProjectCompletionPanel("Angry Fan" + id);
        ui->ShowProjectPayout(price);
    }
    RevenueManager::AddRevenue(price);
    // Paid, and out of every list: the id is never read again.
    PrefsManager::RemoveProjectKeys(proj_id);
}

void ProjectTimelineManager::UpdateEmployeeStats() {
    const std::vector<DeskManager*>& desks = Desks(GetWorld());
    for (int e = 0; e < total_employyes; ++e) {
        DeskManager* present = nullptr;
        for (DeskManager* desk : desks) {
            if (desk && desk->Desk_ID == e && desk->Employee && desk->Employee->ActiveInHierarchy()) {
                present = desk;
                break;
            }
        }
        // Without an active employee at the desk, no day is counted and no salary falls due.
        if (!present) continue;
        auto* stats = present->Employee->GetComponent<EmployeeStats>();
        if (!stats) continue;
        PrefsManager::UpdateEmployeeDays(e);
        if (stats->MotivationLevelBar)
            stats->MotivationLevelBar->fillAmount = EmployeeStats::GetMotivationLevel(e);
        if (PrefsManager::GetEmployeeDays(e) >= kPayday) {
            // An expense is a negative income; Negate saturates because the lowest int has no
            // positive counterpart.
            RevenueManager::AddRevenue(SaturatingInt::Negate(EmployeeStats::GetSalary(e)));
            Toast::ShowNotice("Salary Transferred To: " + stats->EmployeeName, 1.5f);
            PrefsManager::ResetEmployeeDays(e);
        }
        const bool assigned = !PrefsManager::GetEmployeeProject(e).empty();
        const float m = EmployeeStats::GetMotivationLevel(e);
        if (assigned) {
            // The check uses the level from before this step, so 0.2 still takes one more
            // decrease; below that the call is skipped. Skills have no such floor here.
            if (m >= 0.2f) stats->SetMotivationLevel(-0.01f, e);
            stats->SetSkillsLevel(-0.01f, e);
        } else {
            if (m >= 0.2f) stats->SetMotivationLevel(-0.02f, e);
            stats->SetSkillsLevel(+0.02f, e);
        }
    }
}

}  // namespace df::game
