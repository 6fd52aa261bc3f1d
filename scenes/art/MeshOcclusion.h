#pragma once
#include <vector>

#include "platform/render/Mesh.h"

namespace df::game {

namespace art {

// Darkens each corner of a mesh by how much of the light round it the mesh's own parts and the
// floor shut out: under a desk top, between books, where a leg meets the floor. It is worked out
// once, when the mesh is made, and kept in the corners' tints, so drawing it costs nothing more.
// parts are the ones the mesh was built from, in the mesh's space; the floor is the plane y = 0
// when standsOnFloor. reach is how far an occluder is felt, in the mesh's units.
void BakeOcclusion(df::render::MeshData& mesh, const std::vector<df::render::ShapePart>& parts,
                   bool standsOnFloor, float reach);

}  // namespace art

}  // namespace df::game
