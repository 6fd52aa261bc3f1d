#pragma once
#include <glm/glm.hpp>
#include <string>

namespace df {
class SceneNode;
}

namespace df::game {

// A drawn thing with no behaviour and no collider, placed under parent: the scenery of a room.
df::SceneNode& Decoration(df::SceneNode& parent, const std::string& name, const std::string& mesh,
                          const std::string& material, glm::vec3 at, glm::vec3 scale, glm::vec4 colour,
                          glm::vec3 rotation = {});

}  // namespace df::game
