// The way into and out of a seat: the one place where a path leaves the walkable cells on purpose.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/navigation/NavMesh.h"

namespace df {

namespace {

// How far from a seat its way in is looked for: well past a chair and the clearance round it.
constexpr float kSeatReach = 1.2f;
// A way in counts as from the seat's own side within this angle of it (cos 60 degrees).
constexpr float kWayInCos = 0.5f;
// Ways in that are this close to equally near count as equally near.
constexpr float kStepBand = 0.25f;
// A point on a seat this close to its centre uses the ways in found for the centre.
constexpr float kAtCentre = 1e-3f;

// Whether the segment a-b passes through the inside of the box (touching its edge does not count).
bool Crosses(const NavMesh::Footprint& f, const glm::vec3& a, const glm::vec3& b) {
    float t0 = 0.0f, t1 = 1.0f;
    const float start[2] = {a.x, a.z};
    const float delta[2] = {b.x - a.x, b.z - a.z};
    const float lo[2] = {f.min.x, f.min.y};
    const float hi[2] = {f.max.x, f.max.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (delta[axis] == 0.0f) {
            if (!(start[axis] > lo[axis] && start[axis] < hi[axis])) return false;
            continue;
        }
        float u0 = (lo[axis] - start[axis]) / delta[axis];
        float u1 = (hi[axis] - start[axis]) / delta[axis];
        if (u0 > u1) std::swap(u0, u1);
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
        if (!(t0 < t1)) return false;
    }
    return true;
}

}  // namespace

bool NavMesh::OnSeat(const glm::vec3& p) const {
    bool seat = false;
    for (const Footprint& f : footprints_) {
        if (!f.Contains(p)) continue;
        if (!f.seat) return false;
        seat = true;
    }
    return seat;
}

bool NavMesh::StepInClear(const glm::vec3& a, const glm::vec3& seat) const {
    for (const Footprint& f : footprints_)
        if (!(f.seat && f.Contains(seat)) && Crosses(f, a, seat)) return false;
    return true;
}

std::vector<NavMesh::WayIn> NavMesh::WaysIn(const glm::vec3& p) const {
    const float cs = settings_.cellSize;
    const int reach = static_cast<int>(std::ceil(kSeatReach / cs));
    const Cell c = CellOf(p.x, p.z);
    glm::vec2 side{0.0f};
    for (const Footprint& f : footprints_)
        if (f.seat && f.Contains(p) && glm::length(f.wayIn) > 0.0f) side = f.wayIn;
    // The nearest ways in first, and a way in from another side than the seat's own only after
    // all of those.
    constexpr float kOtherSide = 1000.0f;
    std::vector<WayIn> ways;
    for (int z = std::max(c.z - reach, 0); z <= std::min(c.z + reach, rows_ - 1); ++z) {
        for (int x = std::max(c.x - reach, 0); x <= std::min(c.x + reach, cols_ - 1); ++x) {
            if (!Walkable(x, z)) continue;
            const glm::vec3 at = Center(x, z);
            const glm::vec2 d{at.x - p.x, at.z - p.z};
            const float step = glm::length(d);
            if (!(step > 0.0f) || !StepInClear(at, p)) continue;
            const bool own = glm::length(side) == 0.0f || glm::dot(d / step, side) >= kWayInCos;
            const float rank = std::round(step / kStepBand) * kStepBand * 4.0f + (own ? 0.0f : kOtherSide);
            ways.push_back({rank, step, at});
        }
    }
    std::sort(ways.begin(), ways.end(), [](const WayIn& a, const WayIn& b) { return a.rank < b.rank; });
    return ways;
}

void NavMesh::FindSeatWays() {
    seatWays_.assign(footprints_.size(), {});
    for (size_t i = 0; i < footprints_.size(); ++i) {
        const Footprint& f = footprints_[i];
        const glm::vec3 centre{(f.min.x + f.max.x) * 0.5f, floor_.y, (f.min.y + f.max.y) * 0.5f};
        if (f.seat && !IsWalkable(centre) && OnSeat(centre)) seatWays_[i] = WaysIn(centre);
    }
}

// Among the ways in as near as the nearest, the one that makes the shortest walk to the other
// end: the step in or out then turns as little as it can.
std::optional<glm::vec3> NavMesh::SeatApproach(const glm::vec3& p, const glm::vec3& toward) const {
    // A seat's own spot (its centre, where the scene puts the one who sits there) has its ways in
    // found when the floor is made; any other point on a seat looks for them now.
    std::vector<WayIn> found;
    const std::vector<WayIn>* ways = nullptr;
    for (size_t i = 0; i < footprints_.size() && !ways; ++i) {
        const Footprint& f = footprints_[i];
        const glm::vec2 centre = (f.min + f.max) * 0.5f;
        if (f.seat && glm::length(glm::vec2(p.x, p.z) - centre) < kAtCentre && !seatWays_[i].empty())
            ways = &seatWays_[i];
    }
    if (!ways) {
        found = WaysIn(p);
        ways = &found;
    }
    const float across = std::hypot(toward.x - p.x, toward.z - p.z);
    float best = std::numeric_limits<float>::infinity();
    std::optional<glm::vec3> way;
    for (const WayIn& w : *ways) {
        // The step and the rest of the walk together are never shorter than the straight line.
        if (w.rank + across >= best) break;
        const float cost = w.rank + w.step + std::hypot(toward.x - w.at.x, toward.z - w.at.z);
        if (cost < best) {
            best = cost;
            way = w.at;
        }
    }
    return way;
}

std::optional<glm::vec3> NavMesh::Approach(const glm::vec3& p, const glm::vec3& toward) const {
    if (Empty()) return std::nullopt;
    if (!IsWalkable(p) && OnFloor(p.x, p.z) && OnSeat(p)) {
        if (std::optional<glm::vec3> way = SeatApproach(p, toward)) return way;
    }
    return NearestWalkable(p);
}

void NavMesh::FinishAtSeat(NavPath& path, const Entry& ends) const {
    if (!ends.toSeat || path.corners.empty()) return;
    const glm::vec3& last = path.corners.back();
    if (last.x != ends.goal.x || last.z != ends.goal.z || !StepInClear(last, ends.seat)) return;
    path.corners.push_back(ends.seat);
}

}  // namespace df
