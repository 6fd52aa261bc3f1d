#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"

namespace df {

// A character's path-following agent. It walks in the XZ plane at `speed` along the path that
// SetDestination plans at once, and writes its node's world position in the frame's animation
// step. It does not turn its node.
//
// Others: an agent on a floor with a crowd (its NavMeshSurface's, or one given with SetCrowd)
// keeps the crowd's personal distance from every other agent of it, walking or standing. A step
// that would come too close is turned aside (up to a right angle, always to the same side first,
// so two who meet head on pass each other); when no turn helps it waits, and when two walkers
// block each other the one that joined later backs away for a while. Once its way is clear again it plans
// afresh from where it stands. A destination that another agent stands on or is headed for is moved to a free
// place round it (NavCrowd::FreeSpot), so agents sent to one spot gather round it.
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
// path remains, the remaining distance is above 0 and falls by speed * dt every advance that nobody
// holds up, so at speed 1 and 60 fps it is read in (0, 0.1] on several frames before it becomes 0
// (a wait for someone in the way only adds frames; a step aside is followed by a fresh plan).
//
// The mesh is the one set with SetNavMesh, else the first active NavMeshSurface of the world.
class NavigationAgent : public Behaviour {
public:
    NavigationAgent() { WantsAdvance(); }

    ~NavigationAgent() override;

    // Units per second along the path.
    float speed = 1.0f;

    void SetNavMesh(const NavMesh* mesh) { mesh_ = mesh; }
    const NavMesh* GetNavMesh() const;
    void SetCrowd(std::shared_ptr<NavCrowd> crowd);
    const NavCrowd* Crowd() const { return crowd_.get(); }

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
    // Where the agent is headed, or where it stands when it has no path: the place it holds in
    // its crowd.
    glm::vec3 Heading() const { return HasPath() ? destination_ : NextPosition(); }

    glm::vec3 NextPosition() const;
    // Moves the agent and its node at once. A walking agent carries on from there towards the corner
    // it was heading for, and still arrives exactly at its destination. In a crowd, a move that
    // would come too close to another agent (as a step would, see StepClear) is not made.
    void SetNextPosition(const glm::vec3& position);

protected:
    void Advance(float dt) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Sync();
    void Place(const glm::vec3& position);
    void ClearPath();
    bool Plan(const glm::vec3& target);
    void JoinCrowd();
    void LeaveCrowd();
    // The point speed * dt further along the path, and the corner it is then headed for.
    glm::vec3 Along(float step, size_t& next) const;
    // A step aside, a wait, or a step back, when the step along the path would crowd someone.
    void MakeWay(float step, float dt);
    void GiveWay(float step, float dt);
    void Walk(float dt);
    void ResetProgress();
    void TrackProgress(float dt);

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

    std::shared_ptr<NavCrowd> crowd_;
    bool crowdGiven_ = false;
    bool inCrowd_ = false;
    glm::vec3 target_{0.0f};  // what the path was planned to, for planning afresh
    bool offPath_ = false;    // has stepped aside since the path was planned
    float blockedFor_ = 0.0f;
    float giveWayFor_ = 0.0f;
    float closest_ = 0.0f;  // the least distance left on this walk so far
    float stalledFor_ = 0.0f;
};

}  // namespace df
