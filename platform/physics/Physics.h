#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "platform/core/Component.h"
#include "platform/physics/Camera.h"

namespace df {

class SceneNode;

// A box in its node's space (the node's rotation and scale apply), on the node's layer.
class BoxCollider : public Component {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    SceneNode* node = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

// Bit i of a layer mask selects layer i; -1 selects every layer.
constexpr int kAllLayers = -1;

// The nearest active collider under root (inclusive) that the ray hits within maxDistance, on a
// layer of the mask. A ray that starts inside a box does not hit that box.
std::optional<RaycastHit> Raycast(const SceneNode& root, const Ray& ray, float maxDistance, int layerMask);

}  // namespace df
