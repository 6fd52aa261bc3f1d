// The back control, the leave-the-office confirmation, the rating prompt and the open-panel query.
#include <initializer_list>

#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/services/Links.h"
#include "platform/ui/Ui.h"
#include "shell/SoundSettings.h"
#include "state/GlobalValues.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"
#include "ui/UIManager.h"

namespace df::game {

void UIManager::BackButton() {
    if (UIPanelVisible) {
        HideEmployees();
        HideInventory();
        HideProjects();
    } else {
        ShowWarningPanel();
    }
    SoundSettings::Play(SoundSettings::BeepSound);
}

void UIManager::ShowWarningPanel() {
    SetPanel(WarningPanel, true);
}

void UIManager::HideWarningPanel() {
    SetPanel(WarningPanel, false);
}

void UIManager::WarningPanelYes() {
    df::LogLine("Exit");
    SoundSettings::Play(SoundSettings::BeepSound);
    GetWorld().LoadScene("HomeScene");
}

void UIManager::Rate() {
    PrefsManager::Store().SetInt(Keys::Rate, 1);
    df::Process::Current().Links().Open(GlobalValues::RateUSLink);
    SoundSettings::Play(SoundSettings::BeepSound);
}

void UIManager::RatePanelOff() {
    SetPanel(RatePanel, false);
}

bool UIManager::IsAnyPanelActive() const {
    // The employees panel and the leave confirmation are left out on purpose: desk clicks and the
    // camera keep working under them.
    for (const df::SceneNode* panel :
         {InventorySlidingPanel, EmployeeDetailPanel, ProjectCompletionPanel, AddProjectPanel, HirePanel,
          ProjectSlidingPanel, ResignPanel, RatePanel, HistoryPanel, SettingsPanel, HelpPanel})
        if (panel && panel->ActiveInHierarchy()) return true;
    return false;
}

void UIManager::SetPanel(df::SceneNode* panel, bool open) {
    if (panel) panel->SetActive(open);
    if (panel && open) df::World::Current().Ui().Raise(panel);
    SoundSettings::Play(SoundSettings::BeepSound);
}

}  // namespace df::game
