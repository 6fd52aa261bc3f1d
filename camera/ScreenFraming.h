#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Behaviour.h"

namespace df::game {

// Frames the office for the screen's shape. The office is laid out for a landscape screen; held
// upright, a phone's picture is narrow, so the camera widens its field of view, backs away along
// its line of sight and looks a little further down, until the whole floor is in view again
// between the HUD's bands. Only the camera's height, depth and tilt change: its sideways position
// belongs to the pan.
class ScreenFraming : public df::Behaviour {
public:
    // At the narrowest screen (a phone held upright, 9:20), reached gradually from 1:1.
    static constexpr float kNarrowAspect = 0.45f;
    static constexpr float kNarrowFieldOfView = 78.0f;
    static constexpr float kNarrowPullBack = 5.0f;
    static constexpr float kNarrowTilt = 2.0f;  // degrees further down

    void Start() override;
    void LateUpdate() override;

private:
    void Frame(float aspect);
    float fieldOfView_ = 60.0f;  // the landscape pose, as the scene set it
    float y_ = 0.0f, z_ = 0.0f;
    glm::vec3 angles_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float framedAspect_ = -1.0f;
};

}  // namespace df::game
