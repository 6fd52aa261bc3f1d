#pragma once
#include <glm/glm.hpp>

namespace df::render {
class MeshLibrary;
}

namespace df::game {

namespace art {

// The city seen through the office's windows, made in code and added to the renderer's mesh
// library by name, in metres, facades facing -Z toward the office:
//   "skyline"          two rows of buildings on y = -4 across x -32 to 32, the near row's fronts at
//                      z 0, the far row's at z 3; they wear the node's colour, each in a shade of
//                      its own
//   "skyline_windows"  their windows, just in front of the facades; lit ones wear the node's
//                      colour in full, the others dimly
//   "backdrop_plane"   the plane of the base meshes, for what lies behind all else (the ground
//                      round the office, the sky): added last, it is drawn last
void AddOutsideMeshes(df::render::MeshLibrary& library);

// The colours of the outside at an hour of the local day (0 to 24, minutes as fractions): the sky
// high up and at the horizon, the buildings and their windows. sRGB, alpha 1.
struct OutsideColours {
    glm::vec4 skyHigh;
    glm::vec4 skyLow;
    glm::vec4 buildings;
    glm::vec4 windows;
};
OutsideColours OutsideAt(float hour);

}  // namespace art

}  // namespace df::game
