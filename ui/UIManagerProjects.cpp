// The project list, the offers and the completion panel's close, and the three sliding-panel hides.
#include <string>

#include "comforts/Settings.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "shell/SoundSettings.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"
#include "ui/AddProjects.h"
#include "ui/ShowProjects.h"
#include "ui/UIManager.h"

namespace df::game {

namespace {

// Taking a project switches off the node that carries the offers. When that node sits inside the
// panel it has to come back with the panel; its activation relabels the offers.
void ReviveOffers(df::SceneNode& node) {
    if (node.GetComponent<AddProjects>()) node.SetActive(true);
    for (size_t i = 0; i < node.ChildCount(); ++i) ReviveOffers(*node.Child(i));
}

}  // namespace

void UIManager::Slide(df::SceneNode& panel, const glm::vec3& to, float seconds) {
    // A player who asked for reduced motion sees the panel in place at once; so does one who has
    // stopped time, for whom the slide would never move.
    if (Settings::ReducedMotion() || GetWorld().Paused())
        panel.SetPosition(to);
    else
        GetWorld().GetTweens().Move(panel, to, seconds);
}

void UIManager::SlideIn(df::SceneNode* panel) {
    if (!panel) return;
    panel->SetActive(true);
    // Asked for again while open (under a later one), it comes back to the top.
    GetWorld().Ui().Raise(panel);
    // A panel sent away a moment ago may still be moving there; the newest move wins.
    GetWorld().GetTweens().Forget(panel);
    if (ShowPanel) Slide(*panel, ShowPanel->Position(), 1.0f);
}

void UIManager::SlideOut(df::SceneNode* panel) {
    if (panel) {
        panel->SetActive(false);
        GetWorld().GetTweens().Forget(panel);
        if (HidePanel) Slide(*panel, HidePanel->Position(), 0.5f);
    }
    UIPanelVisible = false;
}

void UIManager::ShowProjects() {
    if (ProjectSlidingPanel) ProjectSlidingPanel->SetActive(true);
    if (auto* list = ProjectSlidingPanel ? ProjectSlidingPanel->GetComponent<game::ShowProjects>() : nullptr)
        list->ShowProjectsInList();
    SlideIn(ProjectSlidingPanel);
    HideEmployees();
    HideInventory();
    UIPanelVisible = true;
    SoundSettings::Play(SoundSettings::BeepSound);
}

void UIManager::HideProjects() {
    SlideOut(ProjectSlidingPanel);
}

void UIManager::HideEmployees() {
    SlideOut(EmployeesSlidingPanel);
}

void UIManager::HideInventory() {
    SlideOut(InventorySlidingPanel);
}

void UIManager::ShowAddProjectPanel() {
    if (AddProjectPanel) {
        AddProjectPanel->SetActive(true);
        ReviveOffers(*AddProjectPanel);
    }
    SoundSettings::Play(SoundSettings::BeepSound);
}

void UIManager::HideAddProjectPanel() {
    if (AddProjectPanel) AddProjectPanel->SetActive(false);
    if (auto* list = ProjectSlidingPanel ? ProjectSlidingPanel->GetComponent<game::ShowProjects>() : nullptr)
        list->ShowProjectsInList();
    SoundSettings::Play(SoundSettings::BeepSound);
}

void UIManager::HideProjectCompletionPanel() {
    if (ProjectCompletionPanel) ProjectCompletionPanel->SetActive(false);
    df::PreferenceStore& store = PrefsManager::Store();
    if (store.GetInt(Keys::RateCount, 0) >= 3 && store.GetInt(Keys::Rate, 0) == 0) {
        store.SetInt(Keys::RateCount, 0);
        if (RatePanel) RatePanel->SetActive(true);
    }
    SoundSettings::Play(SoundSettings::BeepSound);
}

}  // namespace df::game
