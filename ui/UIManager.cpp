/*
 * Drives the office screen's texts and panels: project count, date, completion panel, payout and
 * resignations. Resignation requests wait in resignRequests_ as desk ids and are shown and
 * answered from the front. Many desk actions go by the shared DeskManager::lastSelectedDeskId, so
 * openedFor_ remembers which desk each panel was opened for and the selection is put back before
 * the panel's operation runs.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <string>

#include "office/DeskManager.h"
#include "office/OfficeManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "shell/SoundSettings.h"
#include "simulation/EmployeeStats.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"
#include "state/SaturatingInt.h"

namespace df::game {

void UIManager::Start() {
    if (NoofPrjectstext) NoofPrjectstext->text = std::to_string(PrefsManager::Get_Current_Projects_count());
    if (date) {
        const df::Clock& clock = df::Process::Current().Time();
        date->text = df::FormatDateTime(clock.Now(), "dd MMMM yyyy", clock);
    }
    manager = GetWorld().FindObjectOfType<OfficeManager>();
}

// Without a completion panel nothing happens here, and RateCount is not raised either. The count
// text is read again because a finished project can change it.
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
    // The request is the selected desk's, set just before this is called. Two employees asking in
    // the same tick are both heard, one after the other.
    const int id = DeskManager::lastSelectedDeskId;
    // A desk that asks again while its request is waiting keeps its one place in the queue.
    if (std::find(resignRequests_.begin(), resignRequests_.end(), id) == resignRequests_.end())
        resignRequests_.push_back(id);
    if (ResignPanel && !ResignPanel->ActiveSelf()) ResignPanel->SetActive(true);
    // Shows the front of the queue, so a second request does not replace the message being read.
    ShowResignRequest();
}

// With desks 3 and 5 waiting, the first answer selects 3, confirms it and leaves the panel open
// for 5; the second closes it.
void UIManager::AnswerResignation() {
    // Taken before the clean-up, to tell a queue that was empty from one whose employees have all
    // left. In the latter case nobody is confirmed and the panel just closes.
    const bool asked = !resignRequests_.empty();
    DropDepartedRequests();
    if (!resignRequests_.empty()) {
        DeskManager::lastSelectedDeskId = resignRequests_.front();
        // The request leaves the queue before it is confirmed, so it cannot be answered twice.
        resignRequests_.pop_front();
        ConfirmResign();
    } else if (!asked) {
        // Opened with no request on record: the selected desk's employee is the one who asked.
        ConfirmResign();
    }
    DropDepartedRequests();
    if (resignRequests_.empty()) {
        if (ResignPanel) ResignPanel->SetActive(false);
    } else {
        ShowResignRequest();
    }
}

// Drops requests whose desk is gone or has no active employee; those that stay keep their order.
void UIManager::DropDepartedRequests() {
    resignRequests_.erase(std::remove_if(resignRequests_.begin(), resignRequests_.end(),
                                         [this](int id) {
                                             // The queue holds desk ids, which must be turned into
                                             // positions before a desk can be looked up.
                                             const DeskManager* desk = DeskAt(DeskPositionOf(id));
                                             return !desk || !desk->Employee ||
                                                    !desk->Employee->ActiveInHierarchy();
                                         }),
                          resignRequests_.end());
}

void UIManager::ShowResignRequest() {
    if (!ResignMessage || resignRequests_.empty()) return;
    const DeskManager* desk = DeskAt(DeskPositionOf(resignRequests_.front()));
    const auto* stats = desk && desk->Employee ? desk->Employee->GetComponent<EmployeeStats>() : nullptr;
    if (stats) ResignMessage->text = stats->EmployeeName + " asks to resign: motivation is too low.";
}

void UIManager::RememberDesk(const df::SceneNode* panel) {
    if (panel) openedFor_[panel] = DeskManager::lastSelectedDeskId;
}

// A panel that was never remembered falls back to the desk selected now.
int UIManager::PanelDesk(const df::SceneNode* panel) const {
    const auto it = openedFor_.find(panel);
    return it != openedFor_.end() ? it->second : DeskManager::lastSelectedDeskId;
}

// If a panel was opened for desk 2 and desk 4 was selected since, the operation runs with 2
// selected, and 2 stays selected afterwards.
void UIManager::ActForPanelDesk(const df::SceneNode* panel, const std::function<void()>& operation) {
    if (auto it = openedFor_.find(panel); it != openedFor_.end())
        DeskManager::lastSelectedDeskId = it->second;
    operation();
}

}  // namespace df::game
