#pragma once
#include <glm/glm.hpp>

namespace df {
class SceneNode;
}  // namespace df

namespace df::game {

// How to play, from the home screen and the office: the ShowHelp control (a child of buttonParent,
// at the given place) and the HelpPanel it opens on the canvas, in short sections with the game's
// own icons: two columns on a wide screen, one upright. Returns the panel.
df::SceneNode& BuildHelp(df::SceneNode& canvas, df::SceneNode& buttonParent, glm::vec2 buttonAt,
                         glm::vec2 buttonSize);

}  // namespace df::game
