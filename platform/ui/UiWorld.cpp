// The UI's steps of the world's frame, and the world's ways to the UI's input and stack.
#include "platform/ui/UiWorld.h"

#include <algorithm>
#include <cassert>

#include "platform/physics/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Panel.h"

namespace df {

namespace {
const size_t kSlot = WorldPart::Register(
    [](World& world) -> std::unique_ptr<WorldPart> { return std::make_unique<UiWorldPart>(world); });
}  // namespace

UiWorldPart& UiWorldPart::Of(const World& world) {
    return static_cast<UiWorldPart&>(world.Part(kSlot));
}

// Defined here, beside the registration of the UI's part: a program that has a rect or a canvas
// links this file, so its worlds have the part that lays them out.
bool RectTransform::LaidOut() const {
    return true;
}

bool Canvas::LaidOut() const {
    return true;
}

Input& World::GetInput() {
    return UiWorldPart::Of(*this).GetInput();
}

void World::SetInputSource(InputSource* source) {
    UiWorldPart::Of(*this).SetInputSource(source);
}

ScriptedInput& World::Script() {
    return UiWorldPart::Of(*this).Script();
}

EventSystem& World::Ui() {
    return UiWorldPart::Of(*this).Ui();
}

void World::QueuePress(Button& button) {
    UiWorldPart::Of(*this).QueuePress(button);
}

const std::vector<SceneNode*>& World::Canvases() {
    return UiWorldPart::Of(*this).Canvases();
}

const std::vector<SceneNode*>& UiWorldPart::Canvases() {
    if (canvasesVersion_ != world_.TreeVersion()) {
        canvasesFound_ = CanvasesInTreeOrder(world_.Roots());
        canvasesVersion_ = world_.TreeVersion();
    }
    // Sorted from the tree's order each time, as a fresh find would be: a sort order may change.
    canvases_.assign(canvasesFound_.begin(), canvasesFound_.end());
    SortCanvases(canvases_);
    return canvases_;
}

void UiWorldPart::FrameBegins(bool starting) {
    // A scene that has just loaded starts before it sees any input: its first frame is the first
    // a player could have tapped on. What starts finds the UI placed as the last frame ended.
    if (anchorsOwed_ && starting) PlaceUi();
}

void UiWorldPart::InputStep() {
    // The UI is where the screen's shape puts it before the pointer is tested against it.
    PlaceUi();
    RunInput();
}

void UiWorldPart::FrameEnds(bool drawn, bool seen) {
    // What the frame opened or moved is drawn in place. A frame nobody draws places it only for
    // whoever looks before the next frame places it anyway.
    if (drawn) {
        if (seen)
            PlaceUi();
        else
            anchorsOwed_ = true;
    }
    // The focus ring follows what the frame opened or closed, drawn or not.
    KeepFocus();
}

void UiWorldPart::SceneLoaded() {
    // Its UI stands where this screen puts it before anyone asks where a control is.
    ApplyAnchorsToCanvases(Canvases(), Screen());
}

void UiWorldPart::Present() {
    if (anchorsOwed_) PlaceUi();
}

void UiWorldPart::NodeDestroyed(SceneNode& node) {
    ui_.Forget(&node);
    std::replace(pendingPresses_.begin(), pendingPresses_.end(), &node, static_cast<SceneNode*>(nullptr));
}

void UiWorldPart::LaidOutNodeMoved(const SceneNode& node) {
    // Only the canvases' UI is laid out; a rect in the 3D scene (a bar over a head) is not.
    if (CanvasOf(node)) world_.UiChanged();
}

void UiWorldPart::RunInput() {
    input_.Set(inputSource_->Poll());
    std::vector<SceneNode*> presses;
    presses.swap(pendingPresses_);
    for (SceneNode* n : presses) {
        if (!n || !n->ActiveInHierarchy()) continue;
        if (Button* b = n->GetComponent<Button>()) ui_.Press(*b);
    }
    RunKeys();

    const glm::vec2 at(input_.MousePosition());
    // A second finger makes the gesture a pinch: what the first one pressed is not pressed.
    const bool cancelled = input_.PointerCancelled() || input_.Pinching();
    const bool held = input_.GetMouseButton() && !cancelled;
    // A slider grabbed by an earlier press follows the pointer until it lets go.
    ui_.Drag(held, at.x);
    // A pointer at rest over an unchanged screen and stack hovers what it hovered: the hit test
    // walks the whole UI, and most frames nobody touches anything.
    const HoverKey key{at, Screen(), ui_.Stack().size(), ui_.Top(), world_.UiVersion()};
    if (!input_.GetMouseButtonDown() && !held && !ui_.Held() && lastHover_ && *lastHover_ == key) {
        ui_.EndPress();
        return;
    }
    lastHover_ = key;
    const UiHit onUi = UiHitAmongCanvases(Canvases(), at, Screen(), &ui_);
    SceneNode* under = onUi.control ? onUi.control->NodePtr() : nullptr;
    // A finger that has lifted is nowhere: it hovers nothing.
    ui_.SetHovered(input_.Touch() && !held ? nullptr : under);

    if (!input_.GetMouseButtonDown()) {
        // A control that closed or stopped taking presses while held lets go at once.
        SceneNode* control = ui_.Held();
        const Button* button = control ? control->GetComponent<Button>() : nullptr;
        if (control && (!control->ActiveInHierarchy() || !button || !button->interactable)) ui_.DropHeld();
        if (held) return;
        // The release: it presses the control the press began on, if it is still under the pointer.
        control = ui_.Held();
        ui_.EndPress();
        if (control && !cancelled && control == under) ui_.Press(*onUi.control);
        return;
    }

    // A control waits for the release; a slider follows the pointer from the press on.
    ui_.BeginPress(under, onUi.onUi);
    if (!onUi.control && onUi.slider)
        ui_.Grab(*onUi.slider, at.x, ScreenRect(onUi.slider->Node(), Screen()));
    else if (!onUi.control)
        ui_.SetSelected(nullptr);
    // A press on the UI stays there: the office under a panel, a button or a dimmed dialog never
    // hears of it.
    if (onUi.onUi) return;
    Camera* cam = world_.MainCamera();
    if (!cam) return;
    cam->pixelSize = Screen();
    auto hit =
        world_.Raycast(cam->ScreenPointToRay(glm::vec2(input_.MousePosition())), cam->farClip, kAllLayers);
    if (!hit) return;
    world_.ClickNode(*hit->node);
}
bool UiWorldPart::UiPlaced() {
    if (!placed_ || placed_->ui != world_.UiVersion() || placed_->screen != Screen()) return false;
    const std::vector<SceneNode*>& canvases = Canvases();
    if (canvases.size() != placed_->scales.size()) return false;
    for (size_t i = 0; i < canvases.size(); ++i)
        if (canvases[i]->GetComponent<Canvas>()->scaleFactor != placed_->scales[i]) return false;
    return true;
}
void UiWorldPart::PlaceUi() {
    anchorsOwed_ = false;
    if (UiPlaced()) {
        // Debug builds hold every run-time writer of the layout's fields to telling the version.
        assert(AnchorsInPlace(Canvases(), Screen()) && "the UI changed and its version did not");
        return;
    }
    const std::vector<SceneNode*>& canvases = Canvases();
    ApplyAnchorsToCanvases(canvases, Screen());
    // Its own moves included: what it placed stands placed.
    Placed placed{world_.UiVersion(), Screen(), {}};
    placed.scales.reserve(canvases.size());
    for (SceneNode* canvas : canvases) placed.scales.push_back(canvas->GetComponent<Canvas>()->scaleFactor);
    placed_ = std::move(placed);
}

}  // namespace df
