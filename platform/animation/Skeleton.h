#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace df {

// A joint hierarchy of rigid parts. Joints are listed parents first; each sits at a fixed offset
// from its parent's joint, in the parent's frame, so a pose is rotations alone plus where the root
// stands. Character space is the frame the root's position is given in (the character's node).
class Skeleton {
public:
    struct Joint {
        std::string name;
        int parent = -1;
        glm::vec3 offset{0.0f};
    };

    // The index of the new joint; a parent must have been added before its children.
    int Add(std::string name, int parent, glm::vec3 offset);
    int Find(std::string_view name) const;  // -1 when unknown
    size_t Size() const { return joints_.size(); }
    const Joint& operator[](size_t i) const { return joints_[i]; }

private:
    std::vector<Joint> joints_;
};

// Where the root joint stands and how every joint is turned relative to its parent.
struct Pose {
    glm::vec3 root{0.0f};
    std::vector<glm::quat> rotations;

    Pose() = default;
    explicit Pose(size_t joints) : rotations(joints, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {}
};

// A joint's place and turn in character space.
struct JointTransform {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The rotation that turns direction `from` onto direction `to` the shortest way.
glm::quat RotationBetween(const glm::vec3& from, const glm::vec3& to);

// Weighted mix: w = 0 is a, w = 1 is b; rotations slerped the short way round, the root lerped.
void Blend(const Pose& a, const Pose& b, float w, Pose& out);

// Forward kinematics: every joint's transform in character space.
void Solve(const Skeleton& skeleton, const Pose& pose, std::vector<JointTransform>& out);

// Turns `joint` so that its character-space rotation becomes `rotation`, its parent left as posed.
// `solved` must hold the pose's transforms; those of the joint and its subtree are stale after.
void SetCharacterRotation(const Skeleton& skeleton, Pose& pose, const std::vector<JointTransform>& solved,
                          int joint, const glm::quat& rotation);

// Two-bone reach (a leg: hip, knee, ankle; an arm: shoulder, elbow, wrist): turns `upper` and
// `middle` so that `end` lands on `target`, bending toward `pole` (a character-space direction, e.g.
// forward for a knee). A target beyond reach is met as far as the chain stretches, on the line to
// it. Re-solves `solved` for `upper` and the joints below it on return.
void ReachTwoBone(const Skeleton& skeleton, Pose& pose, std::vector<JointTransform>& solved, int upper,
                  int middle, int end, const glm::vec3& target, const glm::vec3& pole);

}  // namespace df
