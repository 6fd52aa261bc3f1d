#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/navigation/NavMesh.h"

namespace df {

// A character's path-following agent. It walks in the XZ plane at `speed` along the path that
// SetDestination plans at once, and writes its node's world position in the frame's animation
// step. Agents do not avoid each other and do not turn their node.
//
// Position: the agent keeps a simulated position (NextPosition) that its node follows. The agent
// walks at the height it stands at (the node's own Y, not the floor's); only SetNextPosition
// changes that height. When anything else moves the node (a teleport, a tween, a deactivation that
// puts it back), the agent takes the node's new position as its own the next time it plans, reads
// or advances.
//
// Arrival: each advance moves the agent speed * dt along the path, through as many corners as the
// step reaches. The step that reaches the destination ends exactly on it (its x and z are copied,
// not computed), the path is cleared, and RemainingDistance() is exactly 0 from then on. While a
// path remains, the remaining distance is above 0 and falls by speed * dt every advance, so at speed
// 1 and 60 fps it is read in (0, 0.1] on several frames before it becomes 0.
//
// The mesh is the one set with SetNavMesh, else the first active NavMeshSurface of the world.
class NavigationAgent : public Behaviour {
public:
    NavigationAgent() { WantsAdvance(); }

    // Units per second along the path.
    float speed = 1.0f;

    void SetNavMesh(const NavMesh* mesh) { mesh_ = mesh; }
    const NavMesh* GetNavMesh() const;

    // Plans from the agent's position to the target (its x and z; y is ignored). A target inside an
    // obstacle or off the floor becomes the nearest walkable point; an unreachable one becomes the
    // reachable point nearest to it (PathStatus() is then Partial). A target at the agent's own x and
    // z leaves it standing with no path. False, with the agent left standing and no path, when there
    // is no mesh or no walkable cell to start from.
    bool SetDestination(const glm::vec3& target);
    // Where the current or last path ends (at the agent's height).
    glm::vec3 Destination() const { return destination_; }
    NavPathStatus PathStatus() const { return status_; }
    bool HasPath() const { return !corners_.empty(); }
    // The corners still ahead, the destination last; empty without a path.
    std::vector<glm::vec3> RemainingCorners() const;
    // Along the rest of the path from the agent's position; 0 without a path.
    float RemainingDistance() const;
    // Clears the path; the agent stands where it is.
    void Stop();

    glm::vec3 NextPosition() const;
    // Moves the agent and its node at once. A walking agent carries on from there towards the corner
    // it was heading for, and still arrives exactly at its destination.
    void SetNextPosition(const glm::vec3& position);

protected:
    void Advance(float dt) override;

private:
    void Sync();
    void Place(const glm::vec3& position);
    void ClearPath();

    const NavMesh* mesh_ = nullptr;
    glm::vec3 position_{0.0f};
    glm::vec3 written_{0.0f};  // the node's position as the agent last left it
    bool placed_ = false;
    std::vector<glm::vec3> corners_;
    std::vector<float> lengthAfter_;  // path length from corner i to the destination
    size_t next_ = 0;
    glm::vec3 destination_{0.0f};
    NavPathStatus status_ = NavPathStatus::Invalid;
    bool reportedNoMesh_ = false;
};

}  // namespace df
