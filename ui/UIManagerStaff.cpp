// The employee details panel, hiring, resignation, dismissal and the employees panel.
#include <string>

#include "office/DeskManager.h"
#include "office/OfficeManager.h"
#include "platform/core/Process.h"
#include "platform/core/Random.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Ui.h"
#include "shell/SoundSettings.h"
#include "simulation/EmployeeStats.h"
#include "simulation/RevenueManager.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"
#include "state/SaturatingInt.h"
#include "ui/Toast.h"
#include "ui/UIManager.h"

namespace df::game {

namespace {

// The slot's employee while it works here: its node is active and carries its stats.
EmployeeStats* PresentEmployee(const DeskManager* desk) {
    if (!desk || !desk->Employee || !desk->Employee->ActiveInHierarchy()) return nullptr;
    return desk->Employee->GetComponent<EmployeeStats>();
}

void SendAway(const DeskManager& desk, EmployeeStats& stats) {
    desk.Employee->SetActive(false);
    if (stats.MotivationLevelBar) stats.MotivationLevelBar->Node().SetActive(false);
}

}  // namespace

void UIManager::ShowEmployeeDetailsPanel() {
    RememberDesk(EmployeeDetailPanel);
    SetPanel(EmployeeDetailPanel, true);
}

void UIManager::HideEmployeeDetailsPanel() {
    SetPanel(EmployeeDetailPanel, false);
}

void UIManager::showHirePanel() {
    RememberDesk(HirePanel);
    SetPanel(HirePanel, true);
}

void UIManager::hideHirePanel() {
    SetPanel(HirePanel, false);
}

void UIManager::HireEmployee() {
    const int j = DeskPositionOf(DeskManager::lastSelectedDeskId);
    DeskManager* desk = DeskAt(j);
    EmployeeStats* stats = desk && desk->Employee ? desk->Employee->GetComponent<EmployeeStats>() : nullptr;
    if (!stats) return hideHirePanel();
    desk->Employee->SetActive(true);
    if (stats->MotivationLevelBar) stats->MotivationLevelBar->Node().SetActive(true);
    PrefsManager::Set_Employee_Id(j);
    df::Random& rng = df::Process::Current().Rng();
    const float motivation = rng.Value(0.75f, 0.9f);
    PrefsManager::Store().SetFloat(Keys::Motivation(j), motivation);
    PrefsManager::Store().SetFloat(Keys::Skill(j), rng.Value(0.5f, 0.9f));
    // The bar would otherwise show the previous employee of the slot until the next staff tick.
    if (stats->MotivationLevelBar) stats->MotivationLevelBar->fillAmount = motivation;
    EmployeeStats::SetInitialSalary(j);
    SoundSettings::Play(SoundSettings::SuccessSound);
    PrefsManager::ResetEmployeeDays(j);
    hideHirePanel();
}

void UIManager::ShowEmployees() {
    SlideIn(EmployeesSlidingPanel);
    HideProjects();
    HideInventory();
    UIPanelVisible = true;
}

void UIManager::ConfirmResign() {
    const int id = DeskManager::lastSelectedDeskId;
    DeskManager* desk = DeskAt(id);
    // Nobody to let go: the slot is empty or its employee was dismissed while the request waited.
    // Going on would pay a last salary a second time.
    EmployeeStats* stats = PresentEmployee(desk);
    if (!stats) return;
    SendAway(*desk, *stats);
    PrefsManager::Remove_Employee_Id(id);
    PrefsManager::ClearEmployeeProjects(id);
    Toast::ShowNotice(stats->EmployeeName + " Resign!. Low Motivation");
    RevenueManager::AddRevenue(SaturatingInt::Negate(EmployeeStats::GetSalary(id)));
}

void UIManager::DismissEmployee() {
    const int slots = manager ? static_cast<int>(manager->Desks.size()) : 0;
    for (int j = 0; j < slots; ++j) {
        DeskManager* desk = DeskAt(j);
        if (!desk || desk->Desk_ID != DeskManager::lastSelectedDeskId) continue;
        if (EmployeeStats* stats = PresentEmployee(desk)) {
            SendAway(*desk, *stats);
            PrefsManager::Remove_Employee_Id(j);
        }
    }
    HideEmployeeDetailsPanel();
}

}  // namespace df::game
