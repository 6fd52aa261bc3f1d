/*
 * Turns text paths into scene nodes and nodes back into text paths. ResolvePath walks the segments
 * from left to right, keeping the node reached so far. PathTo tries candidate paths through
 * ResolvePath until one leads back to the node, so a change in how names are searched also changes
 * the paths it gives.
 */
#include "app/NodePath.h"

#include <charconv>

#include "platform/core/SceneNode.h"
#include "platform/core/World.h"

namespace app {

namespace {

PathResult Fail(std::string error) {
    return PathResult{nullptr, std::move(error)};
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

}  // namespace

PathResult ResolvePath(const df::World& world, std::string_view path) {
    df::SceneNode* node = nullptr;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // The part already resolved, without its trailing slash, for the messages: in "a/b/#2",
        // when start is 4, it is "a/b".
        const std::string_view sofar = path.substr(0, start == 0 ? 0 : start - 1);
        // Catches "", "/a", "a//b" and "a/", and makes front() below valid.
        if (segment.empty()) return Fail("empty segment in path " + Quoted(path));

        if (segment.front() == '#') {
            if (!node) return Fail("path " + Quoted(path) + " must start with a node name");
            size_t index = 0;
            const char* first = segment.data() + 1;
            const char* last = segment.data() + segment.size();
            auto [end, error] = std::from_chars(first, last, index);
            // "#", "#-1" and "#2x" all fail here: the index is unsigned and must fill the rest of
            // the segment.
            if (first == last || error != std::errc() || end != last)
                return Fail("bad child index " + Quoted(segment) + " in path " + Quoted(path));
            if (index >= node->ChildCount())
                return Fail(Quoted(sofar) + " has no child " + std::string(segment) + " (it has " +
                            std::to_string(node->ChildCount()) + ")");
            node = node->Child(index);
        } else if (!node) {
            node = world.FindNode(segment);
            if (!node) return Fail("no node " + Quoted(segment));
        } else {
            node = node->FindDescendant(segment);
            if (!node) return Fail("no node " + Quoted(segment) + " under " + Quoted(sofar));
        }

        if (slash == std::string_view::npos) return PathResult{node, {}};
        start = slash + 1;
    }
}

std::string PathTo(const df::World& world, const df::SceneNode& node) {
    std::string path = node.Name();
    const df::SceneNode* top = &node;
    // Compares addresses, not names: a path that reaches another node of the same name fails the
    // test, and the next parent's name is put in front.
    for (const df::SceneNode* n = node.Parent(); ResolvePath(world, path).node != &node; n = n->Parent()) {
        // Above the scene's own top nodes there is nothing a path can name.
        if (!n || !n->Parent()) {
            path.clear();
            break;
        }
        path = n->Name() + "/" + path;
        top = n;
    }
    // An empty path means every candidate of names up to top led elsewhere or nowhere.
    if (!path.empty()) return path;
    // Siblings of one name: the top node's name, then each child's place under its parent.
    std::string places;
    // Climbs from the node to top, putting each index in front: the second child of top's first
    // child gives "/#0/#1".
    for (const df::SceneNode* n = &node; n != top; n = n->Parent()) {
        const df::SceneNode& parent = *n->Parent();
        size_t i = 0;
        while (i < parent.ChildCount() && parent.Child(i) != n) ++i;
        places = "/#" + std::to_string(i) + places;
    }
    return top->Name() + places;
}

}  // namespace app
