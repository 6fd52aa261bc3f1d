/*
 * Poses a joint hierarchy by forward kinematics and bends two-bone limbs toward a target. Solve
 * turns a pose's parent-relative rotations into character-space transforms, and
 * SetCharacterRotation goes the other way for one joint. ReachTwoBone reads the solved transforms,
 * writes new rotations into the pose and solves the limb again, so pose and transforms must match
 * when it is called. Solving is a single pass in index order, which relies on a parent having a
 * lower index than its children.
 */
#include "platform/animation/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace df {

int Skeleton::Add(std::string name, int parent, glm::vec3 offset) {
    // A parent that has not been added yet would break the single solving pass, so such a joint
    // becomes a root instead.
    if (parent >= static_cast<int>(joints_.size())) parent = -1;
    joints_.push_back({std::move(name), parent, offset});
    return static_cast<int>(joints_.size()) - 1;
}

int Skeleton::Find(std::string_view name) const {
    for (size_t i = 0; i < joints_.size(); ++i)
        if (joints_[i].name == name) return static_cast<int>(i);
    return -1;
}

glm::quat RotationBetween(const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    // A vector of almost no length has no direction, so the answer is no turn, and the divisions
    // below stay valid.
    if (lf < 1e-8f || lt < 1e-8f) return {1.0f, 0.0f, 0.0f, 0.0f};
    const glm::vec3 u = from / lf;
    const glm::vec3 v = to / lt;
    const float d = glm::dot(u, v);
    if (d > 0.999999f) return {1.0f, 0.0f, 0.0f, 0.0f};
    if (d < -0.999999f) {
        // Opposite: any axis square to `from` will do; pick one that is not parallel to it.
        glm::vec3 axis = glm::cross(u, std::abs(u.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
        axis = glm::normalize(axis);
        // A half turn has w = cos(90°) = 0, leaving the axis alone. The general formula below
        // would have almost nothing to normalize here.
        return {0.0f, axis.x, axis.y, axis.z};
    }
    const glm::vec3 axis = glm::cross(u, v);
    // The quaternion (1 + cos, cross product) points along the half-angle rotation, so normalizing
    // it replaces any trigonometry. From x to y it is (1, 0, 0, 1), normalized to about (0.707, 0,
    // 0, 0.707): 90° about z.
    return glm::normalize(glm::quat(1.0f + d, axis.x, axis.y, axis.z));
}

void Blend(const Pose& a, const Pose& b, float w, Pose& out) {
    w = std::clamp(w, 0.0f, 1.0f);
    const size_t n = std::min(a.rotations.size(), b.rotations.size());
    // `out` may be a or b itself: n is never above either size, and a joint is read before it is
    // written.
    out.rotations.resize(n);
    out.root = a.root + (b.root - a.root) * w;
    for (size_t i = 0; i < n; ++i) {
        glm::quat q = b.rotations[i];
        // q and -q are the same turn; the sign nearer to a's rotation keeps the mix from going the
        // long way round.
        if (glm::dot(a.rotations[i], q) < 0.0f) q = -q;
        out.rotations[i] = glm::normalize(glm::slerp(a.rotations[i], q, w));
    }
}

namespace {
// One joint from its parent's transform (already solved) and its own turn.
void SolveJoint(const Skeleton& skeleton, const Pose& pose, std::vector<JointTransform>& out, size_t i) {
    const Skeleton::Joint& joint = skeleton[i];
    if (joint.parent < 0) {
        out[i].position = pose.root;
        out[i].rotation = pose.rotations[i];
        return;
    }
    const JointTransform& parent = out[static_cast<size_t>(joint.parent)];
    out[i].rotation = parent.rotation * pose.rotations[i];
    out[i].position = parent.position + parent.rotation * joint.offset;
}

void SolveFrom(const Skeleton& skeleton, const Pose& pose, std::vector<JointTransform>& out, size_t first) {
    // A pose with fewer rotations than the skeleton has joints solves only the joints it covers.
    const size_t n = std::min(skeleton.Size(), pose.rotations.size());
    out.resize(n);
    for (size_t i = first; i < n; ++i) SolveJoint(skeleton, pose, out, i);
}

// Re-solves `first` and the joints below it, and nothing else: a limb's reach leaves the rest of
// the body where it was.
void SolveSubtree(const Skeleton& skeleton, const Pose& pose, std::vector<JointTransform>& out,
                  size_t first) {
    const size_t n = std::min(skeleton.Size(), pose.rotations.size());
    if (first >= n || out.size() < n) return;
    // Bodies have a few dozen joints; a larger rig simply solves everything after `first`.
    if (n > 64) return SolveFrom(skeleton, pose, out, first);
    // One bit per joint marks what has been solved again, and a joint follows only if its parent's
    // bit is set. With first = 3, joint 4 below 3 and joint 5 below 0, bits 3 and 4 are set and 5
    // is skipped.
    uint64_t moved = 0;
    for (size_t i = first; i < n; ++i) {
        const int parent = skeleton[i].parent;
        if (i != first && (parent < 0 || !(moved >> static_cast<unsigned>(parent) & 1u))) continue;
        moved |= uint64_t{1} << i;
        SolveJoint(skeleton, pose, out, i);
    }
}
}  // namespace

void Solve(const Skeleton& skeleton, const Pose& pose, std::vector<JointTransform>& out) {
    SolveFrom(skeleton, pose, out, 0);
}

void SetCharacterRotation(const Skeleton& skeleton, Pose& pose, const std::vector<JointTransform>& solved,
                          int joint, const glm::quat& rotation) {
    if (joint < 0 || static_cast<size_t>(joint) >= pose.rotations.size()) return;
    const int parent = skeleton[static_cast<size_t>(joint)].parent;
    const glm::quat parentRotation =
        parent < 0 ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : solved[static_cast<size_t>(parent)].rotation;
    // SolveJoint computes parent * local, so the local rotation is the parent's inverse times the
    // wanted one.
    pose.rotations[static_cast<size_t>(joint)] = glm::normalize(glm::inverse(parentRotation) * rotation);
}

void ReachTwoBone(const Skeleton& skeleton, Pose& pose, std::vector<JointTransform>& solved, int upper,
                  int middle, int end, const glm::vec3& target, const glm::vec3& pole) {
    const auto u = static_cast<size_t>(upper);
    const auto m = static_cast<size_t>(middle);
    const auto e = static_cast<size_t>(end);
    // Each joint must be the direct parent of the next; a chain with a joint in between is left
    // unchanged.
    if (upper < 0 || middle < 0 || end < 0 || e >= solved.size() || skeleton[m].parent != upper ||
        skeleton[e].parent != middle)
        return;
    const glm::vec3 a0 = solved[u].position;
    const glm::vec3 b0 = solved[m].position;
    const glm::vec3 c0 = solved[e].position;
    const float a = glm::length(skeleton[m].offset);
    const float b = glm::length(skeleton[e].offset);
    if (a < 1e-6f || b < 1e-6f) return;

    glm::vec3 toTarget = target - a0;
    float d = glm::length(toTarget);
    // A target on the upper joint itself gives no direction, so the limb's present line is used.
    const glm::vec3 dir = d > 1e-6f ? toTarget / d : glm::normalize(c0 - a0);
    // The distance is kept just inside what the two bones can form: for 0.5 and 0.4 it stays
    // between 0.1001 and 0.89991. A fully stretched limb therefore keeps a slight bend.
    d = std::clamp(d, std::abs(a - b) + 1e-4f, (a + b) * 0.9999f);

    // The bend lies in the plane of the reach and the pole; a pole along the reach keeps the old bend.
    glm::vec3 bend = pole - glm::dot(pole, dir) * dir;
    if (glm::length(bend) < 1e-5f) bend = (b0 - a0) - glm::dot(b0 - a0, dir) * dir;
    // A limb already straight along the reach has no old bend either, so some direction square to
    // the reach is taken.
    if (glm::length(bend) < 1e-5f)
        bend = glm::cross(dir, std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
    bend = glm::normalize(bend);

    // The law of cosines gives the angle at the upper joint. With a = b = 0.5 and d = 0.8, cosA is
    // 0.64 / 0.8 = 0.8 and sinA is 0.6, which puts the middle joint 0.4 along the reach and 0.3
    // toward the bend.
    const float cosA = std::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    const glm::vec3 knee = a0 + a * (cosA * dir + sinA * bend);
    const glm::vec3 reach = a0 + d * dir;

    // The turn is applied on top of the present rotation, so the limb keeps its roll instead of
    // getting an arbitrary one.
    const glm::quat upperRotation = glm::normalize(RotationBetween(b0 - a0, knee - a0) * solved[u].rotation);
    SetCharacterRotation(skeleton, pose, solved, upper, upperRotation);
    // `solved` still holds the transforms from before the upper joint turned, so the middle
    // joint's rotation is rebuilt from upperRotation, which also serves as its parent rotation
    // below.
    const glm::quat middleBefore = upperRotation * pose.rotations[m];
    const glm::quat middleRotation =
        glm::normalize(RotationBetween(middleBefore * skeleton[e].offset, reach - knee) * middleBefore);
    pose.rotations[m] = glm::normalize(glm::inverse(upperRotation) * middleRotation);
    // The end joint's local rotation is untouched, so it turns along with the limb.
    SolveSubtree(skeleton, pose, solved, u);
}

}  // namespace df
