#pragma once
#include <string>
#include <string_view>

namespace df {
class SceneNode;
class World;
}  // namespace df

namespace app {

struct PathResult {
    df::SceneNode* node = nullptr;
    std::string error;  // why node is null
};

// A path is segments joined by '/'. The first names a node of the open scene or of the nodes that
// survive scene loads (breadth-first, first match, active or not). Each later segment is a name,
// looked for among the descendants of the node so far (breadth-first, first match), or #i, the
// child at index i of the node so far.
PathResult ResolvePath(const df::World& world, std::string_view path);

// The shortest path of names, from the node's own name up through its parents', that resolves
// back to the node.
std::string PathTo(const df::World& world, const df::SceneNode& node);

}  // namespace app
