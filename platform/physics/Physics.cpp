/*
 * Tests rays against boxes, and walks a scene subtree for the nearest hit. Raycast starts Visit at
 * the root, which carries the best hit so far down through the children; HitBox supplies each
 * box's inverse transform to the shared test, HitBoxInLocalSpace.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/SceneNode.h"
#include "platform/physics/ColliderRegistry.h"

namespace df {

// A box destroyed while registered takes its entry with it, so the registry is not left with a
// dangling pointer.
BoxCollider::~BoxCollider() {
    if (registry_) registry_->Remove(*this);
}

// Slab test in the box's own space; returns the entry distance along the (local) ray.
std::optional<float> HitBoxInLocalSpace(const BoxCollider& box, const glm::mat4& toLocal, const Ray& ray,
                                        float maxDistance) {
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    // Both ends of the segment are transformed, not the direction alone, so t stays a fraction of
    // maxDistance even when the node is scaled. From (0, 0, -5) along +Z with maxDistance 10, a
    // unit box at the origin is entered at t = 0.45, a distance of 4.5.
    const glm::vec3 farPoint = glm::vec3(toLocal * glm::vec4(ray.origin + ray.direction * maxDistance, 1.0f));
    const glm::vec3 d = farPoint - o;  // the whole ray segment, parameter t in [0, 1]
    const glm::vec3 lo = box.center - box.size * 0.5f;
    const glm::vec3 hi = box.center + box.size * 0.5f;
    // A ray that starts inside a box does not hit it: an employee's look-ahead ray starts inside its
    // own body.
    const bool inside =
        o.x >= lo.x && o.x <= hi.x && o.y >= lo.y && o.y <= hi.y && o.z >= lo.z && o.z <= hi.z;
    if (inside) return std::nullopt;
    float tMin = 0.0f;
    float tMax = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // A segment parallel to this pair of faces either lies between them all the way or misses;
        // dividing by d would be meaningless.
        if (std::abs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - o[axis]) / d[axis];
        float t2 = (hi[axis] - o[axis]) / d[axis];
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    return tMin * maxDistance;
}

namespace {

std::optional<float> HitBox(const BoxCollider& box, const Ray& ray, float maxDistance) {
    return HitBoxInLocalSpace(box, glm::inverse(box.Node().LocalToWorld()), ray, maxDistance);
}

void Visit(const SceneNode& node, const Ray& ray, float maxDistance, int layerMask,
           std::optional<RaycastHit>& best) {
    // An inactive node ends the walk for its whole subtree, while a node off the mask is only
    // skipped itself and its children are still visited.
    if (!node.ActiveInHierarchy()) return;
    const bool onMask =
        (static_cast<unsigned>(layerMask) >> (static_cast<unsigned>(node.Layer()) & 31u)) & 1u;
    if (onMask) {
        for (const auto& c : node.Components()) {
            auto* box = ComponentAs<BoxCollider>(c.get());
            if (!box) continue;
            if (auto dist = HitBox(*box, ray, maxDistance); dist && (!best || *dist < best->distance)) {
                best = RaycastHit{box, box->NodePtr(), ray.origin + ray.direction * *dist, *dist};
            }
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) Visit(*node.Child(i), ray, maxDistance, layerMask, best);
}

}  // namespace

std::optional<RaycastHit> Raycast(const SceneNode& root, const Ray& ray, float maxDistance, int layerMask) {
    std::optional<RaycastHit> best;
    if (maxDistance <= 0.0f) return best;
    Visit(root, ray, maxDistance, layerMask, best);
    return best;
}

}  // namespace df
