#pragma once
#include <string>

namespace df::render {
class MeshLibrary;
}

namespace df::game {

namespace art {

// The few shared meshes every employee's parts are drawn with, so the parts of all five employees
// fall into a handful of instanced groups. Each fits the unit cube centred at the origin.
namespace body_mesh {
constexpr const char* kLimb = "body_limb";    // an open tube narrowing downward, between two joints
constexpr const char* kJoint = "body_joint";  // a ball for a joint, a hand or a lock of hair
constexpr const char* kBead = "body_bead";    // a small ball for a face's features and fingers
constexpr const char* kHead = "body_head";    // the rounder ball of a head and its hair
constexpr const char* kTorso = "body_torso";  // a chest with shoulders, waist down
constexpr const char* kShoe = "body_shoe";    // a dome on a flat sole
// How much narrower a limb's lower end is than its upper one.
constexpr float kLimbTaper = 0.75f;

bool IsBodyMesh(const std::string& name);
// The finer level of a body mesh, for figures seen from close by: the same shape, rounder.
std::string Near(const std::string& plain);
// The coarser level, for figures seen from as far as the office camera stands.
std::string Far(const std::string& plain);
}  // namespace body_mesh

// How much larger than a round the joint ball must be drawn so that its flat faces still enclose
// that round: a limb's end then never shows past the ball it ends in.
float JointCover();

// Adds every level of every body mesh.
void AddEmployeeMeshes(df::render::MeshLibrary& library);

}  // namespace art

}  // namespace df::game
