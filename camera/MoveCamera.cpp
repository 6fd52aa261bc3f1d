#include "camera/MoveCamera.h"

#include <algorithm>

#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/physics/Camera.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "ui/UIManager.h"

namespace df::game {

const float MoveCamera::PanSpeed = 20.0f;
const std::array<float, 2> MoveCamera::BoundsX = {-0.55f, 3.65f};

void MoveCamera::Awake() {
    cam = Node().GetComponent<df::Camera>();
}

void MoveCamera::Start() {
    manager = GetWorld().FindObjectOfType<UIManager>();
}

void MoveCamera::Update() {
    if (manager && manager->IsAnyPanelActive()) return;
    HandleMouse();
}

void MoveCamera::HandleMouse() {
    const df::Input& input = GetWorld().GetInput();
    // A drag that began on a panel or a control belongs to the UI, not to the office.
    if (GetWorld().Ui().PressStartedOnUi()) return;
    // Two fingers zoom; however the first of them moves meanwhile, the office does not slide.
    if (input.Pinching()) return;
    if (input.GetMouseButtonDown()) {
        lastPanPosition = input.MousePosition();
    } else if (input.GetMouseButton()) {
        PanCamera(input.MousePosition());
    }
}

void MoveCamera::PanCamera(const glm::vec3& newPanPosition) {
    if (!cam) return;
    const glm::vec3 offset = cam->ScreenToViewportPoint(lastPanPosition - newPanPosition);
    df::SceneNode& node = Node();
    node.Translate({-(offset.x * PanSpeed), 0.0f, 0.0f});
    glm::vec3 p = node.Position();
    p.x = std::clamp(p.x, BoundsX[0], BoundsX[1]);
    node.SetPosition(p);
    lastPanPosition = newPanPosition;
}

}  // namespace df::game
