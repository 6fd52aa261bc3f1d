/*
 * Lays out and fills one card per occupied desk. Refresh runs on enabling and on every update: it
 * counts the filled slots, places their cards in centred rows, fills them from the employee's
 * stats and stored project list, and hides the rest. The office is looked up once and kept in
 * office_; until it is found, every slot counts as empty and the NoEmployees node is shown.
 */
#include "ui/EmployeesList.h"

#include <algorithm>
#include <cmath>

#include "office/DeskManager.h"
#include "office/OfficeManager.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "simulation/EmployeeStats.h"
#include "state/IdList.h"
#include "state/PrefsManager.h"

namespace df::game {

namespace {

const char* const kIdle = "idle";

// Called every frame, so the text is written only when it differs; a card may lack any of its
// labels.
void SetText(df::Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

void SetFill(df::Image* bar, float level) {
    if (bar) bar->fillAmount = level;
}

void SetShown(df::SceneNode* node, bool shown) {
    if (node && node->ActiveSelf() != shown) node->SetActive(shown);
}

}  // namespace

void EmployeesList::OnEnable() {
    Refresh();
}

void EmployeesList::Update() {
    Refresh();
}

// A desk can still hold an employee whose node is inactive; such a slot counts as empty.
bool EmployeesList::SlotFilled(int slot) const {
    if (!office_ || slot < 0 || static_cast<size_t>(slot) >= office_->Desks.size()) return false;
    const DeskManager* desk = office_->Desks[static_cast<size_t>(slot)];
    return desk && desk->Employee && desk->Employee->ActiveInHierarchy();
}

// Counting comes first because the centring of each row depends on how many cards will be shown.
void EmployeesList::Refresh() {
    if (!office_) office_ = GetWorld().FindObjectOfType<OfficeManager>();
    int shown = 0;
    for (size_t i = 0; i < Cards.size(); ++i)
        if (SlotFilled(static_cast<int>(i))) ++shown;
    const glm::vec2 screen = GetWorld().ScreenSize();
    // At least one column, so that an empty office does not divide by zero below.
    const int columns = UprightColumns > 0 && screen.x < screen.y ? UprightColumns : std::max(shown, 1);
    const int rows = (shown + columns - 1) / columns;
    int place = 0;
    for (size_t i = 0; i < Cards.size(); ++i) {
        const Card& card = Cards[i];
        const bool present = SlotFilled(static_cast<int>(i));
        if (present && card.node) {
            // Closed up into centred rows, the last one as full as it gets.
            const int row = place / columns, column = place % columns;
            // With 5 cards in 2 columns there are 3 rows; the last card has row 2, column 0 and
            // inRow 1, so it stands at x = 0, y = -RowSpacing.
            const int inRow = std::min(columns, shown - row * columns);
            const float x = CardSpacing * (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f);
            const float y = RowSpacing * (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row));
            const glm::vec3 at = card.node->LocalPosition();
            if (at.x != x || at.y != y) card.node->SetLocalPosition({x, y, at.z});
            Fill(card, static_cast<int>(i));
            ++place;
        }
        SetShown(card.node, present);
    }
    SetShown(NoEmployees, shown == 0);
}

// Call only for a slot that SlotFilled accepts: the office, desk and employee are used here
// without a check.
void EmployeesList::Fill(const Card& card, int slot) {
    if (const auto* stats =
            office_->Desks[static_cast<size_t>(slot)]->Employee->GetComponent<EmployeeStats>())
        SetText(card.EmployeeName, stats->EmployeeName);
    SetText(card.Desk, "Desk " + std::to_string(slot + 1));
    const float motivation = EmployeeStats::GetMotivationLevel(slot);
    const float skills = EmployeeStats::GetSkillsLevel(slot);
    SetFill(card.Motivation, motivation);
    SetText(card.MotivationValue, Percent(motivation));
    SetFill(card.Skills, skills);
    SetText(card.SkillsValue, Percent(skills));
    const std::string work = CurrentWork(PrefsManager::GetEmployeeProject(slot));
    SetText(card.Project, work);
    if (card.Project) card.Project->color = work == kIdle ? IdleColour : WorkColour;
}

// Finds the office itself, since a press does not rely on Refresh having run. An empty desk is
// pressed as well.
void EmployeesList::Press(int slot) {
    if (!office_) office_ = GetWorld().FindObjectOfType<OfficeManager>();
    if (!office_ || slot < 0 || static_cast<size_t>(slot) >= office_->Desks.size()) return;
    if (DeskManager* desk = office_->Desks[static_cast<size_t>(slot)]) desk->OnMouseDown();
}

// 0.8 gives "80%" and 1.25 gives "125%"; NaN and infinity give "0%", and the highest result is
// "10000%".
std::string EmployeesList::Percent(float level) {
    // Bonuses lift motivation past 1 without bound; a damaged store may hold anything.
    const float shown = std::isfinite(level) ? std::clamp(level, 0.0f, 100.0f) : 0.0f;
    return std::to_string(std::lround(shown * 100.0f)) + "%";
}

// Entries that do not parse are neither shown nor counted: 8, 9 and 10 give "Angry Fans 8 +2".
// Fill compares the result with kIdle to choose the colour.
std::string EmployeesList::CurrentWork(const std::string& assigned) {
    std::string first;
    int more = 0;
    for (const std::string& entry : IdList::Split(assigned)) {
        if (!IdList::Parse(entry)) continue;
        if (first.empty())
            first = entry;
        else
            ++more;
    }
    if (first.empty()) return kIdle;
    return "Angry Fans " + first + (more > 0 ? " +" + std::to_string(more) : "");
}

}  // namespace df::game
