#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace df {

class NavMesh;

// Points just off the outer corners of the floor's blocked areas, and which of them see each other
// along walkable cells. A shortest way over the floor turns only at such corners, so a search over
// these few points and the way's two ends stands in for one over every cell: on an office floor
// some forty points instead of ten thousand cells.
class CornerGraph {
public:
    void Build(const NavMesh& mesh);
    // The corners a shortest way from start to goal turns at (neither end included); false when
    // the graph knows no way, and the caller searches the cells instead. Both ends must lie in
    // walkable cells.
    bool Find(const NavMesh& mesh, const glm::vec3& start, const glm::vec3& goal,
              std::vector<glm::vec3>& via) const;
    size_t Size() const { return vertices_.size(); }

private:
    struct Vertex {
        glm::vec3 at;
        glm::vec2 corner;   // x and z of the blocked area's corner
        glm::vec2 outward;  // the diagonal pointing away from the blocked area there
        int component;
        uint32_t firstEdge;
        uint32_t edgeCount;
    };
    struct Edge {
        uint32_t to;
        float length;
    };
    // Whether a way from `from` can turn round one of the vertex's corners: the line from there
    // touches the blocked area at the corner without entering it.
    bool Tangent(const Vertex& v, const glm::vec3& from) const;

    std::vector<Vertex> vertices_;
    std::vector<Edge> edges_;
};

}  // namespace df
