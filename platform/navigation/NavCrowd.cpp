/*
 * Answers questions about who is near whom among the agents on a floor, and moves none of them
 * itself. FreeSpot judges others by where they are heading, while StepClear and Crowding judge
 * them by their next position. The list holds plain pointers it does not own, so an agent must be
 * removed before it is destroyed.
 */
#include "platform/navigation/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationAgent.h"

namespace df {

namespace {

// Rings of places round a crowded spot, each a person's distance (and a little) further out.
constexpr int kRings = 4;
constexpr float kSpotMargin = 0.1f;

float Planar(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

}  // namespace

void NavCrowd::Add(NavigationAgent& agent) {
    // Adding an agent again changes nothing, so it keeps its first place in the order.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavCrowd::Remove(NavigationAgent& agent) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

bool NavCrowd::Before(const NavigationAgent& a, const NavigationAgent& b) const {
    for (const NavigationAgent* agent : agents_) {
        if (agent == &a) return true;
        if (agent == &b) return false;
    }
    // Reached only when neither agent is in the list.
    return false;
}

glm::vec3 NavCrowd::FreeSpot(const NavMesh& mesh, const glm::vec3& target,
                             const NavigationAgent& self) const {
    if (!mesh.IsWalkable(target)) return target;
    const float gap = personalDistance + kSpotMargin;
    auto free = [&](const glm::vec3& p) {
        for (const NavigationAgent* other : agents_)
            if (other != &self && Planar(other->Heading(), p) < gap) return false;
        return true;
    };
    if (free(target)) return target;
    const glm::vec3 from = self.NextPosition();
    constexpr float kTurn = 6.28318531f;
    for (int ring = 1; ring <= kRings; ++ring) {
        const float radius = gap * static_cast<float>(ring);
        // Places on a ring lie about one gap apart: the four rings get 6, 12, 18 and 25 places.
        const int count = std::max(6, static_cast<int>(std::floor(kTurn * radius / gap)));
        bool found = false;
        glm::vec3 best{0.0f};
        float bestFromSelf = std::numeric_limits<float>::infinity();
        for (int i = 0; i < count; ++i) {
            const float a = kTurn * static_cast<float>(i) / static_cast<float>(count);
            const glm::vec3 p{target.x + radius * std::sin(a), target.y, target.z - radius * std::cos(a)};
            if (!mesh.IsWalkable(p) || !mesh.LineWalkable(target, p) || !free(p)) continue;
            const float d = Planar(from, p);
            if (d < bestFromSelf) {
                bestFromSelf = d;
                best = p;
                found = true;
            }
        }
        if (found) return best;
    }
    // With no free place on any ring the agent is sent to the taken target after all.
    return target;
}

bool NavCrowd::StepClear(const NavigationAgent& self, const glm::vec3& p, const glm::vec3& q) const {
    const glm::vec3 end = self.Destination();
    for (const NavigationAgent* other : agents_) {
        if (other == &self) continue;
        const glm::vec3 at = other->NextPosition();
        const float after = Planar(q, at);
        float need = personalDistance;
        const float left = Planar(end, at);
        // With another agent 0.45 from the destination, need drops from 0.5 to 0.45; at 0.3 it
        // stops at 0.42.
        if (left < need) need = std::max(left, minimumDistance);
        if (after >= need) continue;
        // Two agents already too close may still step apart or sideways; refusing such steps would
        // lock them together.
        if (after < Planar(p, at)) return false;
    }
    return true;
}

const NavigationAgent* NavCrowd::Crowding(const NavigationAgent& self, const glm::vec3& p,
                                          float within) const {
    const NavigationAgent* nearest = nullptr;
    // Starting from within makes the limit strict, and on equal distances the agent that joined
    // first is kept.
    float best = within;
    for (const NavigationAgent* other : agents_) {
        if (other == &self) continue;
        const float d = Planar(p, other->NextPosition());
        if (d < best) {
            best = d;
            nearest = other;
        }
    }
    return nearest;
}

}  // namespace df
