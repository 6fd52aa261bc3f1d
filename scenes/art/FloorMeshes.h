#pragma once
#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace df::render {
class MeshLibrary;
}

namespace df::game {

namespace art {

// The offices' floors, made of their boards and tiles: flat at y = 0, facing up, centred on the
// node and kSize across in metres, so they are placed unscaled. Each board or tile has a tone of
// its own, a little lighter or darker, and the seams between them are darker still; the node's
// colour is the floor's colour. Neither casts a shadow.
//   "floor_planks"  oak boards 0.2 m wide running away from the camera, in staggered lengths
//   "floor_tiles"   carpet tiles 0.5 m square
struct FloorMeshes {
    static constexpr glm::vec2 kSize{11.0f, 12.0f};
    static df::render::MeshData Planks();
    static df::render::MeshData Tiles();
};

void AddFloorMeshes(df::render::MeshLibrary& library);

}  // namespace art

}  // namespace df::game
