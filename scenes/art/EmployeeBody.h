#pragma once
#include <array>
#include <glm/glm.hpp>

#include "platform/animation/Skeleton.h"
#include "scenes/art/EmployeeLook.h"

namespace df {
class SceneNode;
}

namespace df::game {

namespace art {

// The employee's joints, parents first. Left is the person's own left (+X of its node: it faces +Z).
enum Joint : int {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    UpperArmL,
    LowerArmL,
    HandL,
    UpperArmR,
    LowerArmR,
    HandR,
    UpperLegL,
    LowerLegL,
    FootL,
    UpperLegR,
    LowerLegR,
    FootR,
    kJointCount
};

// Measures of the body the poses are made for, in metres, standing straight with the arms hanging.
// The hip joints sit kHipJointBelowHips under the hips joint.
struct BodyMeasures {
    static constexpr float kHipsHeight = 0.98f;       // the hips joint over the soles
    static constexpr float kPelvisBelowHips = 0.11f;  // from the hips joint down to what sits on a seat
    static constexpr float kAnkleHeight = 0.07f;      // the ankle joint over the sole
    static constexpr float kHipWidth = 0.09f;         // each leg's joint from the middle
    static constexpr float kHipJointBelowHips = 0.05f;
    static constexpr float kFootReach = 0.86f;       // hip joint to ankle, straight
    static constexpr float kHandBelowWrist = 0.05f;  // the middle of the palm from the wrist
    static constexpr float kHeadRadius = 0.12f;
    static constexpr glm::vec3 kMouth{0.0f, 0.06f, 0.11f};  // from the head joint
};

// The seat's top over a chair body's origin, as the chair mesh is made: seated employees sit on it.
constexpr float kChairSeatTop = 0.515f;

// The joint hierarchy every employee shares.
const df::Skeleton& EmployeeSkeleton();

// The joint nodes of one built body, by Joint.
using BodyJoints = std::array<df::SceneNode*, kJointCount>;

// Builds the person's body under `person` as joint nodes carrying the rigid parts (children with a
// mesh, a material and a colour of the look), in the rest pose. Returns the joint nodes.
BodyJoints BuildEmployeeBody(df::SceneNode& person, const EmployeeLook& look);

}  // namespace art

}  // namespace df::game
