/*
 * Turns a flat floor and a set of boxes into a grid of walkable cells and finds ways across it.
 * The constructor sizes the grid, blocks cells box by box, labels the connected areas and builds
 * the corner graph, in that order because each of these stages reads the ones before. FindPath
 * settles the two ends, tries the straight line and then the corner graph, and otherwise falls
 * back to a search over the cells whose result is pulled taut. LineWalkable is the shared test of
 * what can be walked straight, so the graph, the direct line and the pulling agree.
 */
#include "platform/navigation/NavMesh.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>

#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavigationAgent.h"

namespace df {

namespace {

// A 2000 x 2000 grid: 200 m square at the default cell size, far beyond any office.
constexpr double kMaxCells = 4.0e6;
constexpr float kSqrt2 = 1.41421356f;
// Along a segment (t in [0, 1]), closer than this to a grid corner counts as through the corner.
constexpr float kCornerEps = 1e-6f;

// Heights are left out. The result is squared, so it may be compared only with other squared
// distances.
float DistSq(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

bool OnMask(const SceneNode& node, int layerMask) {
    // Layer 3 passes with mask 8, as bit 3 is set. Taking the low five bits keeps the shift within
    // the 32 bits of the mask; the unsigned cast lets layer 31 work without a sign bit getting in
    // the way.
    return (static_cast<unsigned>(layerMask) >> (static_cast<unsigned>(node.Layer()) & 31u)) & 1u;
}

Aabb WorldBox(const SceneNode& node, const glm::vec3& center, const glm::vec3& size) {
    const glm::mat4 toWorld = node.LocalToWorld();
    const glm::vec3 half = size * 0.5f;
    // The box starts inside out, so the first corner sets both min and max. All eight corners are
    // needed because the node may be turned: a 2 by 1 footprint turned 45 degrees about the
    // vertical covers about 2.12 by 2.12 along the axes.
    Aabb out{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                             (corner & 4) ? 1.0f : -1.0f);
        const glm::vec3 p = glm::vec3(toWorld * glm::vec4(center + sign * half, 1.0f));
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

void Collect(const SceneNode& node, int layerMask, bool includeInactive, std::vector<Aabb>& out) {
    if (!includeInactive && !node.ActiveInHierarchy()) return;
    // An agent's whole branch is left out, or it would block the floor it stands on. A node that
    // is merely off the mask loses only its own boxes, and its children are still visited below.
    if (node.GetComponent<NavigationAgent>()) return;
    if (OnMask(node, layerMask)) {
        for (const auto& c : node.Components()) {
            if (const auto* box = ComponentAs<BoxCollider>(c.get())) {
                out.push_back(WorldBox(node, box->center, box->size));
            } else if (const auto* obstacle = ComponentAs<NavMeshObstacle>(c.get())) {
                out.push_back(WorldBox(node, obstacle->center, obstacle->size));
                out.back().seat = obstacle->seat;
                // The 0 in the fourth place drops the node's position, so wayIn is turned as a
                // direction. A direction without any length in the floor's plane is not
                // normalized, since that would divide by zero.
                const glm::vec3 way = glm::vec3(node.LocalToWorld() * glm::vec4(obstacle->wayIn, 0.0f));
                if (glm::length(glm::vec2(way.x, way.z)) > 0.0f)
                    out.back().wayIn = glm::normalize(glm::vec2(way.x, way.z));
            }
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) Collect(*node.Child(i), layerMask, includeInactive, out);
}

// Index range of the cells that [lo, hi] touches along one axis, clamped to the grid; empty when
// first > last.
std::pair<int, int> Span(float lo, float hi, float origin, float cellSize, int count) {
    // With origin 0, cells of 0.5 and 10 columns, [0.7, 1.2] gives cells 1 to 2, while [-3, -1]
    // lies off the grid and gives the empty range {1, 0}. Range checks come before the casts
    // because a float too large for an int must not be cast.
    const float a = std::floor((lo - origin) / cellSize);
    const float b = std::floor((hi - origin) / cellSize);
    const float top = static_cast<float>(count - 1);
    if (b < 0.0f || a > top) return {1, 0};
    return {static_cast<int>(std::max(a, 0.0f)), static_cast<int>(std::min(b, top))};
}

}  // namespace

float NavPath::Length() const {
    float length = 0.0f;
    // Starting at 1 makes a path with no corner or a single one 0 long. Differences in height do
    // not count.
    for (size_t i = 1; i < corners.size(); ++i)
        length += std::hypot(corners[i].x - corners[i - 1].x, corners[i].z - corners[i - 1].z);
    return length;
}

NavMesh::NavMesh(const NavFloor& floor, const std::vector<Aabb>& obstacles, const NavMeshSettings& settings)
    : floor_(floor), settings_(settings) {
    const float cs = settings.cellSize;
    const float width = floor.max.x - floor.min.x;
    const float depth = floor.max.y - floor.min.y;
    // Written as !(x > 0) rather than x <= 0, so that a NaN is turned away as well.
    if (!(cs > 0.0f) || !std::isfinite(cs) || !(width > 0.0f) || !(depth > 0.0f) || !std::isfinite(width) ||
        !std::isfinite(depth)) {
        LogLine("NavMesh: floor or cell size unusable; nothing is walkable");
        return;
    }
    // The tolerance keeps a 10 m floor at 0.1 m cells at 100 columns despite 0.1 not being exact.
    const double cols = std::max(1.0, std::ceil(static_cast<double>(width) / cs - 1e-4));
    const double rows = std::max(1.0, std::ceil(static_cast<double>(depth) / cs - 1e-4));
    // The product is compared as a double and before the casts, because a tiny cell size can ask
    // for more columns than an int holds.
    if (cols * rows > kMaxCells) {
        LogLine("NavMesh: floor too large for the cell size; nothing is walkable");
        return;
    }
    cols_ = static_cast<int>(cols);
    rows_ = static_cast<int>(rows);
    walkable_.assign(static_cast<size_t>(cols_) * static_cast<size_t>(rows_), 1);
    for (const Aabb& box : obstacles) Block(box);
    // Labels are made from the finished walkable_ grid, and the corner graph copies them into its
    // vertices. Blocking another box later would leave both out of date.
    LabelComponents();
    corners_.Build(*this);
    FindSeatWays();
}

void NavMesh::LabelComponents() {
    // A diagonal step needs both cells beside it, so cells that touch along an edge are all that
    // connect.
    component_.assign(walkable_.size(), -1);
    std::vector<int> open;
    int next = 0;
    for (size_t first = 0; first < walkable_.size(); ++first) {
        if (!walkable_[first] || component_[first] >= 0) continue;
        // A cell is labelled when it is pushed, not when it is popped, so none enters the stack
        // twice. Blocked cells keep -1, and the areas are numbered from 0 in the order the scan
        // meets them.
        component_[first] = next;
        open.push_back(static_cast<int>(first));
        while (!open.empty()) {
            const int at = open.back();
            open.pop_back();
            const int x = at % cols_, z = at / cols_;
            const int around[4][2] = {{x - 1, z}, {x + 1, z}, {x, z - 1}, {x, z + 1}};
            for (const auto& n : around) {
                if (!Walkable(n[0], n[1])) continue;
                const auto ni = static_cast<size_t>(Index(n[0], n[1]));
                if (component_[ni] >= 0) continue;
                component_[ni] = next;
                open.push_back(static_cast<int>(ni));
            }
        }
        ++next;
    }
}

std::vector<Aabb> NavMesh::CollectObstacles(const SceneNode& root, int layerMask, bool includeInactive) {
    std::vector<Aabb> out;
    Collect(root, layerMask, includeInactive, out);
    return out;
}

void NavMesh::Block(const Aabb& box) {
    // Only a box that rises above step height and starts below head height is in the way. With a
    // step of 0.3 and an agent of 1.8 on a floor at 0, a rug 0.2 high and a lamp hanging at 2.0
    // are both ignored, but a desk from 0 to 0.7 blocks.
    if (!(box.max.y > floor_.y + settings_.stepHeight && box.min.y < floor_.y + settings_.agentHeight))
        return;
    // The footprint keeps the box's own size; the agent's radius is added only for the cells
    // below.
    footprints_.push_back({{box.min.x, box.min.z}, {box.max.x, box.max.z}, box.seat, box.wayIn});
    // Growing the box by the radius lets the rest of the code treat an agent as a point. With
    // origin 0, cells of 0.5 and a radius of 0.25, a box from 1.0 to 2.0 grows to 0.75 to 2.25 and
    // blocks cells 1 to 4.
    const float r = std::max(settings_.agentRadius, 0.0f);
    const float x0 = box.min.x - r, x1 = box.max.x + r;
    const float z0 = box.min.z - r, z1 = box.max.z + r;
    if (!(x1 > x0 && z1 > z0)) return;
    const float cs = settings_.cellSize;
    const auto [ix0, ix1] = Span(x0, x1, floor_.min.x, cs, cols_);
    const auto [iz0, iz1] = Span(z0, z1, floor_.min.y, cs, rows_);
    int bx0 = INT32_MAX, bz0 = INT32_MAX, bx1 = -1, bz1 = -1;
    for (int z = iz0; z <= iz1; ++z) {
        const float cz0 = floor_.min.y + static_cast<float>(z) * cs;
        const float cz1 = cz0 + cs;
        if (!(cz0 < z1 && cz1 > z0)) continue;
        for (int x = ix0; x <= ix1; ++x) {
            const float cx0 = floor_.min.x + static_cast<float>(x) * cs;
            const float cx1 = cx0 + cs;
            // Strict overlap: a cell that only touches the grown box stays walkable.
            if (!(cx0 < x1 && cx1 > x0)) continue;
            walkable_[static_cast<size_t>(Index(x, z))] = 0;
            bx0 = std::min(bx0, x);
            bx1 = std::max(bx1, x);
            bz0 = std::min(bz0, z);
            bz1 = std::max(bz1, z);
        }
    }
    // The rectangle is in cell units with its far edge past the last cell, so cells 1 to 4 are
    // stored as 1 to 5. Each cell inside it has just been blocked, which LineWalkable relies on
    // when it rejects a line without looking at cells. A box that hit no cell adds nothing.
    if (bx1 >= 0)
        blocked_.push_back({static_cast<float>(bx0), static_cast<float>(bz0), static_cast<float>(bx1 + 1),
                            static_cast<float>(bz1 + 1)});
}

bool NavMesh::OnFloor(float x, float z) const {
    return x >= floor_.min.x && x <= floor_.max.x && z >= floor_.min.y && z <= floor_.max.y;
}

NavMesh::Cell NavMesh::CellOf(float x, float z) const {
    const float cs = settings_.cellSize;
    // Clamping puts a point on the far edge into the last cell: at x = 10 on a 10 m floor with 100
    // columns, 100 becomes 99. The grid must have cells, as std::clamp needs its lower bound to be
    // no higher than the upper.
    const float fx = std::clamp(std::floor((x - floor_.min.x) / cs), 0.0f, static_cast<float>(cols_ - 1));
    const float fz = std::clamp(std::floor((z - floor_.min.y) / cs), 0.0f, static_cast<float>(rows_ - 1));
    return {static_cast<int>(fx), static_cast<int>(fz)};
}

glm::vec3 NavMesh::Center(int x, int z) const {
    const float cs = settings_.cellSize;
    return {floor_.min.x + (static_cast<float>(x) + 0.5f) * cs, floor_.y,
            floor_.min.y + (static_cast<float>(z) + 0.5f) * cs};
}

bool NavMesh::Walkable(int x, int z) const {
    // The bounds are tested before the lookup because callers pass neighbours that may lie off the
    // grid; those count as blocked.
    return x >= 0 && z >= 0 && x < cols_ && z < rows_ && walkable_[static_cast<size_t>(Index(x, z))] != 0;
}

bool NavMesh::IsWalkable(const glm::vec3& p) const {
    if (Empty() || !OnFloor(p.x, p.z)) return false;
    const Cell c = CellOf(p.x, p.z);
    return Walkable(c.x, c.z);
}

std::optional<int> NavMesh::NearestWalkableCell(const glm::vec3& p) const {
    const glm::vec3 q{std::clamp(p.x, floor_.min.x, floor_.max.x), floor_.y,
                      std::clamp(p.z, floor_.min.y, floor_.max.y)};
    const Cell c = CellOf(q.x, q.z);
    // Moving onto the floor is a projection, so |p - cell|^2 >= |p - q|^2 + |q - cell|^2: a ring
    // whose cells are all farther from q than the best find so far cannot hold a nearer one.
    const float base = DistSq(p, q);
    const float cs = settings_.cellSize;
    float best = std::numeric_limits<float>::infinity();
    int bestIndex = -1;
    const int maxRing = std::max(cols_, rows_);
    for (int r = 0; r <= maxRing; ++r) {
        // The point q lies somewhere in the middle cell, so a centre on ring r is at least r - 0.5
        // cells away: 0.25 for ring 3 at 0.1 cells. The first ring with a hit is not enough, since
        // its diagonal cells are farther than straight ones on the next rings.
        const float ring = (static_cast<float>(r) - 0.5f) * cs;
        if (bestIndex >= 0 && ring > 0.0f && base + ring * ring > best) break;
        for (int dz = -r; dz <= r; ++dz) {
            const int z = c.z + dz;
            if (z < 0 || z >= rows_) continue;
            const bool edgeRow = dz == -r || dz == r;
            // The top and bottom rows of a ring are walked in full, the rows between only at their
            // two ends: on ring 3 those step from -3 straight to 3.
            for (int dx = -r; dx <= r; dx += (edgeRow || r == 0) ? 1 : 2 * r) {
                const int x = c.x + dx;
                if (!Walkable(x, z)) continue;
                const float d = DistSq(p, Center(x, z));
                if (d < best) {
                    best = d;
                    bestIndex = Index(x, z);
                }
            }
        }
    }
    if (bestIndex < 0) return std::nullopt;
    return bestIndex;
}

std::optional<glm::vec3> NavMesh::NearestWalkable(const glm::vec3& p) const {
    if (Empty()) return std::nullopt;
    const glm::vec3 q{std::clamp(p.x, floor_.min.x, floor_.max.x), floor_.y,
                      std::clamp(p.z, floor_.min.y, floor_.max.y)};
    // A point that is already walkable comes back as it is, on the floor's height, not moved to
    // the centre of its cell.
    if (IsWalkable(q)) return q;
    const std::optional<int> cell = NearestWalkableCell(p);
    if (!cell) return std::nullopt;
    return Center(*cell % cols_, *cell / cols_);
}

bool NavMesh::LineWalkable(const glm::vec3& a, const glm::vec3& b) const {
    if (Empty() || !OnFloor(a.x, a.z) || !OnFloor(b.x, b.z)) return false;
    // Against the blocked rectangles first, in cell units: a segment clear of every one (with a
    // margin) crosses walkable cells only, one deep inside a rectangle crosses a blocked cell, and
    // only a segment that grazes one needs the walk through the cells.
    constexpr float kMargin = 1e-3f;
    const float cs = settings_.cellSize;
    const float ax = (a.x - floor_.min.x) / cs, az = (a.z - floor_.min.y) / cs;
    const float dx = (b.x - floor_.min.x) / cs - ax, dz = (b.z - floor_.min.y) / cs - az;
    // The part of the segment (t in [t0, t1]) inside [lo, hi] along one axis.
    auto clip = [](float start, float delta, float lo, float hi, float& t0, float& t1) {
        // A segment that does not move along this axis is inside for its whole length or not at
        // all, and dividing by its delta would fail. Otherwise a segment from 0 to 10 against [4,
        // 6] narrows t to 0.4 to 0.6; the second axis narrows the same t further, so both must
        // overlap at once.
        if (delta == 0.0f) return start >= lo && start <= hi;
        float u0 = (lo - start) / delta, u1 = (hi - start) / delta;
        if (u0 > u1) std::swap(u0, u1);
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
        return t0 <= t1;
    };
    bool grazes = false;
    for (const Blocked& r : blocked_) {
        float t0 = 0.0f, t1 = 1.0f;
        if (!clip(ax, dx, r.x0 - kMargin, r.x1 + kMargin, t0, t1) ||
            !clip(az, dz, r.z0 - kMargin, r.z1 + kMargin, t0, t1))
            continue;
        // The test above narrowed t to the grown rectangle, so the shrunken one has to start again
        // from the whole segment.
        t0 = 0.0f;
        t1 = 1.0f;
        if (clip(ax, dx, r.x0 + kMargin, r.x1 - kMargin, t0, t1) &&
            clip(az, dz, r.z0 + kMargin, r.z1 - kMargin, t0, t1))
            return false;
        grazes = true;
    }
    return !grazes || LineWalkableOnCells(a, b);
}

bool NavMesh::LineWalkableOnCells(const glm::vec3& a, const glm::vec3& b) const {
    const float cs = settings_.cellSize;
    const float ax = (a.x - floor_.min.x) / cs, az = (a.z - floor_.min.y) / cs;
    const float dx = (b.x - floor_.min.x) / cs - ax, dz = (b.z - floor_.min.y) / cs - az;
    const Cell from = CellOf(a.x, a.z);
    const Cell to = CellOf(b.x, b.z);
    // From (0.5, 0.5) to (3.5, 1.5) in cell units, the x border comes first at t = 0.167, then
    // both borders together at 0.5, so the walk visits (0, 0), (1, 0), (2, 1) and (3, 1). The step
    // through the corner also needs (2, 0) and (1, 1) to be walkable.
    int x = from.x, z = from.z;
    const int sx = to.x > x ? 1 : (to.x < x ? -1 : 0);
    const int sz = to.z > z ? 1 : (to.z < z ? -1 : 0);
    // Parameter t along the segment at which the next cell border on each axis is crossed.
    auto firstCrossing = [](int step, int cell, float start, float delta) {
        if (step == 0) return std::numeric_limits<float>::infinity();
        // The cells and the deltas are rounded separately and may disagree on the direction; 0
        // then takes the step at once instead of dividing by a delta that is zero or points the
        // other way.
        if (delta * static_cast<float>(step) <= 0.0f) return 0.0f;
        const float edge = static_cast<float>(step > 0 ? cell + 1 : cell);
        return std::max((edge - start) / delta, 0.0f);
    };
    float tMaxX = firstCrossing(sx, x, ax, dx), tMaxZ = firstCrossing(sz, z, az, dz);
    const float tDeltaX = dx != 0.0f ? 1.0f / std::abs(dx) : 0.0f;
    const float tDeltaZ = dz != 0.0f ? 1.0f / std::abs(dz) : 0.0f;
    // Each step moves one cell towards the end cell, so the walk ends even when rounding disagrees
    // with the exact crossing order.
    for (;;) {
        if (!Walkable(x, z)) return false;
        if (x == to.x && z == to.z) return true;
        bool stepX = false, stepZ = false;
        // An axis that has reached its end cell no longer steps, so rounding cannot carry the walk
        // past the end.
        if (x == to.x)
            stepZ = true;
        else if (z == to.z)
            stepX = true;
        else if (std::abs(tMaxX - tMaxZ) <= kCornerEps)
            stepX = stepZ = true;
        else if (tMaxX < tMaxZ)
            stepX = true;
        else
            stepZ = true;
        if (stepX && stepZ) {
            // Through a grid corner: both cells beside it must be clear, as in the search.
            if (!Walkable(x + sx, z) || !Walkable(x, z + sz)) return false;
        }
        if (stepX) {
            x += sx;
            tMaxX += tDeltaX;
        }
        if (stepZ) {
            z += sz;
            tMaxZ += tDeltaZ;
        }
    }
}

std::vector<int> NavMesh::Search(int start, int goal, const glm::vec3& goalPoint, bool& complete) const {
    const size_t n = walkable_.size();
    const int gx = goal % cols_, gz = goal / cols_;
    auto heuristic = [&](int index) {
        const float ddx = static_cast<float>(std::abs(index % cols_ - gx));
        const float ddz = static_cast<float>(std::abs(index / cols_ - gz));
        // This is the cost over an empty grid, diagonals first: 5 cells across and 2 down cost 5 +
        // 0.414 * 2 = 5.83. It does not exceed the real cost, so the first time the goal is taken
        // out its way is a shortest one.
        return std::max(ddx, ddz) + (kSqrt2 - 1.0f) * std::min(ddx, ddz);
    };
    struct Open {
        float f;
        float g;
        int index;
    };
    // Ties go to the entry nearer the goal (larger g), then to the lower index, so paths are the
    // same on every platform.
    auto worse = [](const Open& a, const Open& b) {
        if (a.f != b.f) return a.f > b.f;
        if (a.g != b.g) return a.g < b.g;
        return a.index > b.index;
    };
    std::priority_queue<Open, std::vector<Open>, decltype(worse)> open(worse);
    std::vector<float> g(n, std::numeric_limits<float>::infinity());
    std::vector<int> parent(n, -1);
    std::vector<uint8_t> closed(n, 0);

    g[static_cast<size_t>(start)] = 0.0f;
    open.push({heuristic(start), 0.0f, start});
    int best = start;
    float bestDist = std::numeric_limits<float>::infinity();
    complete = false;
    while (!open.empty()) {
        const Open cur = open.top();
        open.pop();
        const auto ci = static_cast<size_t>(cur.index);
        // A cell is pushed again when a cheaper way to it turns up, and its older entries are
        // dropped here.
        if (closed[ci]) continue;
        closed[ci] = 1;
        if (cur.index == goal) {
            complete = true;
            best = goal;
            break;
        }
        const int x = cur.index % cols_, z = cur.index / cols_;
        const float d = DistSq(Center(x, z), goalPoint);
        // When the goal cannot be reached, the loop closes the whole area round the start, and
        // best ends as its cell nearest to goalPoint, with the shorter way winning a tie.
        if (d < bestDist || (d == bestDist && cur.g < g[static_cast<size_t>(best)])) {
            bestDist = d;
            best = cur.index;
        }
        for (int oz = -1; oz <= 1; ++oz) {
            for (int ox = -1; ox <= 1; ++ox) {
                if (ox == 0 && oz == 0) continue;
                const int nx = x + ox, nz = z + oz;
                if (!Walkable(nx, nz)) continue;
                const bool diagonal = ox != 0 && oz != 0;
                if (diagonal && (!Walkable(x + ox, z) || !Walkable(x, z + oz))) continue;
                const int ni = Index(nx, nz);
                const auto nu = static_cast<size_t>(ni);
                if (closed[nu]) continue;
                const float ng = cur.g + (diagonal ? kSqrt2 : 1.0f);
                if (ng < g[nu]) {
                    g[nu] = ng;
                    parent[nu] = cur.index;
                    open.push({ng + heuristic(ni), ng, ni});
                }
            }
        }
    }
    std::vector<int> cells;
    // The start has parent -1, which ends the walk. The result holds at least the start, so
    // callers may use back() without a check.
    for (int at = best; at >= 0; at = parent[static_cast<size_t>(at)]) cells.push_back(at);
    std::reverse(cells.begin(), cells.end());
    return cells;
}

std::vector<glm::vec3> NavMesh::Pull(const glm::vec3& start, const std::vector<int>& cells,
                                     const glm::vec3& end) const {
    // The exact start and end stand in for the centres of the first and last cells, so the way
    // does not jog to a cell centre at either end.
    std::vector<glm::vec3> points{start};
    for (size_t i = 1; i + 1 < cells.size(); ++i)
        points.push_back(Center(cells[i] % cols_, cells[i] / cols_));
    points.push_back(end);

    std::vector<glm::vec3> out{start};
    size_t anchor = 0;
    for (size_t k = 2; k < points.size(); ++k) {
        // If point 0 sees 2 but not 3, point 2 becomes a corner and the new anchor, and the loop
        // goes on with 4. Starting at 2, and not testing 3 again, works because the point right
        // after an anchor is its neighbour on the searched way.
        if (LineWalkable(points[anchor], points[k])) continue;
        anchor = k - 1;
        out.push_back(points[anchor]);
    }
    out.push_back(end);
    return out;
}

std::optional<NavMesh::Entry> NavMesh::Ends(const glm::vec3& from, const glm::vec3& to) const {
    const glm::vec3 start{from.x, floor_.y, from.z};
    const glm::vec3 target{to.x, floor_.y, to.z};
    const std::optional<glm::vec3> entry = Approach(start, target);
    if (!entry) return std::nullopt;
    // A seat matters only when the target itself is blocked; a walkable target is an ordinary end.
    const bool toSeat = !IsWalkable(target) && OnSeat(target);
    return Entry{start, *entry, *Approach(target, start), toSeat, target};
}

NavPath NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to) const {
    const std::optional<Entry> ends = Ends(from, to);
    if (!ends) return {};
    // No way joins two separate areas, so the corner graph is skipped and the cell search gives a
    // partial path towards the goal.
    if (ComponentAt(ends->entry) != ComponentAt(ends->goal)) return FindPathOnGrid(from, to);
    NavPath path;
    path.status = NavPathStatus::Complete;
    path.corners.push_back(ends->start);
    auto add = [&path](const glm::vec3& p) {
        // Points that coincide are added once, as when the start is already walkable and serves as
        // its own entry.
        if (DistSq(p, path.corners.back()) > 0.0f) path.corners.push_back(p);
    };
    add(ends->entry);
    if (!LineWalkable(ends->entry, ends->goal)) {
        std::vector<glm::vec3> via;
        // The direct line has been ruled out above, as the graph needs at least one corner on the
        // way.
        if (!corners_.Find(*this, ends->entry, ends->goal, via)) return FindPathOnGrid(from, to);
        for (const glm::vec3& p : via) add(p);
    }
    add(ends->goal);
    FinishAtSeat(path, *ends);
    return path;
}

NavPath NavMesh::FindPathOnGrid(const glm::vec3& from, const glm::vec3& to) const {
    NavPath path;
    const std::optional<Entry> ends = Ends(from, to);
    if (!ends) return path;
    const glm::vec3& start = ends->start;
    const glm::vec3& goal = ends->goal;
    const std::optional<glm::vec3> entry = ends->entry;

    const Cell sc = CellOf(entry->x, entry->z);
    const Cell gc = CellOf(goal.x, goal.z);
    bool complete = false;
    const std::vector<int> cells = Search(Index(sc.x, sc.z), Index(gc.x, gc.z), goal, complete);
    glm::vec3 end = goal;
    // A partial way ends at the centre of the last cell. If the search never got beyond the first
    // cell, the agent stays at its entry instead of shuffling to that cell's centre.
    if (!complete) end = cells.size() == 1 ? *entry : Center(cells.back() % cols_, cells.back() / cols_);

    path.status = complete ? NavPathStatus::Complete : NavPathStatus::Partial;
    path.corners.push_back(start);
    for (const glm::vec3& p : Pull(*entry, cells, end))
        if (DistSq(p, path.corners.back()) > 0.0f) path.corners.push_back(p);
    // A partial way stops somewhere short of the target, so the last part to the seat is left off.
    if (complete) FinishAtSeat(path, *ends);
    return path;
}

}  // namespace df
