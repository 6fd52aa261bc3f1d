#pragma once
#include <cstddef>
#include <glm/glm.hpp>
#include <optional>

#include "platform/core/Component.h"
#include "platform/physics/Camera.h"

namespace df {

class SceneNode;
class ColliderRegistry;

// A box in its node's space (the node's rotation and scale apply), on the node's layer.
class BoxCollider : public Component {
public:
    ~BoxCollider() override;
    // Into the world's colliders while its node is active there.
    void Activated(World& world) override;
    void Deactivated(World& world) override;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

private:
    friend class ColliderRegistry;
    ColliderRegistry* registry_ = nullptr;  // the world's, while the node is active in it
    size_t registryIndex_ = 0;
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

// Where the ray's segment of length maxDistance enters the box, given the transform from world
// space into the box's node's space; nothing when it misses or starts inside.
std::optional<float> HitBoxInLocalSpace(const BoxCollider& box, const glm::mat4& toLocal, const Ray& ray,
                                        float maxDistance);

}  // namespace df
