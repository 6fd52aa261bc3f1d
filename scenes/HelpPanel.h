#pragma once
#include <glm/glm.hpp>

namespace df {
class SceneNode;
}  // namespace df

// How to play, from the home screen and the office: the ShowHelp control at the given place and
// the HelpPanel it opens, in short sections with the game's own icons. Returns the panel.
df::SceneNode& BuildHelp(df::SceneNode& canvas, glm::vec2 buttonAt, glm::vec2 buttonSize);
