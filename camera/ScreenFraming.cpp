#include "camera/ScreenFraming.h"

#include <algorithm>
#include <cmath>

#include "comforts/ZoomCamera.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/physics/Camera.h"

namespace df::game {

void ScreenFraming::Start() {
    if (const auto* camera = Node().GetComponent<df::Camera>()) fieldOfView_ = camera->fieldOfView;
    y_ = Node().Position().y;
    z_ = Node().Position().z;
    angles_ = Node().EulerAngles();
    rotation_ = Node().Rotation();
    LateUpdate();
}

void ScreenFraming::LateUpdate() {
    const glm::vec2 screen = GetWorld().ScreenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    const float aspect = screen.x / screen.y;
    if (aspect == framedAspect_) return;
    framedAspect_ = aspect;
    Frame(aspect);
}

void ScreenFraming::Frame(float aspect) {
    auto* camera = Node().GetComponent<df::Camera>();
    if (!camera) return;
    // 0 at 1:1 and wider, 1 at the narrowest phone: a window dragged narrower reframes smoothly.
    const float narrow = std::clamp((1.0f - aspect) / (1.0f - kNarrowAspect), 0.0f, 1.0f);
    camera->fieldOfView = fieldOfView_ + (kNarrowFieldOfView - fieldOfView_) * narrow;
    // A landscape screen gets back the very pose the scene set.
    if (narrow > 0.0f)
        Node().SetEulerAngles(angles_ + glm::vec3(kNarrowTilt * narrow, 0.0f, 0.0f));
    else
        Node().SetRotation(rotation_);
    // Back along the line of sight: up and away by the camera's downward tilt.
    const float pitch = glm::radians(angles_.x + kNarrowTilt * narrow);
    const float back = kNarrowPullBack * narrow;
    glm::vec3 p = Node().Position();
    p.y = y_ + std::sin(pitch) * back;
    p.z = z_ - std::cos(pitch) * back;
    Node().SetPosition(p);
    // The player's zoom goes on from the new pose.
    if (auto* zoom = Node().GetComponent<ZoomCamera>()) zoom->Reframed();
}

}  // namespace df::game
