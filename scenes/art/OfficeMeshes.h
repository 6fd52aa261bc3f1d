#pragma once

namespace df::render {
class MeshLibrary;
}

namespace df::game {

namespace art {

// What the office's furniture looks like, added to the renderer's mesh library by name. Each mesh
// says the space it is made in, matching how the scenes place it:
//   in metres, standing on the floor at the node:  "desk", "chair" (the sliding body, facing +Z),
//                                                   "plant", "bookshelf", "sofa", "floor_lamp"
//   in metres, hanging from the node:               "fan", "lamp" (a drum close under the ceiling)
//   the unit cube centred at the node:              "keyboard", "monitor" (screen facing +Z, its
//                                                   stand reaching below the cube), "window_frame"
//                                                   (in the XY plane)
//   the unit cube standing on the node (y 0 to 1):  "board" (facing -Z), "water_cooler", "table",
//                                                   "wall" (a partition with a frame for glass),
//                                                   "room_wall" (a plain wall)
// Surfaces that wear the node's colour are the desk's top, the chair's cushions, the keyboard's
// body, the monitor's screen, the board's face, the bottle, the table's top, the walls' panels and
// the plant's leaves, the lamps' shades; the rest keep colours of their own. What stands on the
// floor is darker where its parts and the floor close in on it.
// The city outside the windows comes with them (scenes/art/OutsideMeshes.h).
void AddOfficeMeshes(df::render::MeshLibrary& library);

}  // namespace art

}  // namespace df::game
