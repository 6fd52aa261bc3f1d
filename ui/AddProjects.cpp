/*
 * Numbers the project offers and takes a project when one is pressed. Enabling the behaviour
 * labels the rows from the stored project number without changing it. Taking a project checks the
 * limit, hides this node, records the project through PrefsManager and then updates the count
 * shown by the UIManager.
 */
#include "ui/AddProjects.h"

#include <climits>
#include <string>

#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "shell/SoundSettings.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"
#include "state/SaturatingInt.h"
#include "ui/Toast.h"
#include "ui/UIManager.h"

namespace df::game {

void AddProjects::OnEnable() {
    RelabelOffers();
}

void AddProjects::Start() {
    if (!manager) manager = GetWorld().FindObjectOfType<UIManager>();
}

void AddProjects::RelabelOffers() {
    if (!ProjectsContent) return;
    // With 7 stored the rows read 8, 9, 10 and so on; at INT_MAX the number stays where it is
    // instead of overflowing.
    int n = SaturatingInt::Increment(PrefsManager::Store().GetInt(Keys::ProjectNumber, 0));
    for (size_t i = 0; i < ProjectsContent->ChildCount(); ++i) {
        df::SceneNode* row = ProjectsContent->Child(i);
        df::SceneNode* body = row->Child(0);
        df::SceneNode* label = body ? body->Child(0) : nullptr;
        if (df::Text* text = label ? label->GetComponent<df::Text>() : nullptr)
            text->text = "Angry Fans " + std::to_string(n);
        n = SaturatingInt::Increment(n);
        row->SetActive(true);
    }
}

void AddProjects::AddProject() {
    const int limit = (PrefsManager::Level == 1 || PrefsManager::Level == 2) ? 5 : 3;
    // With the last project number handed out there is no new project to take.
    if (PrefsManager::Get_Current_Projects_count() >= limit ||
        PrefsManager::Store().GetInt(Keys::ProjectNumber, 0) == INT_MAX) {
        Toast::ShowNotice("Maximum Projects Taken");
        return;
    }
    // The limit is tested before the selection, so a full list gives its notice even when nothing
    // is selected.
    if (!GetWorld().Ui().CurrentSelected()) return;
    // A press can come before the first Start of a panel that opened in the same frame.
    if (!manager) manager = GetWorld().FindObjectOfType<UIManager>();
    Node().SetActive(false);
    // Must come before the count is read below, or the text would show the number from before the
    // take.
    PrefsManager::AddProject();
    if (manager) {
        manager->HideAddProjectPanel();
        if (manager->NoofPrjectstext)
            manager->NoofPrjectstext->text = std::to_string(PrefsManager::Get_Current_Projects_count());
    }
    SoundSettings::Play(SoundSettings::BeepSound);
}

}  // namespace df::game
