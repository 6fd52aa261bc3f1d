/*
 * Fills the list of running projects and keeps its hours and progress bars current. Awake does the
 * full fill; while enabled, the list is subscribed to an EventManager action that runs
 * UpdateProjectsTimeLine. That update rewrites only hours and bars as long as the row names still
 * match the stored list, and otherwise falls back to the full fill. The row names are therefore
 * state that both paths share.
 */
#include "ui/ShowProjects.h"

#include <string>
#include <vector>

#include "platform/core/SceneNode.h"
#include "platform/ui/Ui.h"
#include "simulation/EventManager.h"
#include "state/IdList.h"
#include "state/PrefsManager.h"
#include "state/SaturatingInt.h"

namespace df::game {

namespace {

// Without a grandchild index the text is taken from the child itself; a missing node or component
// gives null, which SetText accepts.
df::Text* TextAt(df::SceneNode* row, size_t child, int grandchild = -1) {
    df::SceneNode* node = row ? row->Child(child) : nullptr;
    if (node && grandchild >= 0) node = node->Child(static_cast<size_t>(grandchild));
    return node ? node->GetComponent<df::Text>() : nullptr;
}

void SetText(df::Text* text, const std::string& value) {
    if (text) text->text = value;
}

// A timeline of 40 with 15 done gives "25 Hours".
std::string RemainingHours(int id) {
    return std::to_string(SaturatingInt::Sub(PrefsManager::GetProjectTimeline(id),
                                             PrefsManager::Get_Current_Timeline(id))) +
           " Hours";
}

// How far the project has come, on the row's bar (beside the Part's children, so it is found by name).
void ShowProgress(df::SceneNode* row, int id) {
    df::SceneNode* node = row ? row->FindDescendant("Progress") : nullptr;
    auto* bar = node ? node->GetComponent<df::Image>() : nullptr;
    // A timeline of 40 with 15 done fills 0.375 of the bar; a timeline of zero or less leaves it
    // empty rather than dividing by it.
    const int timeline = PrefsManager::GetProjectTimeline(id);
    if (bar)
        bar->fillAmount =
            timeline > 0 ? static_cast<float>(PrefsManager::Get_Current_Timeline(id)) / timeline : 0.0f;
}

// Subscribing and unsubscribing each build their own action here, so both carry the same list
// pointer and name. The callback holds a bare pointer, so it must not outlive the list.
EventManager::EventAction TimelineHandler(ShowProjects* list) {
    return {list, "UpdateProjectsTimeLine", [list] { list->UpdateProjectsTimeLine(); }};
}

}  // namespace

void ShowProjects::Awake() {
    ShowProjectsInList();
}

void ShowProjects::OnEnable() {
    EventManager::Subscribe(TimelineHandler(this));
}

void ShowProjects::OnDisable() {
    EventManager::Unsubscribe(TimelineHandler(this));
}

void ShowProjects::HideAllRows() {
    if (!ProjectsContent) return;
    for (size_t i = 0; i < ProjectsContent->ChildCount(); ++i) ProjectsContent->Child(i)->SetActive(false);
}

void ShowProjects::ShowProjectsInList() {
    // Hiding comes before the early return, so a list that has become empty also clears its old
    // rows.
    HideAllRows();
    const std::string list = PrefsManager::Get_Current_Projects_Id();
    if (list.empty() || !ProjectsContent) return;
    const std::vector<std::string> entries = IdList::Split(list);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::optional<int> id = IdList::Parse(entries[i]);
        df::SceneNode* row = ProjectsContent->Child(i);
        // An entry that does not parse leaves its row hidden; later entries keep their own index
        // and do not close the gap.
        if (!id || !row) continue;
        SetText(TextAt(row, 1), "Angry Fans " + entries[i]);
        SetText(TextAt(row, 2, 1), "$ " + std::to_string(PrefsManager::GetProjectPrice(*id)));
        SetText(TextAt(row, 3, 1), RemainingHours(*id));
        ShowProgress(row, *id);
        // The name must be the entry exactly as stored, because UpdateProjectsTimeLine compares
        // the two.
        row->SetName(entries[i]);
        row->SetActive(true);
    }
}

void ShowProjects::UpdateProjectsTimeLine() {
    const std::string list = PrefsManager::Get_Current_Projects_Id();
    const std::vector<std::string> entries = IdList::Split(list);
    // Once a project finishes, the ones after it move up a row; the rows still carry the names and
    // prices written for the old order, and need the full fill.
    for (size_t i = 0; i < entries.size() && ProjectsContent; ++i) {
        df::SceneNode* row = ProjectsContent->Child(i);
        // Entries that do not parse are passed over: the full fill never names their rows, so
        // comparing them could force a refill on every event.
        if (IdList::Parse(entries[i]) && row && row->Name() != entries[i]) {
            ShowProjectsInList();
            return;
        }
    }
    // If the last project finished, the remaining names still match; hiding all rows first is what
    // removes its row.
    HideAllRows();
    if (list.empty() || !ProjectsContent) return;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::optional<int> id = IdList::Parse(entries[i]);
        df::SceneNode* row = ProjectsContent->Child(i);
        if (!id || !row) continue;
        SetText(TextAt(row, 3, 1), RemainingHours(*id));
        ShowProgress(row, *id);
        row->SetActive(true);
    }
}

}  // namespace df::game
