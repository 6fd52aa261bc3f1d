/*
 * Converts between screen pixels and world space from the node's axes, the vertical field of view
 * and the pixel size. ScreenPointToRay and WorldToScreenPoint undo each other: both go through
 * coordinates running from -1 to 1 across the screen, so pixel (640, 360) of 1280 x 720 is (0, 0),
 * straight ahead.
 */
#include "platform/physics/Camera.h"

#include <cmath>

#include "platform/core/SceneNode.h"

namespace df {

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    return {screen.x / pixelSize.x, screen.y / pixelSize.y, screen.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const SceneNode& n = Node();
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float aspect = pixelSize.x / pixelSize.y;
    const float ndcX = screen.x / pixelSize.x * 2.0f - 1.0f;
    const float ndcY = screen.y / pixelSize.y * 2.0f - 1.0f;
    const glm::vec3 dir = n.Forward() + n.Right() * (ndcX * tanHalf * aspect) + n.Up() * (ndcY * tanHalf);
    return Ray{n.Position(), glm::normalize(dir)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const SceneNode& n = Node();
    const glm::vec3 rel = world - n.Position();
    const float depth = glm::dot(rel, n.Forward());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float aspect = pixelSize.x / pixelSize.y;
    // A point level with the camera has no projection, and dividing by its depth would blow up.
    // For negative depths x and y come out mirrored, so check z before using them.
    if (std::abs(depth) < 1e-6f) return {0.0f, 0.0f, depth};
    const float ndcX = glm::dot(rel, n.Right()) / (depth * tanHalf * aspect);
    const float ndcY = glm::dot(rel, n.Up()) / (depth * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * pixelSize.x, (ndcY + 1.0f) * 0.5f * pixelSize.y, depth};
}

}  // namespace df
