#include <gtest/gtest.h>

#include <string>

#include "ConsoleFixture.h"
#include "app/NodePath.h"
#include "platform/core/SceneNode.h"

using console_fixture::ConsoleRig;

namespace {

std::string LabelAt(const df::World& world, const std::string& path) {
    app::PathResult r = app::ResolvePath(world, path);
    if (!r.node) return "error: " + r.error;
    const auto* text = r.node->GetComponent<df::Text>();
    return text ? text->text : r.node->Name();
}

}  // namespace

TEST(NodePath, NamesAreFoundBreadthFirstAndIndicesCountChildren) {
    ConsoleRig rig;
    const df::World& world = rig.game->World();
    const struct {
        const char* path;
        const char* found;
    } cases[] = {
        {"Label", "top label"},    // shallower than the rows' labels, which come first in order
        {"Panel/Label", "first"},  // first among the panel's descendants
        {"Panel/#1/Label", "second"}, {"Panel/#1/#0", "second"},
        {"Canvas/#0/#1/Bar", "Bar"},  {"Inner", "Inner"},  // inactive nodes are found too
        {"Keeper/Label", "kept"},  // after the open scene, the nodes that survive loads
        {"Row/Label", "first"},
    };
    for (const auto& c : cases) EXPECT_EQ(LabelAt(world, c.path), c.found) << c.path;
}

TEST(NodePath, FailuresSayWhatIsMissing) {
    ConsoleRig rig;
    const df::World& world = rig.game->World();
    const struct {
        const char* path;
        const char* error;
    } cases[] = {
        {"Nope", "no node \"Nope\""},
        {"Panel/Nope", "no node \"Nope\" under \"Panel\""},
        {"Panel/#2", "\"Panel\" has no child #2 (it has 2)"},
        {"Panel/#1/Bar/#0", "\"Panel/#1/Bar\" has no child #0 (it has 0)"},
        {"Panel/#x", "bad child index \"#x\" in path \"Panel/#x\""},
        {"Panel/#", "bad child index \"#\" in path \"Panel/#\""},
        {"Panel/#-1", "bad child index \"#-1\" in path \"Panel/#-1\""},
        {"#0", "path \"#0\" must start with a node name"},
        {"Panel//Row", "empty segment in path \"Panel//Row\""},
        {"Panel/", "empty segment in path \"Panel/\""},
        {"", "empty segment in path \"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(LabelAt(world, c.path), std::string("error: ") + c.error) << c.path;
}

// The console's answer for a node (the focus, say) leads back to that node, as short as it can.
TEST(NodePath, ThePathToANodeResolvesBackToItEvenAmongNamesakes) {
    ConsoleRig rig;
    const df::World& world = rig.game->World();
    const struct {
        const char* node;
        const char* path;
    } cases[] = {
        {"Inner", "Inner"},
        {"Panel/Label", "Row/Label"},           // the first row's label: its row's name is enough
        {"Panel/#1/Label", "Canvas/#0/#1/#0"},  // a namesake row under a namesake panel: by place
        {"Keeper/Label", "Keeper/Label"},
    };
    for (const auto& c : cases) {
        const df::SceneNode* node = app::ResolvePath(world, c.node).node;
        ASSERT_NE(node, nullptr) << c.node;
        const std::string path = app::PathTo(world, *node);
        EXPECT_EQ(app::ResolvePath(world, path).node, node) << c.node << " -> " << path;
        EXPECT_EQ(path, c.path) << c.node;
    }
}
