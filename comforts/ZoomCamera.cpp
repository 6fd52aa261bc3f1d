#include "comforts/ZoomCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "ui/UIManager.h"

namespace df::game {

namespace {
// How far a camera that looks too level to meet the floor treats the centre of its view as being.
constexpr float kLevelFocus = 10.0f;
}  // namespace

void ZoomCamera::Start() {
    manager = GetWorld().FindObjectOfType<UIManager>();
    TakePose();
    zoom_ = 1.0f;
}

void ZoomCamera::Reframed() {
    const float factor = zoom_;
    TakePose();
    zoom_ = 1.0f;
    SetZoom(factor);
}

void ZoomCamera::TakePose() {
    df::SceneNode& node = Node();
    pose_ = node.Position();
    forward_ = node.Forward();
    // The factor scales what the player looks at, the floor in the middle of the picture: at 2 it
    // is half as far away.
    focus_ = forward_.y < -0.05f && pose_.y > 0.0f ? pose_.y / -forward_.y : kLevelFocus;
}

glm::vec3 ZoomCamera::Offset(float factor) const {
    return forward_ * (focus_ * (1.0f - 1.0f / factor));
}

void ZoomCamera::SetZoom(float factor) {
    if (!std::isfinite(factor)) return;
    factor = std::clamp(factor, kMinZoom, kMaxZoom);
    df::SceneNode& node = Node();
    const glm::vec3 offset = Offset(factor);
    // Height and depth come from the pose each time, so zooming back to 1 lands on the pose exactly;
    // x is the pan's, moved only by what the zoom itself adds across.
    glm::vec3 p = node.Position();
    p.x += offset.x - Offset(zoom_).x;
    p.y = pose_.y + offset.y;
    p.z = pose_.z + offset.z;
    node.SetPosition(p);
    zoom_ = factor;
}

void ZoomCamera::Update() {
    if (manager && manager->IsAnyPanelActive()) return;
    df::World& world = GetWorld();
    const df::Input& input = world.GetInput();
    float factor = 1.0f;
    // A wheel turned over a panel or the top bar is meant for the UI, not the office behind it.
    if (input.WheelNotches() != 0.0f &&
        !df::UiHitAt(world.Roots(), glm::vec2(input.MousePosition()), world.ScreenSize(), &world.Ui()).onUi)
        factor *= std::pow(kWheelStep, input.WheelNotches());
    // Fingers that came down on the UI belong to it, as a drag from there does.
    if (input.Pinching() && input.PinchScale() > 0.0f && !world.Ui().PressStartedOnUi())
        factor *= input.PinchScale();
    if (factor != 1.0f) SetZoom(zoom_ * factor);
}

}  // namespace df::game
