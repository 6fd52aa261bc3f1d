/*
 * Finds the corners where a way can bend round blocked cells, links those that see each other, and
 * searches the links for a shortest way. Build collects the vertices, tests each pair once and
 * packs the links into one array; Find joins the two ends to that graph for the length of one
 * search without changing it. The graph holds only what the mesh looked like during Build, so Find
 * must get the same mesh, and a changed mesh needs a new Build.
 */
#include "platform/navigation/CornerGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/navigation/NavMesh.h"

namespace df {

namespace {

constexpr int kDiagonals[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
// How far off its corner a vertex lies, in cells.
constexpr float kOffCorner = 0.01f;

float Planar(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

}  // namespace

bool CornerGraph::Tangent(const Vertex& v, const glm::vec3& from) const {
    // Where `from` lies relative to the blocked quarter at the corner: in the quarters beside it
    // a line from there touches the corner without entering.
    const float a = (from.x - v.corner.x) * v.outward.x;
    const float b = (from.z - v.corner.y) * v.outward.y;
    // With the corner at (0, 0) and outward (1, 1), a point at (2, -1) gives -2 and passes, while
    // (2, 3) gives 6 and fails, because a shortest way from the open quarter has no reason to turn
    // here. A point level with the corner gives 0 and passes.
    return a * b <= 0.0f;
}

void CornerGraph::Build(const NavMesh& mesh) {
    vertices_.clear();
    edges_.clear();
    const int cols = mesh.Columns(), rows = mesh.Rows();
    const float cs = mesh.Settings().cellSize;
    for (int z = 0; z < rows; ++z) {
        for (int x = 0; x < cols; ++x) {
            if (!mesh.Walkable(x, z)) continue;
            for (const auto& d : kDiagonals) {
                const int bx = x + d[0], bz = z + d[1];
                // A blocked cell diagonally across, with both cells beside the corner walkable.
                if (bx < 0 || bz < 0 || bx >= cols || bz >= rows) continue;
                // A lone blocked cell at (5, 5) gets four vertices, one from each diagonal
                // neighbour: cell (4, 4) with d = (1, 1) adds the one whose outward is (-1, -1).
                if (mesh.Walkable(bx, bz) || !mesh.Walkable(bx, z) || !mesh.Walkable(x, bz)) continue;
                const glm::vec3 centre = mesh.Center(x, z);
                const glm::vec2 corner{centre.x + 0.5f * cs * static_cast<float>(d[0]),
                                       centre.z + 0.5f * cs * static_cast<float>(d[1])};
                const glm::vec2 outward{-static_cast<float>(d[0]), -static_cast<float>(d[1])};
                // A hair off the corner, inside this cell: a way may pass that close, but a line
                // through the corner itself would count as touching the blocked cell.
                const glm::vec2 at = corner + outward * (kOffCorner * cs);
                vertices_.push_back(
                    Vertex{{at.x, centre.y, at.y}, corner, outward, mesh.Component(x, z), 0, 0});
            }
        }
    }
    // Each link goes into two lists, so they are gathered per vertex first and laid end to end
    // afterwards; a vertex then needs only its first index and a count.
    std::vector<std::vector<Edge>> out(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        for (size_t j = i + 1; j < vertices_.size(); ++j) {
            const Vertex &a = vertices_[i], &b = vertices_[j];
            if (a.component != b.component) continue;
            // A taut path leaves a corner along a line that touches the blocked area there.
            if (!Tangent(a, b.at) || !Tangent(b, a.at)) continue;
            // The line test costs the most, so it runs after the cheap ones have thrown out most
            // pairs that cannot matter.
            if (!mesh.LineWalkable(a.at, b.at)) continue;
            const float length = Planar(a.at, b.at);
            out[i].push_back({static_cast<uint32_t>(j), length});
            out[j].push_back({static_cast<uint32_t>(i), length});
        }
    }
    for (size_t i = 0; i < vertices_.size(); ++i) {
        vertices_[i].firstEdge = static_cast<uint32_t>(edges_.size());
        vertices_[i].edgeCount = static_cast<uint32_t>(out[i].size());
        edges_.insert(edges_.end(), out[i].begin(), out[i].end());
    }
}

bool CornerGraph::Find(const NavMesh& mesh, const glm::vec3& start, const glm::vec3& goal,
                       std::vector<glm::vec3>& via) const {
    via.clear();
    const size_t n = vertices_.size();
    if (n == 0) return false;
    const int component = mesh.ComponentAt(start);
    // The goal takes the index one past the last vertex, which is why the arrays below have n + 1
    // entries.
    const uint32_t goalNode = static_cast<uint32_t>(n);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    std::vector<float> g(n + 1, kInf);
    std::vector<uint32_t> parent(n + 1, UINT32_MAX);
    std::vector<uint8_t> closed(n + 1, 0);
    struct Open {
        float f;
        uint32_t node;
    };
    std::vector<Open> open;
    auto push = [&](uint32_t node, float cost, uint32_t from) {
        // A cheaper way to a node pushes a second entry and leaves the old one in the heap; the
        // closed check skips it when it surfaces.
        if (cost >= g[node]) return;
        g[node] = cost;
        parent[node] = from;
        const glm::vec3& at = node == goalNode ? goal : vertices_[node].at;
        open.push_back({cost + Planar(at, goal), node});
        std::push_heap(open.begin(), open.end(), [](const Open& a, const Open& b) { return a.f > b.f; });
    };
    for (uint32_t i = 0; i < n; ++i) {
        const Vertex& v = vertices_[i];
        if (v.component != component || !Tangent(v, start)) continue;
        // UINT32_MAX as parent means reached straight from the start, and it ends the walk back
        // below.
        if (mesh.LineWalkable(start, v.at)) push(i, Planar(start, v.at), UINT32_MAX);
    }
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), [](const Open& a, const Open& b) { return a.f > b.f; });
        const Open cur = open.back();
        open.pop_back();
        if (closed[cur.node]) continue;
        closed[cur.node] = 1;
        // The straight distance used as the estimate never exceeds the real remainder, so the
        // goal's first removal from the heap has its shortest cost.
        if (cur.node == goalNode) {
            for (uint32_t at = parent[goalNode]; at != UINT32_MAX; at = parent[at])
                via.push_back(vertices_[at].at);
            std::reverse(via.begin(), via.end());
            return true;
        }
        const Vertex& v = vertices_[cur.node];
        // The goal is reached only through a vertex, so a start that sees the goal directly is not
        // noticed here; the caller has to test that line first.
        if (Tangent(v, goal) && mesh.LineWalkable(v.at, goal))
            push(goalNode, g[cur.node] + Planar(v.at, goal), cur.node);
        for (uint32_t e = v.firstEdge; e < v.firstEdge + v.edgeCount; ++e) {
            const Edge& edge = edges_[e];
            if (!closed[edge.to]) push(edge.to, g[cur.node] + edge.length, cur.node);
        }
    }
    return false;
}

}  // namespace df
