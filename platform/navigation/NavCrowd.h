#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace df {

class NavMesh;
class NavigationAgent;

// The agents that walk one floor, so that each keeps its distance from the others: a step that
// would bring an agent closer than personalDistance to another is not taken (the agent steers
// round, waits, or gives way instead), and agents sent to one spot spread round it. The agents are
// kept in the order they joined, which is the order their steps are judged in, so a run is the
// same every time.
class NavCrowd {
public:
    // Centre to centre, in the floor's plane.
    float personalDistance = 0.5f;

    void Add(NavigationAgent& agent);
    void Remove(NavigationAgent& agent);
    const std::vector<NavigationAgent*>& Agents() const { return agents_; }
    // Whether a joined before b.
    bool Before(const NavigationAgent& a, const NavigationAgent& b) const;

    // Where self should head for when sent to target: the target itself unless another agent
    // stands there or is headed there, else the nearest free place round it that can be walked to
    // from the target in a straight line (nearest to self among those equally near the target).
    // A target off the walkable floor (a seat) is nobody else's and is kept.
    glm::vec3 FreeSpot(const NavMesh& mesh, const glm::vec3& target, const NavigationAgent& self) const;
    // Whether self may step from p to q: every other agent stays at least personalDistance away,
    // or at least gets no nearer. Near self's own destination the distance shrinks to what the
    // destination leaves, never below minimumDistance, so an agent can always reach the end of
    // its path.
    bool StepClear(const NavigationAgent& self, const glm::vec3& p, const glm::vec3& q) const;
    // The other agent nearest to p that is closer than within, if any.
    const NavigationAgent* Crowding(const NavigationAgent& self, const glm::vec3& p, float within) const;

    static constexpr float minimumDistance = 0.42f;

private:
    std::vector<NavigationAgent*> agents_;
};

}  // namespace df
