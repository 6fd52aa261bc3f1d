/*
 * Eases nodes toward a world position, a world rotation or a local z over a duration. Each
 * starting method records where the node stands and passes the record to Start, which ends a
 * running tween of the same node and kind. Advance moves the running records on and ends those
 * that reach their target. A null node marks an ended record, so ending one does not shift the
 * list; Advance erases such records once its walk is over.
 */
#include "platform/core/Tween.h"

#include <algorithm>

#include "platform/core/SceneNode.h"

namespace df {

float EaseOutQuad(float t) {
    // Halfway through the time, t = 0.5 gives 1 - 0.5 * 0.5 = 0.75 of the distance.
    return 1.0f - (1.0f - t) * (1.0f - t);
}

void Tweens::Move(SceneNode& node, const glm::vec3& worldTarget, float duration) {
    Tween t{&node, Kind::Move};
    t.fromPos = node.Position();
    t.toPos = worldTarget;
    t.duration = duration;
    Start(t);
}

void Tweens::Rotate(SceneNode& node, const glm::vec3& worldEuler, float duration) {
    Tween t{&node, Kind::Rotate};
    t.fromRot = node.Rotation();
    t.toRot = EulerToQuat(worldEuler);
    // Slerp takes the short way only between quaternions in the same hemisphere.
    if (glm::dot(t.fromRot, t.toRot) < 0.0f) t.toRot = -t.toRot;
    t.duration = duration;
    Start(t);
}

void Tweens::MoveLocalZ(SceneNode& node, float z, float duration) {
    Tween t{&node, Kind::LocalZ};
    t.fromPos = node.LocalPosition();
    t.toPos = t.fromPos;
    t.toPos.z = z;
    t.duration = duration;
    Start(t);
}

void Tweens::Start(const Tween& t) {
    for (auto& running : tweens_)
        if (running.node == t.node && running.kind == t.kind) running.node = nullptr;
    tweens_.push_back(t);
}

void Tweens::Apply(Tween& t, float eased) {
    switch (t.kind) {
        case Kind::Move:
            t.node->SetPosition(glm::mix(t.fromPos, t.toPos, eased));
            break;
        case Kind::Rotate:
            t.node->SetRotation(glm::slerp(t.fromRot, t.toRot, eased));
            break;
        case Kind::LocalZ: {
            // Read afresh each time, so x and y keep whatever else has moved the node meanwhile.
            glm::vec3 p = t.node->LocalPosition();
            p.z = glm::mix(t.fromPos.z, t.toPos.z, eased);
            t.node->SetLocalPosition(p);
            break;
        }
    }
}

void Tweens::Advance(float dt) {
    // Tweens added while advancing start with the next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = tweens_[i];
        if (!t.node) continue;
        t.elapsed += dt;
        // Frame lengths add up with rounding; a hair short of the end is the end.
        float f = t.duration <= 0.0f ? 1.0f : std::min(t.elapsed / t.duration, 1.0f);
        if (f > 1.0f - 1e-5f) f = 1.0f;
        Apply(t, f >= 1.0f ? 1.0f : EaseOutQuad(f));
        if (f >= 1.0f) t.node = nullptr;
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.node; }),
                  tweens_.end());
}

size_t Tweens::Count() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.node; }));
}

// World::NodeDestroyed calls this so that Advance does not follow a dangling pointer.
void Tweens::Forget(const SceneNode* node) {
    for (auto& t : tweens_)
        if (t.node == node) t.node = nullptr;
}

}  // namespace df
