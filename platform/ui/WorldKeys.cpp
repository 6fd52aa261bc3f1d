// The keyboard's and the gamepad's way through the UI: back, the focus, and pressing what has it.
#include <algorithm>
#include <limits>

#include "platform/physics/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiWorld.h"

namespace df {

namespace {

const SceneNode* TopNode(const EventSystem& ui) {
    return ui.Top() ? ui.Top()->NodePtr() : nullptr;
}

bool InStack(const EventSystem& ui, const SceneNode* node) {
    const auto& stack = ui.Stack();
    return std::any_of(stack.begin(), stack.end(), [node](const Panel* p) { return p->NodePtr() == node; });
}

// The screen rect of a 3D object's click area, when its middle is in the picture.
std::optional<Rect> ProjectedRect(Camera& camera, const SceneNode& node, glm::vec2 screen) {
    const auto* box = node.GetComponent<BoxCollider>();
    if (!box) return std::nullopt;
    const glm::mat4 toWorld = node.LocalToWorld();
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
        const glm::vec3 at =
            camera.WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(box->center + sign * box->size, 1.0f)));
        if (at.z <= 0.0f) return std::nullopt;
        lo = glm::min(lo, glm::vec2(at));
        hi = glm::max(hi, glm::vec2(at));
    }
    const Rect rect{lo, hi - lo};
    if (!Rect{glm::vec2(0.0f), screen}.Contains(rect.min + rect.size * 0.5f)) return std::nullopt;
    return rect;
}

void CollectTargets(SceneNode& node, Camera& camera, glm::vec2 screen, std::vector<FocusItem>& out) {
    if (!node.ActiveInHierarchy() || node.GetComponent<Canvas>()) return;
    if (node.GetComponent<KeyTarget>())
        if (auto rect = ProjectedRect(camera, node, screen)) out.push_back({&node, *rect});
    for (size_t i = 0; i < node.ChildCount(); ++i) CollectTargets(*node.Child(i), camera, screen, out);
}

// Everything Tab reaches now, in its order: the top panel's controls, or, with no panel open,
// the HUD's and the 3D objects in the picture that take presses.
std::vector<FocusItem> FocusOrder(World& world) {
    std::vector<FocusItem> items = FocusableControls(world.Roots(), world.ScreenSize(), world.Ui());
    Camera* camera = world.Ui().Top() ? nullptr : world.MainCamera();
    if (camera) {
        camera->pixelSize = world.ScreenSize();
        for (SceneNode* root : world.Roots()) CollectTargets(*root, *camera, world.ScreenSize(), items);
    }
    SortReadingOrder(items);
    return items;
}

bool Contains(const std::vector<FocusItem>& items, const SceneNode* node) {
    return std::any_of(items.begin(), items.end(), [node](const FocusItem& i) { return i.node == node; });
}

}  // namespace

void UiWorldPart::RunKeys() {
    // Going back closes what is on top before anything else hears of the key. Back does only that:
    // with nothing open it is nobody's (Escape on the desktop's home screen quits).
    for (const Key back : {Key::Escape, Key::Back}) {
        if (!input_.GetKeyDown(back)) continue;
        if (const Panel* top = ui_.Top()) {
            input_.ConsumeKey(back);
            Button* close = top->closeControl;
            if (close && close->NodePtr() && close->Node().ActiveInHierarchy()) ui_.Press(*close);
        }
    }
    // The pointer is back in the player's hand: the ring goes until Tab is pressed again.
    if (input_.GetMouseButtonDown()) ui_.ClearFocus();

    const bool next = input_.GetKeyDown(Key::Tab) || input_.GetKeyDown(Key::PadNext);
    const bool previous = input_.GetKeyDown(Key::BackTab) || input_.GetKeyDown(Key::PadPrevious);
    if (next || previous) {
        for (const Key k : {Key::Tab, Key::BackTab, Key::PadNext, Key::PadPrevious}) input_.ConsumeKey(k);
        KeepFocus();
        ui_.SetFocus(StepFocus(FocusOrder(world_), ui_.Focused(), next ? 1 : -1), TopNode(ui_));
    }

    SceneNode* focused = ui_.Focused();
    if (!focused || !KeepsFocus(*focused, ui_.FocusScope())) return;
    if (input_.GetKeyDown(Key::Enter) || input_.GetKeyDown(Key::Space) || input_.GetKeyDown(Key::PadPress)) {
        // Space presses what has the focus instead of pausing the office.
        for (const Key k : {Key::Enter, Key::Space, Key::PadPress}) input_.ConsumeKey(k);
        if (Button* button = focused->GetComponent<Button>())
            ui_.Press(*button);
        else if (focused->GetComponent<KeyTarget>())
            world_.ClickNode(*focused);
        return;
    }
    if (auto* slider = focused->GetComponent<Slider>()) {
        const float step = slider->step > 0.0f ? slider->step : (slider->maxValue - slider->minValue) / 20.0f;
        const bool left = input_.GetKeyDown(Key::Left), right = input_.GetKeyDown(Key::Right);
        // The arrows are the slider's while it has the focus, not the camera's.
        input_.ConsumeKey(Key::Left);
        input_.ConsumeKey(Key::Right);
        if (left != right) slider->SetValue(slider->Value() + (right ? step : -step));
    }
}

void UiWorldPart::KeepFocus() {
    SceneNode* focused = ui_.Focused();
    if (!focused) return;
    const SceneNode* scope = TopNode(ui_);
    const SceneNode* was = ui_.FocusScope();
    if (scope != was || !KeepsFocus(*focused, scope)) {
        // Back from a panel that closed, the focus returns to where it was; into a panel that
        // opened, it starts at the panel's close control, or its first.
        const bool returning = scope != was && was && !InStack(ui_, was);
        if (scope != was) ui_.RememberFocus(was, focused);
        // A panel opened in this frame stands where it will be drawn.
        ApplyAnchors(world_.Roots(), Screen());
        const std::vector<FocusItem> items = FocusOrder(world_);
        SceneNode* to = returning ? ui_.RememberedFocus(scope) : nullptr;
        // A panel's harmless answer comes first, so that Enter pressed once too often closes it
        // rather than leaving the office or spending money.
        const Panel* top = ui_.Top();
        if (!to && top && top->closeControl) to = top->closeControl->NodePtr();
        if (!to || !Contains(items, to)) to = items.empty() ? nullptr : items.front().node;
        ui_.SetFocus(to, scope);
        focused = to;
    }
    if (!focused) {
        ui_.SetFocusRing(std::nullopt);
        return;
    }
    std::optional<Rect> ring;
    if (focused->GetComponent<KeyTarget>()) {
        if (Camera* camera = world_.MainCamera()) {
            camera->pixelSize = Screen();
            ring = ProjectedRect(*camera, *focused, Screen());
        }
    } else {
        ring = ScreenRect(*focused, Screen());
    }
    if (ring) ring = Rect{ring->min / Screen(), ring->size / Screen()};
    ui_.SetFocusRing(ring);
}

}  // namespace df
