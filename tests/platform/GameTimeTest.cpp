#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Headless.h"

using namespace df;

namespace {

// Notes the game time of every call of a one-second repeating call, and counts its frames.
struct Clocked : Behaviour {
    std::vector<double> calls;
    int updates = 0;
    int routineSteps = 0;
    Clocked() {
        DefineOperation("Tick", [this] { calls.push_back(GetWorld().Time().time); });
    }
    void Start() override { InvokeRepeating("Tick", 1.0, 1.0); }
    void Update() override { ++updates; }
    Routine EveryFrameAndSecond() {
        for (;;) {
            co_await WaitNextFrame();
            ++routineSteps;
            co_await WaitSeconds(0.5);
            ++routineSteps;
            co_await WaitEndOfFrame();
            ++routineSteps;
        }
    }
};

struct GameTime : ::testing::Test {
    HeadlessWorld h;
    Clocked* c = nullptr;
    SceneNode* moved = nullptr;
    void SetUp() override {
        h.world.RegisterScene("A", [this](Scene& s) {
            c = &s.root->AddChild("C").AddComponent<Clocked>();
            moved = &s.root->AddChild("Moved");
        });
        h.world.LoadSceneNow("A");
    }
};

}  // namespace

TEST_F(GameTime, EverySpeedPassesThroughTheSameTimesAsOneX) {
    // The calls of an hour at 1x, and the same hour at each speed in fewer frames.
    HeadlessWorld one;
    Clocked* reference = nullptr;
    one.world.RegisterScene("A",
                            [&](Scene& s) { reference = &s.root->AddChild("C").AddComponent<Clocked>(); });
    one.world.LoadSceneNow("A");
    one.Frames(3600 * 60);
    ASSERT_EQ(reference->calls.size(), 3600u);

    // The HUD's speeds divide the frame rate, so their frames land on every whole second.
    for (int speed : {2, 4}) {
        SCOPED_TRACE(speed);
        HeadlessWorld fast;
        Clocked* f = nullptr;
        fast.world.RegisterScene("A", [&](Scene& s) { f = &s.root->AddChild("C").AddComponent<Clocked>(); });
        fast.world.LoadSceneNow("A");
        fast.world.SetTimeScale(speed);
        fast.Frames(3600 * 60 / speed);
        EXPECT_EQ(fast.world.Time().time, 3600.0);
        EXPECT_EQ(f->calls, reference->calls);  // every call at the very same game time
        EXPECT_EQ(f->updates, 3600 * 60 / speed);
    }
}

TEST_F(GameTime, APauseStopsTimedCallsRoutinesAndMotionButNotTheFrames) {
    c->StartRoutine(c->EveryFrameAndSecond());
    h.world.GetTweens().Move(*moved, {10, 0, 0}, 2.0f);
    h.Frames(30);
    const std::vector<double> calls = c->calls;
    const int steps = c->routineSteps;
    const glm::vec3 at = moved->Position();
    const double time = h.world.Time().time;
    const int updates = c->updates;

    h.world.SetPaused(true);
    h.Frames(600);
    h.Seconds(5.0);  // game seconds: none pass, so no frame runs
    EXPECT_EQ(h.world.Time().time, time);
    EXPECT_EQ(h.world.Time().deltaTime, 0.0f);
    EXPECT_EQ(c->calls, calls);
    EXPECT_EQ(c->routineSteps, steps);
    EXPECT_EQ(moved->Position(), at);
    EXPECT_EQ(c->updates, updates + 600);  // the game still sees its frames and input

    h.world.SetPaused(false);
    h.Frames(30);  // one second of game time since the start, as if the pause had not been
    EXPECT_EQ(c->calls, (std::vector<double>{1.0}));
    EXPECT_GT(c->routineSteps, steps);
    EXPECT_GT(moved->Position().x, at.x);
}

TEST_F(GameTime, VariableFramesScaleTooAndAPausedFrameIsEmpty) {
    h.world.SetTimeScale(4);
    h.world.Step(0.25f);
    EXPECT_DOUBLE_EQ(h.world.Time().time, 1.0);
    EXPECT_FLOAT_EQ(h.world.Time().deltaTime, 1.0f);
    EXPECT_EQ(c->calls.size(), 1u);
    h.world.SetPaused(true);
    h.world.Step(10.0f);
    EXPECT_DOUBLE_EQ(h.world.Time().time, 1.0);
    EXPECT_EQ(c->calls.size(), 1u);
    h.world.SetTimeScale(0);  // not a speed: the slowest there is
    EXPECT_EQ(h.world.TimeScale(), 1);
}
