#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Physics.h"

namespace df {

class SceneNode;

// The scene's navigation mesh, owned by a node of the scene. The scene fills in the floor and the
// settings and bakes once its furniture stands; agents find the first active surface of the world
// on their own, or are given Mesh() by the scene. Baking again keeps the mesh's address, so agents
// keep pointing at it.
class NavMeshSurface : public Component {
public:
    NavFloor floor;
    NavMeshSettings settings;
    // Obstacles are the box colliders on these layers under obstacleRoot, or under this surface's
    // own node when obstacleRoot is null.
    int layerMask = kAllLayers;
    const SceneNode* obstacleRoot = nullptr;
    // Also bake the colliders of inactive nodes (furniture that is switched on later).
    bool includeInactive = false;

    void Bake();
    void Bake(const std::vector<Aabb>& obstacles) { mesh_ = NavMesh(floor, obstacles, settings); }
    const NavMesh& Mesh() const { return mesh_; }
    // The agents that walk this floor join it when they become active.
    std::shared_ptr<NavCrowd> crowd = std::make_shared<NavCrowd>();

private:
    NavMesh mesh_;
};

}  // namespace df
