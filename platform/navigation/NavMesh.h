#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/navigation/CornerGraph.h"
#include "platform/physics/Physics.h"

namespace df {

class SceneNode;

// A world-space axis-aligned box.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    // A seat's box (NavMeshObstacle): a path to a point on it ends with a straight step in,
    // from the side wayIn points to (x and z, world axes) when it can; zero for any side.
    bool seat = false;
    glm::vec2 wayIn{0.0f};
};

// The walkable floor: a rectangle in XZ (min = lowest x and z, max = highest) at height y.
struct NavFloor {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    float y = 0.0f;
};

struct NavMeshSettings {
    float cellSize = 0.1f;
    // Obstacles grow by this much on every side, so a path that keeps out of the grown boxes keeps
    // the agent's body out of the real ones.
    float agentRadius = 0.25f;
    // Only boxes that reach into the band (floor + stepHeight, floor + agentHeight) block: the floor's
    // own collider, rugs and ceiling lamps do not.
    float agentHeight = 1.8f;
    float stepHeight = 0.05f;
};

enum class NavPathStatus {
    Complete,  // ends at the goal, or at the walkable point nearest to a goal inside an obstacle
    Partial,   // the goal cannot be reached; ends at the reachable point nearest to it
    Invalid,   // no walkable cell to start from
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    // The start, the turning points, then the end; all at the floor's height.
    std::vector<glm::vec3> corners;
    // Along the corners, in the floor's plane.
    float Length() const;
};

// A walkability grid over the floor. A path joins walkable cell centres by straight stretches
// that cross walkable cells only; it is found over the corner graph (the cells at the blocked
// areas' outer corners, CornerGraph), and over the cells themselves (A* with 8 neighbours and no
// cutting past a blocked corner, then string pulling) when the goal cannot be reached.
//
// A cell is blocked when its square overlaps a grown obstacle, so every point of a walkable cell
// is clear of all of them; a path only crosses walkable cells, except for the first stretch when
// the start itself lies inside an obstacle: the path then leads straight out to the nearest
// walkable cell. A goal inside an obstacle or off the floor is replaced by the nearest walkable
// point. The floor's edge bounds the agent's centre only; walls are obstacles like any other.
//
// Seats are the exception: a path to a point on a seat (and on nothing solid) ends with a straight
// step from the nearest walkable cell whose step in crosses no other box, and a path from a seat
// begins with such a step out, so one sits down from beside or behind the chair, never through the
// desk or a neighbour's chair.
class NavMesh {
public:
    // An empty mesh: nothing is walkable.
    NavMesh() = default;
    NavMesh(const NavFloor& floor, const std::vector<Aabb>& obstacles, const NavMeshSettings& settings = {});

    // The world boxes of the BoxColliders and NavMeshObstacles under root (inclusive) on the layers
    // of the mask. Colliders of nodes that carry a NavigationAgent are left out: agents keep apart
    // through their crowd (NavCrowd), not the floor, and an agent's own collider would wall it in.
    // Inactive nodes count only when asked for.
    static std::vector<Aabb> CollectObstacles(const SceneNode& root, int layerMask = kAllLayers,
                                              bool includeInactive = false);

    bool Empty() const { return cols_ == 0; }
    const NavFloor& Floor() const { return floor_; }
    const NavMeshSettings& Settings() const { return settings_; }
    int Columns() const { return cols_; }
    int Rows() const { return rows_; }

    // On the floor and in a walkable cell (only x and z count).
    bool IsWalkable(const glm::vec3& p) const;
    // The point itself when walkable, else the nearest walkable point (a cell's centre, or the
    // point moved onto the floor's edge); at the floor's height. Empty when nothing is walkable.
    std::optional<glm::vec3> NearestWalkable(const glm::vec3& p) const;
    NavPath FindPath(const glm::vec3& from, const glm::vec3& to) const;
    // The same over the cells alone: what FindPath does for a goal out of reach.
    NavPath FindPathOnGrid(const glm::vec3& from, const glm::vec3& to) const;
    // True when a straight walk between the two points crosses walkable cells only.
    bool LineWalkable(const glm::vec3& a, const glm::vec3& b) const;
    size_t CornerCount() const { return corners_.Size(); }
    // The boxes that block, as they stand (not grown), in the floor's plane.
    struct Footprint {
        glm::vec2 min;
        glm::vec2 max;
        bool seat;
        glm::vec2 wayIn;
        bool Contains(const glm::vec3& p) const {
            return p.x > min.x && p.x < max.x && p.z > min.y && p.z < max.y;
        }
    };
    const std::vector<Footprint>& Footprints() const { return footprints_; }
    // On a seat and on nothing solid: where a path may end, or begin, off the walkable cells.
    bool OnSeat(const glm::vec3& p) const;

private:
    friend class CornerGraph;
    struct Cell {
        int x;
        int z;
    };
    bool OnFloor(float x, float z) const;
    Cell CellOf(float x, float z) const;
    glm::vec3 Center(int x, int z) const;
    bool Walkable(int x, int z) const;
    int Index(int x, int z) const { return z * cols_ + x; }
    void Block(const Aabb& box);
    std::optional<int> NearestWalkableCell(const glm::vec3& p) const;
    bool LineWalkableOnCells(const glm::vec3& a, const glm::vec3& b) const;
    // The walkable cells one can walk between share a number; -1 for a blocked cell.
    void LabelComponents();
    int Component(int x, int z) const { return component_[static_cast<size_t>(Index(x, z))]; }
    int ComponentAt(const glm::vec3& p) const {
        const Cell c = CellOf(p.x, p.z);
        return Component(c.x, c.z);
    }
    struct Entry {
        glm::vec3 start;
        glm::vec3 entry;
        glm::vec3 goal;
        bool toSeat;
        glm::vec3 seat;
    };
    // Where a path to or from p meets the walkable cells: p itself, the seat's way in, or the
    // nearest walkable point.
    std::optional<glm::vec3> Approach(const glm::vec3& p, const glm::vec3& toward) const;
    std::optional<glm::vec3> SeatApproach(const glm::vec3& p, const glm::vec3& toward) const;
    struct WayIn {
        float rank;  // how near (in bands) and whether from the seat's own side
        float step;
        glm::vec3 at;
    };
    // The walkable cells a straight step into p leaves from, best ranked first.
    std::vector<WayIn> WaysIn(const glm::vec3& p) const;
    void FindSeatWays();
    // A straight step from a to a point on a seat that enters no box but the seats holding it.
    bool StepInClear(const glm::vec3& a, const glm::vec3& seat) const;
    void FinishAtSeat(NavPath& path, const Entry& ends) const;
    std::optional<Entry> Ends(const glm::vec3& from, const glm::vec3& to) const;
    // Cell indices from start to the goal, or to the reached cell nearest to it; complete is set
    // when the goal was reached.
    std::vector<int> Search(int start, int goal, const glm::vec3& goalPoint, bool& complete) const;
    std::vector<glm::vec3> Pull(const glm::vec3& start, const std::vector<int>& cells,
                                const glm::vec3& end) const;

    NavFloor floor_;
    NavMeshSettings settings_;
    int cols_ = 0;
    int rows_ = 0;
    std::vector<uint8_t> walkable_;
    std::vector<int> component_;
    // The blocked cells of each obstacle, in cell units: [x0, x1) x [z0, z1).
    struct Blocked {
        float x0, z0, x1, z1;
    };
    std::vector<Blocked> blocked_;
    std::vector<Footprint> footprints_;
    std::vector<std::vector<WayIn>> seatWays_;  // for each footprint, the ways into its centre
    CornerGraph corners_;
};

}  // namespace df
