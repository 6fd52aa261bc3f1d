#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/Headless.h"

using namespace df;

namespace {

// What a class takes part in follows from what it overrides, however it hides the override.
struct StepsNone : Behaviour {
    void Start() override {}
};
struct StepsUpdate : Behaviour {
    void Update() override {}
};
struct StepsBelowUpdate : StepsUpdate {};
struct StepsHidden : Behaviour {
private:
    void LateUpdate() override {}
};
struct StepsPresentAndUpdate : StepsUpdate {
    void OnPresent() final {}
};
constexpr unsigned kU = Behaviour::StepBit(Behaviour::kUpdateStep);
constexpr unsigned kL = Behaviour::StepBit(Behaviour::kLateUpdateStep);
constexpr unsigned kP = Behaviour::StepBit(Behaviour::kPresentStep);
static_assert(KindOf<Behaviour>::kind.frameSteps == 0);
static_assert(KindOf<StepsNone>::kind.frameSteps == 0);
static_assert(KindOf<StepsUpdate>::kind.frameSteps == kU);
static_assert(KindOf<StepsBelowUpdate>::kind.frameSteps == kU);
static_assert(KindOf<StepsHidden>::kind.frameSteps == kL);
static_assert(KindOf<StepsPresentAndUpdate>::kind.frameSteps == (kU | kP));

std::vector<std::string>* g_calls = nullptr;

struct Note : Behaviour {
    Note(std::string tag, bool update, bool late) : tag(std::move(tag)), update(update), late(late) {}
    std::string tag;
    bool update, late;
    std::function<void()> onUpdate;
    void Update() override {
        if (update) g_calls->push_back(tag + ".U");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (late) g_calls->push_back(tag + ".L");
    }
    void OnPresent() override { g_calls->push_back(tag + ".P"); }
};

// Only LateUpdate, and only because it says so: its class overrides Update too.
struct LateOnly : Note {
    explicit LateOnly(std::string tag) : Note(std::move(tag), true, true) { SetFrameSteps(kL); }
};

struct FrameSteps : ::testing::Test {
    HeadlessWorld h;
    std::vector<std::string> calls;
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
};

}  // namespace

TEST_F(FrameSteps, EachStepCallsItsBehavioursInTheOrderTheyWereEnabled) {
    Note *a = nullptr, *b = nullptr, *c = nullptr;
    h.world.RegisterScene("S", [&](Scene& s) {
        a = &s.root->AddChild("A").AddComponent<Note>("a", true, true);
        s.root->AddChild("Plain").AddComponent<StepsNone>();
        b = &s.root->AddChild("B").AddComponent<LateOnly>("b");
        c = &s.root->AddChild("C").AddComponent<Note>("c", true, true);
    });
    ASSERT_TRUE(h.world.LoadSceneNow("S"));
    h.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.U", "c.U", "a.L", "b.L", "c.L"}));

    // Enabled again, a behaviour comes last in every step it takes part in.
    calls.clear();
    a->Node().SetActive(false);
    a->Node().SetActive(true);
    h.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.U", "a.U", "b.L", "c.L", "a.L"}));

    // Disabled by another's Update, it misses the rest of the frame; Present reaches the others.
    calls.clear();
    c->onUpdate = [&] { b->Node().SetActive(false); };
    h.Frames(1);
    h.world.Present();
    EXPECT_EQ(calls, (std::vector<std::string>{"c.U", "a.U", "c.L", "a.L", "c.P", "a.P"}));

    // Enabled by another's Update, it joins what is left of the frame; destroyed, it is called no more.
    calls.clear();
    c->onUpdate = [&] { b->Node().SetActive(true); };
    h.Frames(1);
    c->onUpdate = nullptr;
    h.world.Destroy(a->Node());
    h.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.U", "a.U", "c.L", "a.L", "b.L", "c.U", "c.L", "b.L"}));
}
