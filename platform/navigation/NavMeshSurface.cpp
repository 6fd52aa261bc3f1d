/*
 * Gathers obstacle boxes under a node and rebuilds the mesh from them.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/core/SceneNode.h"

namespace df {

void NavMeshSurface::Bake() {
    const SceneNode& root = obstacleRoot ? *obstacleRoot : Node();
    // Paths that agents planned earlier are not replanned.
    Bake(NavMesh::CollectObstacles(root, layerMask, includeInactive));
}

}  // namespace df
