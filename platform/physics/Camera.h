#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace df {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

// A perspective camera looking along its node's +Z with +Y up. Screen positions are pixels with the
// origin at the bottom left; viewport positions are fractions of the camera's pixel size.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 200.0f;
    glm::vec2 pixelSize{1280.0f, 720.0f};

    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    // Pixels of a world point, with the distance in front of the camera as z (negative: behind).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
};

}  // namespace df
