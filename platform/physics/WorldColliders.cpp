// The colliders' share of a world, and the world's casts against them.
#include "platform/core/World.h"
#include "platform/core/WorldPart.h"
#include "platform/physics/Camera.h"
#include "platform/physics/ColliderRegistry.h"
#include "platform/physics/Physics.h"

namespace df {

namespace {
struct ColliderPart : WorldPart {
    ColliderRegistry colliders;
};

const size_t kSlot = WorldPart::Register(
    [](World&) -> std::unique_ptr<WorldPart> { return std::make_unique<ColliderPart>(); });

ColliderRegistry& CollidersOf(const World& world) {
    return static_cast<ColliderPart&>(world.Part(kSlot)).colliders;
}
}  // namespace

// Defined here, beside the registration of the colliders' part: a program that has a collider
// links this file, so its worlds keep their colliders.
void BoxCollider::Activated(World& world) {
    CollidersOf(world).Add(*this);
}

void BoxCollider::Deactivated(World& world) {
    CollidersOf(world).Remove(*this);
}

std::optional<RaycastHit> World::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    return CollidersOf(*this).Raycast(ray, maxDistance, layerMask);
}

const ColliderRegistry& World::Colliders() const {
    return CollidersOf(*this);
}

Camera* World::MainCamera() const {
    return FindObjectOfType<Camera>();
}

}  // namespace df
