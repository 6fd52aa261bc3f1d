#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneNode.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"

using namespace df;

namespace {

struct Plain : Behaviour {};
// A behaviour that others derive from and that lookups name, and one derived from it.
struct Pokable : Behaviour {
    using ComponentBase = Pokable;
    using ComponentBaseParent = Behaviour;
};
struct DoublePokable : Pokable {};

}  // namespace

TEST(ComponentLookup, FindsByOwnClassAndByTheBasesLookupsName) {
    SceneNode node;
    auto& text = node.AddComponent<Text>("hello");
    auto& panel = node.AddComponent<Panel>();
    auto& twice = node.AddComponent<DoublePokable>();
    auto& box = node.AddComponent<BoxCollider>();

    EXPECT_EQ(node.GetComponent<Text>(), &text);
    EXPECT_EQ(node.GetComponent<Panel>(), &panel);
    EXPECT_EQ(node.GetComponent<BoxCollider>(), &box);
    // The first behaviour in attach order, whatever its class; the derived one through its base.
    EXPECT_EQ(node.GetComponent<Behaviour>(), &panel);
    EXPECT_EQ(node.GetComponent<Pokable>(), &twice);
    EXPECT_EQ(node.GetComponent<DoublePokable>(), &twice);
    EXPECT_EQ(node.GetComponent<Component>(), &text);
    // Not there at all, and there only as a sibling class of the same base.
    EXPECT_EQ(node.GetComponent<Image>(), nullptr);
    EXPECT_EQ(node.GetComponent<Plain>(), nullptr);

    // A pointer that comes back from a lookup keeps the object's own address under the cast.
    EXPECT_EQ(static_cast<Behaviour*>(node.GetComponent<Pokable>()), &twice);
    EXPECT_EQ(ComponentAs<Behaviour>(&box), nullptr);
    EXPECT_EQ(ComponentAs<Behaviour>(static_cast<Component*>(&twice)), &twice);
    EXPECT_EQ(ComponentAs<Text>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentLookup, SearchesChildrenDepthFirstAfterTheNodeItself) {
    SceneNode root("Root");
    SceneNode& a = root.AddChild("A");
    SceneNode& deep = a.AddChild("Deep");
    SceneNode& b = root.AddChild("B");
    auto& inDeep = deep.AddComponent<Text>();
    b.AddComponent<Text>();
    EXPECT_EQ(root.GetComponentInChildren<Text>(), &inDeep);
    auto& own = root.AddComponent<Text>();
    EXPECT_EQ(root.GetComponentInChildren<Text>(), &own);
    EXPECT_EQ(root.GetComponentInChildren<Slider>(), nullptr);
}
