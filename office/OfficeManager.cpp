#include "office/OfficeManager.h"

#include "office/DeskManager.h"
#include "office/DispenserManager.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Ui.h"
#include "simulation/EmployeeStats.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"

namespace df::game {

void OfficeManager::Start() {
    PrefsManager::Level = PrefsManager::Get_OfficeLevel();
    // Nobody can be on the way to the dispenser in an office that has just opened; a claim left
    // over from the office we came from would otherwise keep it taken for good.
    DispenserManager::FreeDispenser();
    InitializeOffice();
}

void OfficeManager::InitializeOffice() {
    const int n = (PrefsManager::Level == 1 || PrefsManager::Level == 2) ? 5 : 2;
    for (int i = 0; i < n && static_cast<size_t>(i) < Desks.size(); ++i) {
        DeskManager* d = Desks[static_cast<size_t>(i)];
        if (!d) continue;
        if (PrefsManager::Get_DeskID(i) == 1) d->Node().SetActive(true);
        // The desk's parts are its first three children, whether or not the desk has woken yet.
        if (PrefsManager::Get_Chair_Id(i) == 1 && d->Node().Child(0)) d->Node().Child(0)->SetActive(true);
        if (PrefsManager::Get_Keyboard_Id(i) == 1 && d->Node().Child(1)) d->Node().Child(1)->SetActive(true);
        if (PrefsManager::Get_Computer_Id(i) == 1 && d->Node().Child(2)) d->Node().Child(2)->SetActive(true);
        if (!d->Employee) continue;
        auto* stats = d->Employee->GetComponent<EmployeeStats>();
        df::Image* bar = stats ? stats->MotivationLevelBar : nullptr;
        if (PrefsManager::Get_Employee_Id(i) == 1) {
            d->Employee->SetActive(true);
            if (bar) {
                bar->fillAmount = PrefsManager::GetFloat(Keys::Motivation(i), 0.0f);
                bar->Node().SetActive(true);
            }
        } else if (bar) {
            bar->Node().SetActive(false);
        }
    }
}

}  // namespace df::game
