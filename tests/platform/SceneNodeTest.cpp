#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "support/Headless.h"

namespace {

struct Hierarchy : ::testing::Test {
    HeadlessWorld h;
    df::SceneNode* a = nullptr;
    df::SceneNode* b = nullptr;
    df::SceneNode* c = nullptr;
    void SetUp() override {
        h.world.RegisterScene("S", [&](df::Scene& s) {
            a = &s.root->AddChild("A");
            b = &a->AddChild("B");
            c = &b->AddChild("C");
        });
        h.world.LoadSceneNow("S");
        a->SetPosition({1, 0, 0});
    }
    bool Logged(const std::string& part) {
        const auto lines = h.process.Log().Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

}  // namespace

// A node under itself would leave the scene and own itself; the move is refused and changes nothing.
TEST_F(Hierarchy, ANodeCannotMoveUnderItselfOrItsDescendants) {
    struct Case {
        df::SceneNode* Hierarchy::*node;
        df::SceneNode* Hierarchy::*parent;
    };
    for (const Case k : {Case{&Hierarchy::a, &Hierarchy::a}, Case{&Hierarchy::a, &Hierarchy::b},
                         Case{&Hierarchy::a, &Hierarchy::c}, Case{&Hierarchy::b, &Hierarchy::c}}) {
        df::SceneNode* node = this->*k.node;
        df::SceneNode* was = node->Parent();
        EXPECT_FALSE(node->SetParent(this->*k.parent)) << node->Name();
        EXPECT_EQ(node->Parent(), was);
        EXPECT_TRUE(Logged("Node " + node->Name() + " cannot move under " + (this->*k.parent)->Name()));
    }
    EXPECT_EQ(a->ChildCount(), 1u);
    EXPECT_EQ(c->ChildCount(), 0u);
    EXPECT_EQ(h.world.FindNode("C"), c);

    EXPECT_TRUE(c->SetParent(a));  // upwards is a move like any other
    EXPECT_EQ(a->ChildCount(), 2u);
    EXPECT_FLOAT_EQ(c->Position().x, 1.0f);
}

// The newest tween of a kind has the node to itself: an older one, even a longer one, does not
// take the node back to its own target once the newer one is done. Other kinds go on beside it.
TEST_F(Hierarchy, ANewTweenOfAKindTakesOverTheNode) {
    df::Tweens& tweens = h.world.GetTweens();
    tweens.Move(*a, {10, 0, 0}, 2.0f);
    tweens.Rotate(*a, {0, 90, 0}, 2.0f);
    h.Seconds(0.5);
    const float reached = a->Position().x;
    tweens.Move(*a, {-10, 0, 0}, 0.5f);
    EXPECT_EQ(tweens.Count(), 2u);
    h.Frames(1);
    EXPECT_LT(a->Position().x, reached);
    h.Seconds(2.0);
    EXPECT_FLOAT_EQ(a->Position().x, -10.0f);
    EXPECT_NEAR(a->EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(tweens.Count(), 0u);
}
