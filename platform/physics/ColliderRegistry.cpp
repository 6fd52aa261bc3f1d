/*
 * Keeps a flat list of box colliders with cached world bounds and inverse transforms, and casts
 * rays against it. Add and Remove maintain a link both ways: the entry points at its box, and the
 * box knows its registry and its index there. Raycast brings each stale entry up to date through
 * Refresh before testing it.
 */
#include "platform/physics/ColliderRegistry.h"

#include <algorithm>
#include <limits>

#include "platform/core/SceneNode.h"

namespace df {

ColliderRegistry::~ColliderRegistry() {
    // Boxes may outlive the registry; with the link cleared, their destructors do not call into
    // it.
    for (Entry& e : entries_) e.box->registry_ = nullptr;
}

void ColliderRegistry::Add(BoxCollider& box) {
    if (box.registry_ == this) return;
    if (box.registry_) box.registry_->Remove(box);
    box.registry_ = this;
    box.registryIndex_ = entries_.size();
    entries_.push_back(
        Entry{&box, box.NodePtr(), 0, false, 0, glm::vec3(0.0f), glm::vec3(0.0f), glm::mat4(1.0f)});
}

void ColliderRegistry::Remove(BoxCollider& box) {
    if (box.registry_ != this) return;
    const size_t at = box.registryIndex_;
    // The last entry fills the gap, so removal takes constant time but changes the order. The
    // moved box must learn its new index, or its own removal would take out the wrong entry.
    if (at + 1 != entries_.size()) {
        entries_[at] = entries_.back();
        entries_[at].box->registryIndex_ = at;
    }
    entries_.pop_back();
    box.registry_ = nullptr;
}

// The world bounds enclose all eight transformed corners, so they hold under rotation: a unit box
// turned 45 degrees about Y reaches about 0.707 from its centre in x and z, not 0.5.
void ColliderRegistry::Refresh(Entry& e) {
    const SceneNode& node = *e.node;
    const glm::mat4& toWorld = node.LocalToWorld();
    e.toLocal = glm::inverse(toWorld);
    const glm::vec3 half = e.box->size * 0.5f;
    e.min = glm::vec3(std::numeric_limits<float>::max());
    e.max = glm::vec3(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                             (corner & 4) ? 1.0f : -1.0f);
        const glm::vec3 p = glm::vec3(toWorld * glm::vec4(e.box->center + sign * half, 1.0f));
        e.min = glm::min(e.min, p);
        e.max = glm::max(e.max, p);
    }
    e.layerBit = 1u << (static_cast<unsigned>(node.Layer()) & 31u);
    e.version = node.Version();
    e.fresh = true;
}

std::optional<RaycastHit> ColliderRegistry::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    std::optional<RaycastHit> best;
    // Written as a negation so that a NaN distance is turned away too.
    if (!(maxDistance > 0.0f)) return best;
    const auto mask = static_cast<uint32_t>(layerMask);
    const glm::vec3 end = ray.origin + ray.direction * maxDistance;
    const glm::vec3 lo = glm::min(ray.origin, end);
    const glm::vec3 hi = glm::max(ray.origin, end);
    for (Entry& e : entries_) {
        if (!e.fresh || e.version != e.node->Version()) Refresh(e);
        if (!(mask & e.layerBit)) continue;
        // The segment's own bounds first: most colliders are nowhere near a short ray.
        if (hi.x < e.min.x || lo.x > e.max.x || hi.y < e.min.y || lo.y > e.max.y || hi.z < e.min.z ||
            lo.z > e.max.z)
            continue;
        const float limit = best ? best->distance : maxDistance;
        if (auto dist = HitBoxInLocalSpace(*e.box, e.toLocal, ray, maxDistance); dist && *dist < limit)
            best = RaycastHit{e.box, e.node, ray.origin + ray.direction * *dist, *dist};
    }
    return best;
}

}  // namespace df
