#pragma once
#include <glm/glm.hpp>
#include <string>

namespace df {
class SceneNode;
class Image;
}  // namespace df

namespace df::game {

class DeskManager;
class EmployeeMovementController;

// The furniture and people of an office, placed on the floor (y = 0, +Z away from the camera).
namespace office {

// Objects the office's colliders live on: the desks' click areas are on kFurnitureLayer, which the
// employees' look-ahead ray leaves out; the employees themselves are on kStaffLayer.
constexpr int kFurnitureLayer = 8;
constexpr int kStaffLayer = 9;
// An employee's motivation bar floats this high over the seat: just above a seated head, under
// the lamps.
constexpr float kMotivationBarHeight = 1.6f;

// A spot a character walks to and faces the way of (a plain node with a position and a rotation).
df::SceneNode& Spot(df::SceneNode& parent, const std::string& name, glm::vec3 at, float facingDegrees);

// Desk slot i at `at`: the desk with its click area, and its chair, keyboard and computer as its
// first three children (the chair's first child is its sliding body). Everything starts inactive.
// At a turn of 0 its employee faces -Z (towards the office camera).
DeskManager& DeskSlot(df::SceneNode& parent, int slot, glm::vec3 at, float turnDegrees = 0.0f);

// A chair object with its sliding body as first child, facing the given way.
df::SceneNode& ChairObject(df::SceneNode& parent, const std::string& name, glm::vec3 at, float facingDegrees);

// Employee i sitting at `seat`, inactive until hired, with its motivation bar (a node of its own).
EmployeeMovementController& Employee(df::SceneNode& parent, int slot, const df::SceneNode& seat,
                                     const std::string& displayName, df::Image*& bar);

// A box of furniture that stands in the way of walking, with a collider on the furniture layer. The
// mesh fills the unit cube standing on the node (y 0 to 1), scaled to size.
df::SceneNode& Furniture(df::SceneNode& parent, const std::string& name, const std::string& mesh,
                         glm::vec3 at, glm::vec3 size, glm::vec4 colour,
                         const std::string& material = "matte");

}  // namespace office

}  // namespace df::game
