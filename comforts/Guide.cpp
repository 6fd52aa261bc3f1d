/*
 * Leads a new player through a fixed chain of steps, taking progress from the preference store
 * rather than from events. Start restores the saved step; after that each LateUpdate first moves
 * past whatever the store already shows done, then looks for the screen point to press next and
 * puts the ring there. That point comes from Target, may be swapped for a panel's close control
 * when Blocked rejects it, and ends in PlacePointer. The lookups on the way share found_, so
 * Refresh has to run before them in the frame.
 */
#include "comforts/Guide.h"

#include <algorithm>
#include <vector>

#include "office/DeskManager.h"
#include "office/OfficeManager.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"
#include "shell/SoundSettings.h"
#include "state/IdList.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"
#include "ui/UIManager.h"

namespace df::game {

namespace {

df::PreferenceStore& Store() {
    return PrefsManager::Store();
}

bool Owned(const std::string& key) {
    return Store().GetInt(key, 0) == 1;
}

// Says nothing about the desk itself: the EquipDesk step tests DeskId separately, while hiring
// relies on these three items alone.
bool Equipped(int slot) {
    return Owned(Keys::ChairId(slot)) && Owned(Keys::KeyboardId(slot)) && Owned(Keys::ComputerId(slot));
}

bool Open(const df::SceneNode* panel) {
    return panel && panel->ActiveInHierarchy();
}

// Walks up the parents starting at the node itself, so a node counts as within itself.
bool Within(const df::SceneNode& node, const df::SceneNode& ancestor) {
    for (const df::SceneNode* n = &node; n; n = n->Parent())
        if (n == &ancestor) return true;
    return false;
}

// Clamping the centre into the rectangle gives its nearest point, which is the centre itself when
// that lies inside. Touching does not count: centre (0, 5) with radius 10 and a rectangle starting
// at (10, 0) gives nearest (10, 5), distance 10, and no meeting.
bool CircleMeetsRect(glm::vec2 centre, float radius, const df::Rect& r) {
    const glm::vec2 nearest = glm::clamp(centre, r.min, r.min + r.size);
    return glm::distance(nearest, centre) < radius;
}

}  // namespace

std::string Guide::Describe(Step step) {
    switch (step) {
        case Step::BuyDesk:
            return "Your studio needs a desk: open the Shop and buy one.";
        case Step::EquipDesk:
            return "A desk needs a chair, a keyboard and a computer: press the desk to equip it.";
        case Step::Hire:
            return "The desk is ready: press it to hire someone to work there.";
        case Step::TakeProject:
            return "Find work: take a project from New Project.";
        case Step::Assign:
            return "Press your employee's desk and assign the project.";
        case Step::Watch:
            return "Your team is at work: the pay comes in when the project is done.";
        case Step::Done:
            break;
    }
    return "";
}

void Guide::Start() {
    if (!ui) ui = GetWorld().FindObjectOfType<UIManager>();
    df::PreferenceStore& store = Store();
    // A company from before the guide existed has long found its way.
    if (!store.HasKey(Keys::Guide::Step) && !store.HasKey(Keys::Guide::Done) &&
        store.GetInt(Keys::ProjectNumber, 0) > 0)
        store.SetInt(Keys::Guide::Done, 1);
    // The clamp keeps a stored number outside the enum from becoming an invalid Step: -3 is read
    // as BuyDesk and 9 as Done (6).
    step_ =
        static_cast<Step>(std::clamp(store.GetInt(Keys::Guide::Step, 0), 0, static_cast<int>(Step::Done)));
    // The Done flag outranks the stored step, because Skip writes only the flag and leaves the
    // step number where it was.
    if (store.GetInt(Keys::Guide::Done, 0) == 1) step_ = Step::Done;
    CatchUp();
}

// Not a pure test: a positive answer for Assign also stores which project was assigned, and Watch
// reads that number later. The steps therefore have to be asked in order, as CatchUp does.
bool Guide::StepDone(Step step) {
    df::PreferenceStore& store = Store();
    const auto any = [this](auto&& test) {
        for (int j = 0; j < slots; ++j)
            if (test(j)) return true;
        return false;
    };
    switch (step) {
        case Step::BuyDesk:
            return any([](int j) { return Owned(Keys::DeskId(j)); });
        case Step::EquipDesk:
            return any([](int j) { return Owned(Keys::DeskId(j)) && Equipped(j); });
        case Step::Hire:
            return any([](int j) { return Owned(Keys::EmployeeId(j)); });
        case Step::TakeProject:
            return !store.GetString(Keys::ProjectIds, "").empty();
        case Step::Assign:
            // The first id that parses, in the lowest slot with an employee, becomes the project
            // to watch. Ids that do not parse are passed over.
            for (int j = 0; j < slots; ++j) {
                if (!Owned(Keys::EmployeeId(j))) continue;
                const std::vector<std::string> ids =
                    IdList::Split(store.GetString(Keys::EmployeeProject(j), ""));
                for (const std::string& id : ids) {
                    if (const std::optional<int> project = IdList::Parse(id)) {
                        store.SetInt(Keys::Guide::Project, *project);
                        return true;
                    }
                }
            }
            return false;
        case Step::Watch: {
            // Projects leave the list only when they are finished.
            const int watched = store.GetInt(Keys::Guide::Project, 0);
            // Without a positive project number there is nothing to wait for, so the step counts
            // as done instead of holding the guide forever. With 3 stored, it lasts as long as 3
            // is in the project list.
            return watched <= 0 ||
                   !IdList::Contains(store.GetString(Keys::ProjectIds, ""), std::to_string(watched));
        }
        case Step::Done:
            break;
    }
    return false;
}

// Can pass several steps in one call: with an equipped desk and an employee but no project, it
// goes from BuyDesk straight to TakeProject. It only moves forward, so a step once passed is not
// asked for again if its condition stops holding.
void Guide::CatchUp() {
    const Step before = step_;
    while (step_ != Step::Done && StepDone(step_)) step_ = static_cast<Step>(static_cast<int>(step_) + 1);
    // This runs every frame, so the store is written only when the step has changed.
    if (step_ == before) return;
    Store().SetInt(Keys::Guide::Step, static_cast<int>(step_));
    if (step_ == Step::Done) Store().SetInt(Keys::Guide::Done, 1);
}

void Guide::Skip() {
    step_ = Step::Done;
    Store().SetInt(Keys::Guide::Done, 1);
    SoundSettings::Play(SoundSettings::BeepSound);
    Show(false);
}

void Guide::Refresh() const {
    const df::World& world = GetWorld();
    if (found_.ui == world.UiVersion() && found_.screen == world.ScreenSize()) return;
    // The ring's place in canvas units maps to another point on another screen.
    if (found_.screen != world.ScreenSize()) found_.placed.reset();
    found_.ui = world.UiVersion();
    found_.screen = world.ScreenSize();
    // When only the UI changed, placed may stay: PlacePointer also compares placedOn and will
    // place the ring again.
    found_.nodes.clear();
    found_.centres.clear();
    found_.blocked.clear();
}

// A failed search is remembered too, as a null node, so a missing name costs one search until
// Refresh clears the list.
df::SceneNode* Guide::Find(const std::string& name) const {
    for (const auto& [n, node] : found_.nodes)
        if (n == name) return node;
    df::SceneNode* node = GetWorld().FindNode(name);
    found_.nodes.emplace_back(name, node);
    return node;
}

void Guide::LateUpdate() {
    CatchUp();
    if (step_ == Step::Done) return Show(false);
    Refresh();
    // Out of the way of anything that asks the player a question, unless the question is the
    // step's own (the hire offer): then only the ring stays, on its answer.
    const df::EventSystem& events = GetWorld().Ui();
    const df::Panel* dialog = events.TopDialog();
    const bool ownQuestion = dialog && ui && dialog->NodePtr() == ui->HirePanel && step_ == Step::Hire;
    if (dialog && !ownQuestion) return Show(false);
    // While a panel is open the ring alone leads on; the card would only sit under it.
    if (Card) Card->SetActive(events.Stack().empty());
    // described_ starts empty, so the first pass writes the text, and later passes do so only
    // after a change of step.
    if (Text && described_ != step_) {
        Text->text = Describe(step_);
        described_ = step_;
    }
    std::optional<glm::vec2> target = Target();
    // What lies under a later panel, even at the ring's edge, cannot be marked without drawing over
    // that panel: lead out of it first.
    if (target && Blocked(*target)) {
        // The close control's centre is used without a second Blocked test. If there is no top
        // panel, or it has no close control, the target is dropped and the ring hidden.
        const df::Panel* top = events.Top();
        target = top && top->closeControl ? ControlCentre(top->closeControl->NodePtr()) : std::nullopt;
    }
    if (Pointer) Pointer->SetActive(target.has_value());
    if (target) PlacePointer(*target);
}

void Guide::Show(bool shown) {
    if (Card) Card->SetActive(shown);
    if (Pointer && !shown) Pointer->SetActive(false);
}

// Answers are remembered per exact point, which works because an unmoved control yields the same
// remembered centre each frame. The hit test alone is not enough: the point may be free while the
// ring around it reaches into a panel, hence the second check.
bool Guide::Blocked(glm::vec2 screenPoint) const {
    for (const auto& [at, blocked] : found_.blocked)
        if (at == screenPoint) return blocked;
    df::World& world = GetWorld();
    const df::UiHit hit =
        df::UiHitAmongCanvases(world.Canvases(), screenPoint, world.ScreenSize(), &world.Ui());
    const bool blocked = (hit.onUi && !hit.control) || RingUnderPanel(screenPoint, hit.control);
    found_.blocked.emplace_back(screenPoint, blocked);
    return blocked;
}

bool Guide::RingUnderPanel(glm::vec2 screenPoint, const df::Button* marked) const {
    if (!Pointer) return false;
    df::World& world = GetWorld();
    const std::vector<df::Panel*>& stack = world.Ui().Stack();
    // Each panel draws over the ones opened before it and over everything outside the stack.
    size_t over = 0;
    // Ends as one past the last stack panel that holds the control, so only panels opened later
    // are tested. With three panels and the control in the second, over is 2 and only the third
    // matters; with no control it stays 0 and all three are tested.
    for (size_t i = 0; marked && i < stack.size(); ++i)
        if (Within(marked->Node(), stack[i]->Node())) over = i + 1;
    // The ring itself draws over every panel, so it must not reach into one that hides its control.
    const float radius = df::ScreenRect(*Pointer, world.ScreenSize()).size.x * 0.5f;
    for (size_t i = over; i < stack.size(); ++i)
        if (CircleMeetsRect(screenPoint, radius, df::ScreenRect(stack[i]->Node(), world.ScreenSize())))
            return true;
    return false;
}

std::optional<glm::vec2> Guide::ControlCentre(const std::string& name) const {
    return ControlCentre(Find(name));
}

// A missing or hidden node gives no point, which lets callers fall through to their next choice.
// Only centres that were measured are remembered.
std::optional<glm::vec2> Guide::ControlCentre(const df::SceneNode* node) const {
    if (!node || !node->ActiveInHierarchy()) return std::nullopt;
    for (const auto& [n, centre] : found_.centres)
        if (n == node) return centre;
    const df::Rect r = df::ScreenRect(*node, GetWorld().ScreenSize());
    const glm::vec2 centre = r.min + r.size * 0.5f;
    found_.centres.emplace_back(node, centre);
    return centre;
}

// The panel must not be null; Target calls this only after Open has accepted it. Rows are tried in
// child order, and one whose control is absent or hidden is passed over. The result is measured
// afresh on each call, not kept in found_.
std::optional<glm::vec2> Guide::FirstInRows(const df::SceneNode* panel, const std::string& control) const {
    const df::SceneNode* rows = panel->FindDescendant("ProjectsContent");
    for (size_t i = 0; rows && i < rows->ChildCount(); ++i) {
        const df::SceneNode* found = rows->Child(i)->FindDescendant(control);
        if (found && found->ActiveInHierarchy()) {
            const df::Rect r = df::ScreenRect(*found, GetWorld().ScreenSize());
            return r.min + r.size * 0.5f;
        }
    }
    return std::nullopt;
}

std::optional<glm::vec2> Guide::DeskCentre(int slot) const {
    const df::SceneNode* node = Find("Desk" + std::to_string(slot));
    df::Camera* camera = GetWorld().MainCamera();
    const auto* area = node ? node->GetComponent<df::BoxCollider>() : nullptr;
    if (!node || !node->ActiveInHierarchy() || !camera || !area) return std::nullopt;
    // Set before projecting, so that the result is in the same screen pixels as the centres of UI
    // controls.
    camera->pixelSize = GetWorld().ScreenSize();
    const glm::vec3 centre = glm::vec3(node->LocalToWorld() * glm::vec4(area->center, 1.0f));
    const glm::vec3 screen = camera->WorldToScreenPoint(centre);
    // A point that is not in front of the camera has no usable place on the screen.
    if (screen.z <= 0.0f) return std::nullopt;
    // A desk beyond the edge is marked at the edge: on a screen 1280 wide, x = 1500 becomes 1280.
    return glm::clamp(glm::vec2(screen), glm::vec2(0.0f), GetWorld().ScreenSize());
}

// Each step looks first for the control inside the panel it needs, if that panel is open, and
// otherwise for whatever opens it. Because this reads the live state of the panels, the ring moves
// on within a step without any progress being stored.
std::optional<glm::vec2> Guide::Target() const {
    if (!ui) return std::nullopt;
    const df::EventSystem& events = GetWorld().Ui();
    // A desk cannot be pressed through a panel that holds the office still: close that first.
    const auto desk = [&](int slot) -> std::optional<glm::vec2> {
        if (ui->IsAnyPanelActive()) {
            const df::Panel* top = events.Top();
            if (top && top->closeControl) return ControlCentre(top->closeControl->NodePtr());
        }
        return DeskCentre(slot);
    };
    const auto firstSlot = [this](auto&& test) {
        for (int j = 0; j < slots; ++j)
            if (test(j)) return j;
        return -1;
    };
    switch (step_) {
        case Step::BuyDesk:
            if (Open(ui->InventorySlidingPanel)) {
                // If the purchase control is not showing, the way on is to close the inventory.
                if (auto buy = ControlCentre("PurchaseDeskButton")) return buy;
                return ControlCentre("HideInventory");
            }
            return ControlCentre("ShowInventory");
        case Step::EquipDesk: {
            const int slot = firstSlot([](int j) { return Owned(Keys::DeskId(j)) && !Equipped(j); });
            if (Open(ui->InventorySlidingPanel)) {
                const struct {
                    std::string key;
                    const char* control;
                } items[] = {{Keys::ChairId(DeskManager::lastSelectedDeskId), "PurchaseChairButton"},
                             {Keys::KeyboardId(DeskManager::lastSelectedDeskId), "PurchaseKeyboardButton"},
                             {Keys::ComputerId(DeskManager::lastSelectedDeskId), "PurchaseComputerButton"}};
                // These keys belong to the desk selected last, which need not be the slot found
                // above. The first item that is both unowned and has a visible control wins, in
                // the order chair, keyboard, computer.
                for (const auto& item : items)
                    if (!Owned(item.key))
                        if (auto buy = ControlCentre(item.control)) return buy;
            }
            // Reached with the inventory closed, or open with nothing to buy for the selected
            // desk; then desk() leads to the first unequipped one, by way of the close control if
            // a panel is in front.
            return slot < 0 ? std::nullopt : desk(slot);
        }
        case Step::Hire: {
            if (Open(ui->HirePanel)) return ControlCentre("HireEmployee");
            const int slot = firstSlot([](int j) { return Equipped(j) && !Owned(Keys::EmployeeId(j)); });
            return slot < 0 ? std::nullopt : desk(slot);
        }
        case Step::TakeProject:
            // An open panel with no project to take falls through to the control that shows the
            // panel.
            if (Open(ui->AddProjectPanel))
                if (auto take = FirstInRows(ui->AddProjectPanel, "AddProject")) return take;
            return ControlCentre("ShowAddProjectPanel");
        case Step::Assign: {
            if (Open(ui->EmployeeDetailPanel)) {
                // With no project to assign in the rows, the ring leads out of the panel.
                if (auto assign = FirstInRows(ui->EmployeeDetailPanel, "AssignProject")) return assign;
                return ControlCentre("HideEmployeeDetailsPanel");
            }
            const int slot = firstSlot([](int j) { return Owned(Keys::EmployeeId(j)); });
            return slot < 0 ? std::nullopt : desk(slot);
        }
        case Step::Watch:
        case Step::Done:
            break;
    }
    return std::nullopt;
}

void Guide::PlacePointer(glm::vec2 screenPoint) {
    if (found_.placed == screenPoint && found_.placedOn == GetWorld().UiVersion()) return;
    // The ring's own mapping to the screen depends a little on where it stands (the player's UI
    // scale keeps canvas children inside the screen), so place it twice.
    for (int pass = 0; pass < 2; ++pass) {
        const df::UiScale scale = df::NodeScale(*Pointer, GetWorld().ScreenSize());
        const glm::vec2 at = scale.ToCanvas(screenPoint);
        const glm::vec3 position{at, Pointer->Position().z};
        if (Pointer->Position() != position) Pointer->SetPosition(position);
    }
    found_.placed = screenPoint;
    // Read after the moves, so that a version change caused by the ring itself does not make the
    // next frame place it again.
    found_.placedOn = GetWorld().UiVersion();
}

}  // namespace df::game
