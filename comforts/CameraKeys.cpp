#include "comforts/CameraKeys.h"

#include <algorithm>
#include <cmath>

#include "camera/MoveCamera.h"
#include "comforts/Settings.h"
#include "comforts/ZoomCamera.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Input.h"
#include "ui/UIManager.h"

namespace df::game {

void CameraKeys::Start() {
    manager = GetWorld().FindObjectOfType<UIManager>();
    zoom = Node().GetComponent<ZoomCamera>();
    placedX_ = targetX_ = Node().Position().x;
    placedZoom_ = targetZoom_ = zoom ? zoom->Zoom() : 1.0f;
}

void CameraKeys::Resync() {
    const float x = Node().Position().x;
    if (x != placedX_) placedX_ = targetX_ = x;
    if (zoom && zoom->Zoom() != placedZoom_) placedZoom_ = targetZoom_ = zoom->Zoom();
}

void CameraKeys::Update() {
    Resync();
    if (manager && manager->IsAnyPanelActive()) {
        // Nothing left to glide to when the panel closes.
        targetX_ = placedX_;
        targetZoom_ = placedZoom_;
        held_ = 0.0f;
        return;
    }
    const df::Input& input = GetWorld().GetInput();
    const float dt = GetWorld().Time().frameSeconds;
    const bool left = input.GetKey(df::Key::Left), right = input.GetKey(df::Key::Right);
    const float way = static_cast<float>(right) - static_cast<float>(left);
    float move = input.Stick().x * kStickSpeed * dt;
    if (input.GetKeyDown(df::Key::Left) || input.GetKeyDown(df::Key::Right)) {
        move += way * kStep;
        held_ = 0.0f;
    } else if (way != 0.0f) {
        held_ += dt;
        if (held_ > kHoldDelay) move += way * kHoldSpeed * dt;
    }
    // As with a drag, the bounds hold from the first move on: a camera the scene set down outside
    // them stays there until then.
    if (move != 0.0f) targetX_ = std::clamp(targetX_ + move, MoveCamera::BoundsX[0], MoveCamera::BoundsX[1]);
    if (zoom) {
        if (input.GetKeyDown(df::Key::Plus)) targetZoom_ *= kZoomStep;
        if (input.GetKeyDown(df::Key::Minus)) targetZoom_ /= kZoomStep;
        targetZoom_ = std::clamp(targetZoom_, ZoomCamera::kMinZoom, ZoomCamera::kMaxZoom);
    }

    // The share of the way left that this frame covers; all of it with reduced motion.
    const float glide = Settings::ReducedMotion() ? 1.0f : 1.0f - std::exp(-dt / kGlideSeconds);
    const auto closeIn = [glide](float at, float target) {
        const float next = at + (target - at) * glide;
        // The last sliver is covered at once, so the glide ends exactly where it was sent.
        return std::fabs(target - next) < 1e-3f ? target : next;
    };
    if (placedX_ != targetX_) {
        glm::vec3 p = Node().Position();
        p.x = closeIn(p.x, targetX_);
        Node().SetPosition(p);
        placedX_ = p.x;
    }
    if (zoom && placedZoom_ != targetZoom_) {
        const float before = Node().Position().x;
        zoom->SetZoom(closeIn(zoom->Zoom(), targetZoom_));
        placedZoom_ = zoom->Zoom();
        // What the zoom itself moves the camera across, the pan's glide takes along.
        const float across = Node().Position().x - before;
        placedX_ += across;
        targetX_ += across;
    }
}

}  // namespace df::game
