/*
 * Checks the skeleton maths on a three-bone leg whose positions can be worked out by hand. A Pose
 * holds the root position and a rotation for each joint, and Solve turns it into the joint
 * transforms the tests read. After a rotation is changed by hand, Solve has to run again before
 * the positions mean anything. The other tests cover two-bone reach, setting a joint's rotation in
 * character space, blending poses and turning one direction onto another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/Skeleton.h"

namespace {

constexpr float kPi = 3.14159265f;

// A leg hanging from a hip at (0, 1, 0): thigh 0.5, shin 0.4, and a toe 0.1 ahead of the ankle.
struct Leg {
    df::Skeleton s;
    int hip, knee, ankle, toe;
    df::Pose pose;
    std::vector<df::JointTransform> solved;
    Leg() {
        // The -1 marks a joint without a parent. Its offset is zero, so pose.root alone places the
        // hip; the other offsets are measured from the parent, which puts the ankle at 1 - 0.5 -
        // 0.4 = 0.1 high.
        hip = s.Add("Hip", -1, {0, 0, 0});
        knee = s.Add("Knee", hip, {0, -0.5f, 0});
        ankle = s.Add("Ankle", knee, {0, -0.4f, 0});
        toe = s.Add("Toe", ankle, {0, 0, 0.1f});
        pose = df::Pose(s.Size());
        pose.root = {0, 1, 0};
        df::Solve(s, pose, solved);
    }
    // Reads the last solved result, not the pose, so it is out of date until Solve or ReachTwoBone
    // has run.
    glm::vec3 at(int j) const { return solved[static_cast<size_t>(j)].position; }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(Skeleton, ParentsCarryTheirChildrenRoundWithThem) {
    Leg leg;
    ExpectNear(leg.at(leg.toe), {0, 0.1f, 0.1f}, 1e-6f);
    // The knee bent a quarter turn back: the shin points behind, and the toe, turned with it, down.
    leg.pose.rotations[static_cast<size_t>(leg.knee)] = glm::angleAxis(kPi / 2, glm::vec3(1, 0, 0));
    // The order of these two assignments does not matter, since Solve combines them from the hip
    // down.
    leg.pose.rotations[static_cast<size_t>(leg.hip)] = glm::angleAxis(kPi / 2, glm::vec3(0, 1, 0));
    df::Solve(leg.s, leg.pose, leg.solved);
    ExpectNear(leg.at(leg.knee), {0, 0.5f, 0}, 1e-6f);
    // The hip's quarter turn about Y takes the knee's "behind" (-Z) to -X.
    ExpectNear(leg.at(leg.ankle), {-0.4f, 0.5f, 0}, 1e-5f);
    // After the knee's bend the toe is at (0, 0.4, -0.4), 0.1 below the ankle; the hip's turn then
    // takes -Z to -X.
    ExpectNear(leg.at(leg.toe), {-0.4f, 0.4f, 0}, 1e-5f);
}

TEST(Skeleton, TwoBoneReachLandsTheEndOnTheTargetBendingTowardThePole) {
    struct Case {
        const char* name;
        glm::vec3 target;
        glm::vec3 pole;
        bool reachable;
    };
    // The ankle can be from 0.5 - 0.4 = 0.1 to 0.5 + 0.4 = 0.9 away from the hip. A step ahead is
    // sqrt(0.8² + 0.3²), about 0.85, and can be reached; the target beyond reach is about 2.06
    // away.
    const Case cases[] = {
        {"a step ahead", {0.0f, 0.2f, 0.3f}, {0, 0, 1}, true},
        {"crouched", {0.1f, 0.5f, 0.1f}, {0, 0, 1}, true},
        {"out to the side", {0.6f, 0.6f, 0.0f}, {0, 0, 1}, true},
        {"behind, bending back", {0.0f, 0.3f, -0.4f}, {0, 0, -1}, true},
        {"pole along the reach", {0.0f, 0.2f, 0.0f}, {0, -1, 0}, true},
        {"beyond reach", {0.0f, -1.0f, 0.5f}, {0, 0, 1}, false},
        {"inside the hip", {0.0f, 1.0f, 0.0f}, {0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Leg leg;
        // Brings the solved transforms up to date along with the pose, so no Solve is needed
        // before the checks.
        df::ReachTwoBone(leg.s, leg.pose, leg.solved, leg.hip, leg.knee, leg.ankle, c.target, c.pole);
        // The bones keep their lengths: parts are rigid.
        EXPECT_NEAR(glm::length(leg.at(leg.knee) - leg.at(leg.hip)), 0.5f, 1e-5f);
        EXPECT_NEAR(glm::length(leg.at(leg.ankle) - leg.at(leg.knee)), 0.4f, 1e-5f);
        // What hangs below the reach comes along with it.
        EXPECT_NEAR(glm::length(leg.at(leg.toe) - leg.at(leg.ankle)), 0.1f, 1e-5f);
        const glm::vec3 hip = leg.at(leg.hip);
        if (c.reachable) {
            ExpectNear(leg.at(leg.ankle), c.target, 1e-4f);
            // The knee stands out of the hip-to-target line on the pole's side.
            const glm::vec3 line = glm::normalize(c.target - hip);
            glm::vec3 out = leg.at(leg.knee) - hip;
            // Taking away the part along the line leaves how far the knee stands out sideways; the
            // pole gets the same treatment so the two can be compared.
            out -= glm::dot(out, line) * line;
            glm::vec3 pole = c.pole - glm::dot(c.pole, line) * line;
            // A pole along the reach has nothing left after that and names no side, so any bend is
            // accepted.
            if (glm::length(pole) > 1e-3f) {
                EXPECT_GT(glm::dot(out, pole), 0.0f);
            }
        } else {
            // As close as the chain allows, on the line from the hip toward the target.
            const glm::vec3 toTarget = c.target - hip;
            const glm::vec3 toEnd = leg.at(leg.ankle) - hip;
            const float len = glm::length(toTarget);
            // A target on the hip itself gives no direction to compare and would make normalize
            // divide by zero. The folded leg's length, 0.1, is still checked.
            if (len > 1e-3f) {
                EXPECT_GT(glm::dot(glm::normalize(toEnd), glm::normalize(toTarget)), 0.999f);
                EXPECT_NEAR(glm::length(toEnd), len > 0.9f ? 0.9f : 0.1f, 1e-3f);
            } else {
                EXPECT_NEAR(glm::length(toEnd), 0.1f, 1e-3f);
            }
        }
        // ReachTwoBone must leave unit quaternions, as any other length would not be a pure
        // rotation.
        for (const glm::quat& q : leg.pose.rotations) EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
}

TEST(Skeleton, CharacterRotationTurnsAJointWhateverItsParentsDo) {
    Leg leg;
    leg.pose.rotations[static_cast<size_t>(leg.hip)] =
        glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 0)));
    leg.pose.rotations[static_cast<size_t>(leg.knee)] = glm::angleAxis(0.4f, glm::vec3(1, 0, 0));
    // SetCharacterRotation is given the solved transforms, so they must match the parents' new
    // rotations first. The second Solve then shows where the ankle ended up.
    df::Solve(leg.s, leg.pose, leg.solved);
    const glm::quat flat = glm::angleAxis(0.3f, glm::vec3(0, 1, 0));
    df::SetCharacterRotation(leg.s, leg.pose, leg.solved, leg.ankle, flat);
    df::Solve(leg.s, leg.pose, leg.solved);
    const glm::quat got = leg.solved[static_cast<size_t>(leg.ankle)].rotation;
    // A quaternion and its negative are the same turn, so only the size of the dot product counts.
    EXPECT_GT(std::abs(glm::dot(got, flat)), 0.99999f);
}

TEST(Skeleton, BlendsSlerpTheShortWayAndLerpTheRoot) {
    df::Pose a(1), b(1), out;
    a.root = {0, 1, 0};
    b.root = {2, 1, 4};
    b.rotations[0] = glm::angleAxis(kPi / 2, glm::vec3(0, 1, 0));
    df::Blend(a, b, 0.5f, out);
    ExpectNear(out.root, {1, 1, 2}, 1e-6f);
    EXPECT_NEAR(glm::angle(out.rotations[0]), kPi / 4, 1e-4f);
    // The same turn written as its negative blends the same way, not the long way round.
    b.rotations[0] = -b.rotations[0];
    df::Blend(a, b, 0.5f, out);
    EXPECT_NEAR(std::abs(glm::dot(out.rotations[0], glm::angleAxis(kPi / 4, glm::vec3(0, 1, 0)))), 1.0f,
                1e-5f);
    // Weights outside 0 to 1 are held at the ends: -1 gives a and 2 gives b, with no overshoot.
    for (float w : {-1.0f, 0.0f}) {
        df::Blend(a, b, w, out);
        ExpectNear(out.root, a.root, 1e-6f);
    }
    df::Blend(a, b, 2.0f, out);
    ExpectNear(out.root, b.root, 1e-6f);
}

TEST(Skeleton, RotationBetweenTurnsOneDirectionOntoAnother) {
    // Opposite directions are the hard pairs: their cross product is zero, so an axis has to be
    // chosen another way. The (-2, 0, 0) shows that inputs need not have unit length.
    const glm::vec3 pairs[][2] = {{{0, -1, 0}, {0, 0, 1}},
                                  {{1, 0, 0}, {1, 0, 0}},
                                  {{0, 1, 0}, {0, -1, 0}},
                                  {{1, 0, 0}, {-2, 0, 0}},
                                  {{0.3f, -0.5f, 0.2f}, {-0.1f, 0.4f, 0.9f}}};
    for (const auto& p : pairs) {
        const glm::quat q = df::RotationBetween(p[0], p[1]);
        ExpectNear(q * glm::normalize(p[0]), glm::normalize(p[1]), 1e-5f);
    }
}
