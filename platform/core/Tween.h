#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace df {

class SceneNode;

// The default easing of every tween: fast start, gentle end.
float EaseOutQuad(float t);

// Tweens move a node over a duration and end by themselves; one whose node is destroyed ends
// quietly. Start values are taken when the tween is created. A node has one tween of each kind at a
// time: a new one takes over from where the old one had brought the node, and the old one ends, so
// that it cannot pull the node back to its own target once the new one is done.
class Tweens {
public:
    // To a world position.
    void Move(SceneNode& node, const glm::vec3& worldTarget, float duration);
    // To a world rotation given as Euler angles in degrees, the shortest way round.
    void Rotate(SceneNode& node, const glm::vec3& worldEuler, float duration);
    // The local Z position to a value.
    void MoveLocalZ(SceneNode& node, float z, float duration);

    void Advance(float dt);
    void Forget(const SceneNode* node);
    // The tweens still running.
    size_t Count() const;

private:
    enum class Kind { Move, Rotate, LocalZ };
    struct Tween {
        SceneNode* node;
        Kind kind;
        glm::vec3 fromPos{0.0f}, toPos{0.0f};
        glm::quat fromRot{1, 0, 0, 0}, toRot{1, 0, 0, 0};
        float duration = 0.0f;
        float elapsed = 0.0f;
    };
    void Start(const Tween& t);
    void Apply(Tween& t, float eased);
    std::vector<Tween> tweens_;
};

}  // namespace df
