#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace df {
class SceneNode;
}

namespace df::game {

// The office's back wall as the outer wall of a longer building: it runs on far past both side
// walls with its windows, so no pan or zoom ever looks past its end, and through every window,
// and above the wall's cut top, the city stands in the light of the hour. windows are the office's
// own window centres along x; the neighbours' come every few metres beyond the side walls at
// roomLeft and roomRight.
void BuildOfficeOutside(df::SceneNode& decor, glm::vec4 wall, float depth, const std::vector<float>& windows,
                        float roomLeft, float roomRight);

}  // namespace df::game
