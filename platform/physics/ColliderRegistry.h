#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/physics/Physics.h"

namespace df {

// The box colliders of a world's active nodes, each with its layer, its world bounds and the
// transform into its box's space, refreshed only when its node has moved (or changed layer) since.
// A cast looks only at colliders on the mask's layers whose bounds the ray's segment reaches, so
// it costs a few comparisons per collider rather than a walk of the scene.
class ColliderRegistry {
public:
    ColliderRegistry() = default;
    ~ColliderRegistry();
    ColliderRegistry(const ColliderRegistry&) = delete;
    ColliderRegistry& operator=(const ColliderRegistry&) = delete;

    void Add(BoxCollider& box);
    void Remove(BoxCollider& box);
    size_t Size() const { return entries_.size(); }

    // The nearest collider the ray hits within maxDistance on a layer of the mask; a ray that
    // starts inside a box does not hit that box.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask);

private:
    struct Entry {
        BoxCollider* box;
        SceneNode* node;
        uint32_t version;
        bool fresh;
        uint32_t layerBit;
        glm::vec3 min;
        glm::vec3 max;
        glm::mat4 toLocal;
    };
    static void Refresh(Entry& e);

    std::vector<Entry> entries_;
};

}  // namespace df
