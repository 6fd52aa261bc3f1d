#pragma once
#include <array>
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace df {
class Camera;
}

namespace df::game {

class UIManager;

// Slides the office camera sideways along world X while the player drags, within fixed bounds, and
// only while no blocking panel is open.
class MoveCamera : public df::Behaviour {
public:
    static const float PanSpeed;
    static const std::array<float, 2> BoundsX;

    df::Camera* cam = nullptr;
    glm::vec3 lastPanPosition{0.0f};
    UIManager* manager = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void HandleMouse();
    void PanCamera(const glm::vec3& newPanPosition);
};

}  // namespace df::game
