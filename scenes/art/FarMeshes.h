#pragma once
#include <vector>

#include "platform/render/Mesh.h"

namespace df::game {

namespace art {

// The plainer level of a piece of furniture for the still office seen from afar: its parts built
// coarse (see df::render::Detail), less what nobody can see of them: faces that lie wholly inside
// another block of the same piece (a leg's top in the desk top, a book's back against the shelf)
// and, when it standsOnFloor (the plane y = 0), the faces flat on the floor.
df::render::MeshData FarLevel(const std::vector<df::render::ShapePart>& parts, bool standsOnFloor);

}  // namespace art

}  // namespace df::game
