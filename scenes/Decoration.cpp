/*
 * Adds a named child to parent, sets its local position, scale and Euler angles, and gives it a
 * mesh, material and colour to draw. The reference returned is to that child.
 */
#include "scenes/Decoration.h"

#include "platform/core/SceneNode.h"

namespace df::game {

df::SceneNode& Decoration(df::SceneNode& parent, const std::string& name, const std::string& mesh,
                          const std::string& material, glm::vec3 at, glm::vec3 scale, glm::vec4 colour,
                          glm::vec3 rotation) {
    df::SceneNode& n = parent.AddChild(name);
    n.SetLocalPosition(at);
    n.SetLocalScale(scale);
    n.SetLocalEulerAngles(rotation);
    n.render = {mesh, material, colour};
    return n;
}

}  // namespace df::game
