/*
 * Drives AnimationController through a headless world and checks what it reports: current and next
 * state, blend weights, triggers and log entries. Most tests share a fixture that loads one actor
 * on a small three-state graph; the last builds its own world around the employee graph. A test
 * sets parameters, which on their own move nothing, then advances frames so that the controller
 * can act on them. Times are worked out at 60 frames a second, so the expected states depend on
 * exact frame counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "scenes/EmployeeAnimationGraph.h"
#include "support/Headless.h"

using namespace df;
using namespace df::game;

namespace {

float WeightSum(const std::vector<AnimationWeight>& weights) {
    float sum = 0.0f;
    for (const AnimationWeight& w : weights) sum += w.weight;
    return sum;
}

// Stand (1 s loop) --go--> Run (0.5 s, held) --!go, no blend--> Stand; Stand --jump--> Hop (1 s loop);
// Hop --go, from half the clip on--> Stand.
AnimationGraph TestGraph() {
    // The order of the AddState calls matters: the first state is the one a controller enters, and
    // the indices follow it, here Stand 0, Run 1, Hop 2.
    AnimationGraph g;
    g.AddState("Stand", 1.0f);
    g.AddState("Run", 0.5f, false);
    g.AddState("Hop", 1.0f);
    g.AddBool("go");
    g.AddTrigger("jump");
    g.AddTransition("Stand", "Run", {{"go", true}}, 0.25f);
    g.AddTransition("Run", "Stand", {{"go", false}}, 0.0f);
    g.AddTransition("Stand", "Hop", {{"jump"}}, 0.1f);
    g.AddTransition("Hop", "Stand", {{"go", true}}, 0.0f, 0.5f);
    return g;
}

struct AnimationTest : ::testing::Test {
    AnimationGraph graph = TestGraph();  // outlives the world and its controllers
    AnimationGraph otherGraph;           // the same, for a test's second rig
    // Members are destroyed in reverse order, so standing below the graphs makes the world and its
    // controllers go first.
    HeadlessWorld h;
    // Filled by the scene's builder, so it is null until the scene has been loaded.
    AnimationController* anim = nullptr;

    void SetUp() override {
        h.world.RegisterScene("Stage", [this](Scene& s) {
            anim = &s.root->AddChild("Actor").AddComponent<AnimationController>(graph);
        });
        ASSERT_TRUE(h.world.LoadSceneNow("Stage"));
        // Drops whatever loading logged, so that a test which counts entries sees just its own.
        h.process.Log().TakeNew();
    }
};

}  // namespace

TEST_F(AnimationTest, StateSwitchesOnlyWhenTheBlendCompletes) {
    h.Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Stand");
    ASSERT_EQ(anim->Weights().size(), 1u);

    anim->SetBool("go", true);
    h.Frames(1);  // starts the 0.25 s blend: 15 frames
    // Below any weight, so the first pass holds even if the blend starts at 0.
    float previousRun = -1.0f;
    for (int frame = 0; frame < 15; ++frame) {
        ASSERT_TRUE(anim->IsInTransition()) << frame;
        EXPECT_EQ(anim->CurrentStateName(), "Stand");
        EXPECT_EQ(anim->NextStateName(), "Run");
        const auto weights = anim->Weights();
        ASSERT_EQ(weights.size(), 2u);
        EXPECT_EQ(weights[1].state, "Run");
        EXPECT_GT(weights[1].weight, previousRun);
        previousRun = weights[1].weight;
        EXPECT_FLOAT_EQ(WeightSum(weights), 1.0f);
        h.Frames(1);
    }
    // One frame started the blend and the loop ran 15 more: 15/60 s is the whole 0.25 s, so the
    // switch falls exactly here.
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_EQ(anim->CurrentStateName(), "Run");
    EXPECT_EQ(anim->NextStateName(), "");
    // 0.25 s into a clip of 0.5 s gives 0.5. Had Run started only after the blend, this would be
    // near 0.
    EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-4f);  // the destination plays during the blend
    const auto weights = anim->Weights();
    ASSERT_EQ(weights.size(), 1u);
    EXPECT_EQ(weights[0].weight, 1.0f);

    anim->SetBool("go", false);
    h.Frames(1);  // no blend time: at once
    EXPECT_EQ(anim->CurrentStateName(), "Stand");
    EXPECT_FALSE(anim->IsInTransition());
}

// Names kept for asking every frame answer for the graph each controller plays, as it stands.
TEST_F(AnimationTest, KeptStateNamesFollowEachGraphAndWhatItLearns) {
    // The same three names are asked of two graphs that number them differently: Stand is 0 in one
    // and 2 in the other, and Fly is missing from the first.
    const LookupName stand("Stand"), run("Run"), fly("Fly");
    // Another rig whose states stand at other indices, entered at "Fly".
    AnimationGraph& other = otherGraph;
    other.AddState("Fly", 1.0f);
    other.AddState("Run", 1.0f);
    other.AddState("Stand", 1.0f);
    AnimationController* flyer = nullptr;
    h.world.RegisterScene("Sky", [&](Scene& s) {
        s.root->AddChild("Actor").AddComponent<AnimationController>(graph);
        flyer = &s.root->AddChild("Flyer").AddComponent<AnimationController>(other);
    });
    ASSERT_TRUE(h.world.LoadSceneNow("Sky"));
    // The fixture's pointer still names the Stage actor, so it is fetched again from the scene
    // just loaded.
    anim = h.world.FindNode("Actor")->GetComponent<AnimationController>();
    // The second round asks again after each name has met both graphs, so an index remembered from
    // the wrong graph would show.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(anim->IsInState(stand));
        EXPECT_FALSE(anim->IsInState(run));
        EXPECT_FALSE(anim->IsInState(fly));
        EXPECT_TRUE(flyer->IsInState(fly));
        EXPECT_FALSE(flyer->IsInState(stand));
    }

    anim->SetBool("go", true);
    // The first frame starts the blend and the second is well inside its 15, so both states carry
    // a weight.
    h.Frames(2);
    const auto weights = anim->Weights();
    ASSERT_EQ(weights.size(), 2u);
    for (const AnimationWeight& w : weights) EXPECT_EQ(w.stateIndex, graph.FindState(w.state)) << w.state;
    // Longer than what is left of the 0.25 s blend, so Run has become the current state.
    h.Seconds(0.5);
    EXPECT_TRUE(anim->IsInState(run));
    EXPECT_FALSE(anim->IsInState(stand));

    // A failed lookup gives -1, and that answer must not stick: once Fly is added behind Stand,
    // Run and Hop, the same name object has to give 3, while the other graph still says 0.
    EXPECT_EQ(graph.ResolveState(fly), -1);
    graph.AddState("Fly", 1.0f);
    EXPECT_EQ(graph.ResolveState(fly), 3);
    EXPECT_EQ(other.ResolveState(fly), 0);
}

TEST_F(AnimationTest, TriggersWaitUntilATransitionUsesThem) {
    anim->SetBool("go", true);
    // The blend takes half of this. Run does not loop and has no way out while go is true, so the
    // actor stays there.
    h.Seconds(0.5);
    ASSERT_EQ(anim->CurrentStateName(), "Run");
    anim->SetTrigger("jump");  // nothing leaves Run on it
    h.Seconds(0.5);
    EXPECT_TRUE(anim->IsTriggerSet("jump"));

    anim->SetBool("go", false);
    h.Frames(1);  // back to Stand, and nothing more in the same advance
    EXPECT_EQ(anim->CurrentStateName(), "Stand");
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_TRUE(anim->IsTriggerSet("jump"));
    h.Frames(1);
    EXPECT_EQ(anim->NextStateName(), "Hop");
    // The trigger is used up when the blend starts, not when it ends.
    EXPECT_FALSE(anim->IsTriggerSet("jump"));
    h.Seconds(0.5);
    EXPECT_EQ(anim->CurrentStateName(), "Hop");

    // No frame passes between the two calls, so the reset works on the parameter itself and needs
    // no advance.
    anim->SetTrigger("jump");
    anim->ResetTrigger("jump");
    EXPECT_FALSE(anim->IsTriggerSet("jump"));
}

// Hop loops every 1 s and may leave at 0.5 of its clip. The clock runs 0.1, 0.7, 1.45, 1.55: go
// comes after 0.5 has passed, so the next chance is 1.5, which only the last step crosses.
TEST_F(AnimationTest, ExitTimeOfALoopWaitsForTheNextPassOfThatPoint) {
    anim->SetTrigger("jump");
    h.Frames(1);
    h.Seconds(0.1);  // blend done; Hop has played 0.1 s
    ASSERT_EQ(anim->CurrentStateName(), "Hop");
    h.Seconds(0.6);  // Hop at 0.7: past the exit point while go was false
    anim->SetBool("go", true);
    h.Seconds(0.75);  // at 1.45
    EXPECT_EQ(anim->CurrentStateName(), "Hop");
    h.Seconds(0.1);  // passes 1.5
    EXPECT_NE(anim->CurrentStateName(), "Hop");
}

TEST_F(AnimationTest, UnknownParametersAreLoggedOnceAndIgnored) {
    anim->SetBool("Fly", true);
    anim->SetBool("Fly", true);
    EXPECT_FALSE(anim->GetBool("Fly"));
    // A name of the wrong kind is treated like an unknown one: go stays false and the actor stays
    // in Stand.
    anim->SetTrigger("go");  // a bool, not a trigger
    anim->SetTrigger("go");
    h.Frames(2);
    EXPECT_EQ(anim->CurrentStateName(), "Stand");
    EXPECT_FALSE(anim->GetBool("go"));
    // Two misused names, two entries: the repeated calls add none.
    EXPECT_EQ(h.process.Log().TakeNew().size(), 2u);
}

TEST_F(AnimationTest, DeactivationReturnsToTheEntryState) {
    anim->SetBool("go", true);
    h.Seconds(0.5);
    ASSERT_EQ(anim->CurrentStateName(), "Run");
    // No frame runs between here and the checks, so switching off and on must itself reset both
    // the state and the parameters.
    anim->Node().SetActive(false);
    anim->Node().SetActive(true);
    EXPECT_EQ(anim->CurrentStateName(), "Stand");
    EXPECT_FALSE(anim->GetBool("go"));
}

TEST(EmployeeAnimationGraphTest, TheEmployeeRoutinesReachTheirStates) {
    HeadlessWorld h;
    AnimationController* anim = nullptr;
    h.world.RegisterScene("Desk", [&](Scene& s) {
        anim = &s.root->AddChild("Employee").AddComponent<AnimationController>(EmployeeAnimationGraph());
    });
    h.world.LoadSceneNow("Desk");
    EXPECT_EQ(anim->CurrentStateName(), "Idle Stand");

    // The parameter changes the employee's transitions make, in the order they make them.
    auto sitDown = [&] {
        // These helpers only set parameters and never advance the world, so the graph sees all of
        // one helper's changes together at the next frame.
        anim->SetBool("Stand_Idle", false);
        anim->SetTrigger("Stand_Sit");
        anim->SetBool("Sit_Idle", true);
    };
    auto startTyping = [&] {
        anim->SetBool("Typing", true);
        anim->SetBool("Sit_Idle", false);
    };
    auto startTalking = [&] {
        anim->SetBool("Talking", true);
        anim->SetBool("Sit_Idle", false);
    };
    auto stopWorking = [&] {
        // Clears both kinds of work, so the same step serves after typing and after talking.
        anim->SetBool("Talking", false);
        anim->SetBool("Typing", false);
        anim->SetBool("Sit_Idle", true);
    };
    auto standUp = [&] {
        anim->SetTrigger("Sit_Stand");
        anim->SetBool("Sit_Idle", false);
        anim->SetBool("Stand_Idle", true);
    };
    auto walk = [&] {
        anim->SetBool("Stand_Idle", false);
        anim->SetBool("Walking", true);
    };
    auto stopWalking = [&] {
        anim->SetBool("Stand_Idle", true);
        anim->SetBool("Walking", false);
    };
    auto drink = [&] {
        anim->SetTrigger("Drinking");
        anim->SetBool("Stand_Idle", false);
    };
    auto stopDrinking = [&] { anim->SetBool("Stand_Idle", true); };

    // Each step starts from the state the one before it left, so the order is part of the test.
    // The last entry sits down again to show that standing, walking and drinking leave nothing
    // behind that blocks a second round.
    const std::vector<std::pair<std::function<void()>, std::string>> steps{
        {sitDown, "Sit_Idle"},     {startTyping, "Typing"},
        {stopWorking, "Sit_Idle"}, {startTalking, "Talking"},
        {stopWorking, "Sit_Idle"}, {standUp, "Idle Stand"},
        {walk, "Walking"},         {stopWalking, "Idle Stand"},
        {drink, "Drinking"},       {stopDrinking, "Idle Stand"},
        {sitDown, "Sit_Idle"},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].first();
        // The routines wait one second after stopping work before they stand the employee up.
        h.Seconds(1.0);
        // One second must be enough for the whole change, blends included, since the next line
        // allows no transition to be still running.
        EXPECT_EQ(anim->CurrentStateName(), steps[i].second) << "step " << i;
        EXPECT_FALSE(anim->IsInTransition()) << "step " << i;
    }
    // Unknown parameters are logged, so an empty log shows that the graph knows each name used
    // above.
    EXPECT_EQ(h.process.Log().TakeNew().size(), 0u);
}
