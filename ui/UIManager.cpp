#include "ui/UIManager.h"

#include <string>

#include "office/OfficeManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "shell/SoundSettings.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"
#include "state/SaturatingInt.h"

void UIManager::Start() {
    if (NoofPrjectstext) NoofPrjectstext->text = std::to_string(PrefsManager::Get_Current_Projects_count());
    if (date) {
        const df::Clock& clock = df::Process::Current().Time();
        date->text = df::FormatDateTime(clock.Now(), "dd MMMM yyyy", clock);
    }
    manager = GetWorld().FindObjectOfType<OfficeManager>();
}

void UIManager::ShowProjectCompletionPanel(const std::string& proj_name) {
    if (!ProjectCompletionPanel) return;
    if (df::SceneNode* first = ProjectCompletionPanel->Child(0))
        if (auto* text = first->GetComponentInChildren<df::Text>()) text->text = proj_name;
    ProjectCompletionPanel->SetActive(true);
    df::PreferenceStore& store = PrefsManager::Store();
    store.SetInt(Keys::RateCount, SaturatingInt::Increment(store.GetInt(Keys::RateCount, 0)));
    SoundSettings::Play(SoundSettings::BeepSound);
    if (NoofPrjectstext) NoofPrjectstext->text = std::to_string(PrefsManager::Get_Current_Projects_count());
}

void UIManager::ShowProjectPayout(int price) {
    if (Payout) Payout->text = "$ " + std::to_string(price);
}

void UIManager::ShowResignPanel() {
    if (ResignPanel && !ResignPanel->ActiveSelf()) ResignPanel->SetActive(true);
}
