/*
 * Fills the employee panel when it is enabled and carries out its actions for the desk in
 * DeskManager::lastSelectedDeskId. The employee's data is not kept between calls: the methods
 * search the scene again for present desks with the wanted id, then change assignments, stats or
 * revenue and update the widgets concerned. FillProjects has to run before AssignProject can work,
 * because AssignProject takes the project id from the row names it writes. PaySalary gets its desk
 * id as an argument instead of using the selected one.
 */
#include "staff/EmployeeDetails.h"

#include <deque>
#include <string>
#include <vector>

#include "behaviour/EmployeeMovementController.h"
#include "office/DeskManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Process.h"
#include "platform/core/Random.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "shell/SoundSettings.h"
#include "simulation/EmployeeStats.h"
#include "simulation/RevenueManager.h"
#include "state/IdList.h"
#include "state/PrefsManager.h"
#include "state/SaturatingInt.h"
#include "ui/Toast.h"

namespace df::game {

namespace {

// The desks present in the scene (active slots) with the given id and their employee's stats.
struct SelectedDesk {
    DeskManager* desk;
    EmployeeStats* stats;
};

// Walks the scene breadth first, so a desk nearer a root comes earlier, which matters to callers
// that use just the front one. A desk without an employee, or whose employee has no stats, is left
// out, so callers may use both pointers and desk->Employee without checking them.
std::vector<SelectedDesk> PresentDesksWithId(const df::World& world, int deskId) {
    std::vector<SelectedDesk> found;
    std::deque<const df::SceneNode*> open;
    for (const df::SceneNode* root : world.Roots()) open.push_back(root);
    while (!open.empty()) {
        const df::SceneNode* node = open.front();
        open.pop_front();
        if (!node->ActiveInHierarchy()) continue;
        DeskManager* desk = node->GetComponent<DeskManager>();
        if (desk && desk->Desk_ID == deskId && desk->Employee) {
            if (auto* stats = desk->Employee->GetComponent<EmployeeStats>()) found.push_back({desk, stats});
        }
        for (size_t i = 0; i < node->ChildCount(); ++i) open.push_back(node->Child(i));
    }
    return found;
}

// A gap at either level gives null. AssignProject climbs the same two levels back from control to
// row, so a change of the row layout has to be made in both places.
df::SceneNode* AssignControl(df::SceneNode* row) {
    df::SceneNode* body = row ? row->Child(0) : nullptr;
    return body ? body->Child(0) : nullptr;
}

df::Text* ProjectName(df::SceneNode* row) {
    df::SceneNode* body = row ? row->Child(0) : nullptr;
    df::SceneNode* name = body ? body->Child(1) : nullptr;
    return name ? name->GetComponent<df::Text>() : nullptr;
}

}  // namespace

void EmployeeDetails::OnEnable() {
    Refresh();
}

void EmployeeDetails::Refresh() {
    FillProjects(DeskManager::lastSelectedDeskId);
    FillEmployee(DeskManager::lastSelectedDeskId);
}

void EmployeeDetails::FillProjects(int selected) {
    if (!ProjectsContent) return;
    ProjectsContent->SetActive(true);
    // Rows are reused, so those left over from a longer list are hidden before the current ones
    // are shown.
    for (size_t i = 0; i < ProjectsContent->ChildCount(); ++i) ProjectsContent->Child(i)->SetActive(false);
    const std::string current = PrefsManager::Get_Current_Projects_Id();
    if (current.empty()) {
        ProjectsContent->SetActive(false);
        return;
    }
    const std::string own = PrefsManager::GetEmployeeProject(selected);
    const std::vector<std::string> entries = IdList::Split(current);
    for (size_t i = 0; i < entries.size(); ++i) {
        df::SceneNode* row = ProjectsContent->Child(i);
        // The list "4,7," splits into "4", "7" and an empty tail: rows 0 and 1 are filled and the
        // tail is skipped. A project with no row at its position is not shown.
        if (entries[i].empty() || !row) continue;
        if (df::Text* name = ProjectName(row)) name->text = "Angry Fans " + entries[i];
        // AssignProject parses this name, so it must be the bare id and not the text shown to the
        // player.
        row->SetName(entries[i]);
        row->SetActive(true);
        // Set both ways, because the reused row may have had its control hidden for another
        // employee or by AssignProject.
        if (df::SceneNode* assign = AssignControl(row)) assign->SetActive(!IdList::Contains(own, entries[i]));
    }
}

void EmployeeDetails::FillEmployee(int selected) {
    const std::vector<SelectedDesk> desks = PresentDesksWithId(GetWorld(), selected);
    // With no present desk the widgets keep what they last showed.
    if (desks.empty()) return;
    const SelectedDesk& first = desks.front();
    const int id = first.desk->Desk_ID;
    if (Motivation) Motivation->fillAmount = EmployeeStats::GetMotivationLevel(id);
    if (Skills) Skills->fillAmount = EmployeeStats::GetSkillsLevel(id);
    if (EmployeeName) EmployeeName->text = first.stats->EmployeeName;
    if (Salary) Salary->text = "$ " + std::to_string(EmployeeStats::GetSalary(id));
    // With three sprites, ids 0 to 2 have a picture; id 3 or a negative id leaves the old one in
    // place.
    if (Pic && id >= 0 && static_cast<size_t>(id) < pics.size()) Pic->sprite = pics[static_cast<size_t>(id)];
}

void EmployeeDetails::ShowMotivation(int deskId) {
    if (Motivation) Motivation->fillAmount = EmployeeStats::GetMotivationLevel(deskId);
}

void EmployeeDetails::AssignProject() {
    df::SceneNode* control = GetWorld().Ui().CurrentSelected();
    if (!control) return;
    df::SceneNode* body = control->Parent();
    df::SceneNode* row = body ? body->Parent() : nullptr;
    const std::optional<int> project = row ? IdList::Parse(row->Name()) : std::nullopt;
    // Only the assign control of a project row names a project; any other selection is not a press
    // of one and leaves everything alone.
    if (!project) return;
    control->SetActive(false);
    const int selected = DeskManager::lastSelectedDeskId;
    // The panel is not refreshed while open, so a row can outlive its project; an assignment to a
    // finished project would never be cleared and would keep the employee busy for ever.
    if (IdList::Contains(PrefsManager::Get_Current_Projects_Id(), row->Name())) {
        PrefsManager::AddEmployeeProject(selected, *project);
        // An employee in a state other than Sit_Idle keeps its animation; the stored assignment
        // stands either way.
        for (const SelectedDesk& d : PresentDesksWithId(GetWorld(), selected)) {
            auto* movement = d.desk->Employee->GetComponent<EmployeeMovementController>();
            if (movement && movement->controller && movement->controller->CurrentStateName() == "Sit_Idle")
                movement->StartTypingAnimation();
        }
    }
    SoundSettings::Play(SoundSettings::BeepSound);
}

void EmployeeDetails::GiveBonus() {
    for (const SelectedDesk& d : PresentDesksWithId(GetWorld(), DeskManager::lastSelectedDeskId)) {
        const int id = d.desk->Desk_ID;
        d.stats->SetMotivationLevel(0.25f, id);
        ShowMotivation(id);
        Toast::ShowNotice((EmployeeName ? EmployeeName->text : d.stats->EmployeeName) +
                          " Got Bonus!. Motivation Increased");
        // The bonus is a cost: the drawn amount is negated before it is added, so a draw of 15
        // adds -15.
        RevenueManager::AddRevenue(-df::Process::Current().Rng().Range(10, 20));
        SoundSettings::Play(SoundSettings::SuccessSound);
    }
}

void EmployeeDetails::GiveIncrement() {
    const std::vector<SelectedDesk> desks = PresentDesksWithId(GetWorld(), DeskManager::lastSelectedDeskId);
    if (desks.empty()) return;
    // The salary is addressed by desk id, so the raise goes through one match; a loop like the one
    // in GiveBonus would raise it once for each desk sharing the id.
    const SelectedDesk& d = desks.front();
    const int id = d.desk->Desk_ID;
    EmployeeStats::IncrementSalary(id);
    if (Salary) Salary->text = std::to_string(EmployeeStats::GetSalary(id));
    d.stats->SetMotivationLevel(0.35f, id);
    ShowMotivation(id);
    Toast::ShowNotice(d.stats->EmployeeName + " Got Increment!. Motivation Increased");
    SoundSettings::Play(SoundSettings::SuccessSound);
}

void EmployeeDetails::PaySalary(int emp_id) {
    for (const SelectedDesk& d : PresentDesksWithId(GetWorld(), emp_id)) {
        const int id = d.desk->Desk_ID;
        // A salary of 1200 is added as -1200. Negate saturates, so a stored INT_MIN turns into
        // INT_MAX instead of overflowing.
        RevenueManager::AddRevenue(SaturatingInt::Negate(EmployeeStats::GetSalary(id)));
        d.stats->SetMotivationLevel(0.5f, id);
        ShowMotivation(id);
    }
}

void EmployeeDetails::DismissEmpployee() {
    // Empties this employee's own list; the projects themselves stay among the current ones. The
    // salary is still paid at the end, through PaySalary.
    PrefsManager::ClearEmployeeProjects(DeskManager::lastSelectedDeskId);
    Toast::ShowNotice((EmployeeName ? EmployeeName->text : std::string()) + " Dismiss!. Poor Performance");
    PaySalary(DeskManager::lastSelectedDeskId);
}

}  // namespace df::game
