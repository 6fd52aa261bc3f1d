#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/ColliderRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "support/Headless.h"

using namespace df;

namespace {

std::vector<std::string>* g_events = nullptr;

struct Recorder : Behaviour {
    explicit Recorder(std::string tag) : tag(std::move(tag)) {}
    std::string tag;
    int updates = 0;
    void Note(const std::string& what) {
        if (g_events) g_events->push_back(tag + ":" + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (updates++ == 0) Note("Update");
    }
    void LateUpdate() override {
        if (updates == 1) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

struct WorldTest : ::testing::Test {
    HeadlessWorld h;
    std::vector<std::string> events;
    void SetUp() override { g_events = &events; }
    void TearDown() override { g_events = nullptr; }
};

}  // namespace

TEST_F(WorldTest, LifecycleRunsInOrderAndFollowsActivity) {
    Recorder* rec = nullptr;
    h.world.RegisterScene("A", [&](Scene& s) {
        auto& parent = s.root->AddChild("Parent");
        rec = &parent.AddChild("Child").AddComponent<Recorder>("r");
    });
    h.world.RegisterScene("B", [](Scene&) {});
    ASSERT_TRUE(h.world.LoadSceneNow("A"));
    EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start"}));
    h.Frames(1);
    EXPECT_EQ(events,
              (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));

    events.clear();
    SceneNode* parent = h.world.FindNode("Parent");
    parent->SetActive(false);
    EXPECT_FALSE(rec->Node().ActiveInHierarchy());
    EXPECT_TRUE(rec->Node().ActiveSelf());
    parent->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"r:OnDisable", "r:OnEnable"}));  // Start ran once only

    events.clear();
    h.world.LoadScene("B");
    EXPECT_EQ(h.world.ActiveSceneName(), "A");  // a load waits for the end of the frame
    h.Frames(1);
    EXPECT_EQ(h.world.ActiveSceneName(), "B");
    EXPECT_EQ(events, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
    EXPECT_EQ(h.world.FindNode("Parent"), nullptr);
}

TEST_F(WorldTest, PersistentNodesSurviveLoadsAndTemplatesInstantiate) {
    h.world.RegisterScene("A", [](Scene& s) { s.root->AddChild("Keeper").AddComponent<Recorder>("k"); });
    h.world.RegisterScene("B", [](Scene&) {});
    h.world.LoadSceneNow("A");
    h.world.DontDestroyOnLoad(*h.world.FindNode("Keeper"));
    h.world.LoadSceneNow("B");
    ASSERT_NE(h.world.FindNode("Keeper"), nullptr);
    EXPECT_NE(h.world.FindObjectOfType<Recorder>(), nullptr);

    Template make = [] {
        auto n = std::make_unique<SceneNode>("Made");
        n->AddComponent<Recorder>("m");
        return n;
    };
    events.clear();
    SceneNode& made = h.world.Instantiate(make, {1, 2, 3}, EulerToQuat({0, 90, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"m:Awake", "m:OnEnable"}));
    EXPECT_NEAR(made.Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(made.EulerAngles().y, 90.0f, 1e-3f);
}

namespace {
struct Ticker : Behaviour {
    int ticks = 0;
    int once = 0;
    Ticker() {
        DefineOperation("Tick", [this] { ++ticks; });
        DefineOperation("Once", [this] { ++once; });
    }
    void Start() override {
        InvokeRepeating("Tick", 1.0, 1.0);
        Invoke("Once", 0.5);
    }
};
}  // namespace

TEST_F(WorldTest, RepeatingCallsFallDueExactlyAndEndWithActivity) {
    Ticker* t = nullptr;
    h.world.RegisterScene("A", [&](Scene& s) { t = &s.root->AddChild("T").AddComponent<Ticker>(); });
    h.world.LoadSceneNow("A");
    h.Frames(59);  // Start ran with the load, at time 0
    EXPECT_EQ(t->ticks, 0);
    EXPECT_EQ(t->once, 1);
    h.Frames(1);
    EXPECT_EQ(t->ticks, 1);
    h.Seconds(3600.0);
    EXPECT_EQ(t->ticks, 3601);
    t->Node().SetActive(false);
    t->Node().SetActive(true);
    h.Seconds(5);
    EXPECT_EQ(t->ticks, 3601);  // deactivation ended the calls; Start does not run twice
}

TEST_F(WorldTest, ALongFrameRunsEachDueTimeOnce) {
    Ticker* t = nullptr;
    h.world.RegisterScene("A", [&](Scene& s) { t = &s.root->AddChild("T").AddComponent<Ticker>(); });
    h.world.LoadSceneNow("A");
    h.world.Step(0.1f);
    h.world.Step(3.5f);
    EXPECT_EQ(t->ticks, 3);
}

namespace {
struct Walker : Behaviour {
    std::vector<std::string> trace;
    Routine Walk() {
        trace.push_back("begin@" + std::to_string(GetWorld().Time().frameCount));
        co_await WaitNextFrame();
        trace.push_back("next@" + std::to_string(GetWorld().Time().frameCount));
        co_await WaitSeconds(1.0);
        trace.push_back("second@" + std::to_string(GetWorld().Time().frameCount));
        co_await WaitEndOfFrame();
        trace.push_back("end@" + std::to_string(GetWorld().Time().frameCount));
        co_await WaitSeconds(10.0);
        trace.push_back("never");
    }
};
}  // namespace

TEST_F(WorldTest, RoutinesRunToTheirFirstWaitAndStopWithTheirNode) {
    Walker* w = nullptr;
    h.world.RegisterScene("A", [&](Scene& s) { w = &s.root->AddChild("W").AddComponent<Walker>(); });
    h.world.LoadSceneNow("A");
    h.Frames(1);
    w->StartRoutine(w->Walk());
    EXPECT_EQ(w->trace, (std::vector<std::string>{"begin@1"}));
    h.Frames(1);
    EXPECT_EQ(w->trace.back(), "next@2");
    h.Frames(60);
    EXPECT_EQ(w->trace.back(), "end@62");
    EXPECT_EQ(w->trace[2], "second@62");
    w->Node().SetActive(false);
    w->Node().SetActive(true);
    h.Seconds(20);
    EXPECT_EQ(w->trace.size(), 4u);
}

TEST_F(WorldTest, TweensMoveAndEndQuietlyWhenTheirNodeGoes) {
    SceneNode* a = nullptr;
    h.world.RegisterScene("A", [&](Scene& s) { a = &s.root->AddChild("A"); });
    h.world.LoadSceneNow("A");
    h.world.GetTweens().Move(*a, {10, 0, 0}, 1.0f);
    h.Frames(30);
    EXPECT_GT(a->Position().x, 5.0f);  // eased: more than half way at half time
    EXPECT_LT(a->Position().x, 10.0f);
    h.Frames(30);
    EXPECT_FLOAT_EQ(a->Position().x, 10.0f);
    EXPECT_EQ(h.world.GetTweens().Count(), 0u);

    h.world.GetTweens().Rotate(*a, {0, 350, 0}, 1.0f);  // from 0 the short way is -10
    h.Frames(30);
    const float y = a->EulerAngles().y;
    EXPECT_TRUE(y > 350.0f && y < 360.0f) << y;
    h.world.GetTweens().MoveLocalZ(*a, 2.0f, 1.0f);
    h.world.Destroy(*a);
    h.Frames(61);
    EXPECT_EQ(h.world.GetTweens().Count(), 0u);
    EXPECT_EQ(h.world.FindNode("A"), nullptr);
}

namespace {
struct Clickable : Behaviour {
    int clicks = 0;
    void OnMouseDown() override { ++clicks; }
};
}  // namespace

TEST_F(WorldTest, APointerPressHitsTheClickAreaThroughTheCamera) {
    Clickable* near = nullptr;
    Clickable* far = nullptr;
    h.world.RegisterScene("A", [&](Scene& s) {
        s.root->AddChild("Camera").AddComponent<Camera>();
        auto& n = s.root->AddChild("Near");
        n.SetLocalPosition({0, 0, 5});
        n.AddComponent<BoxCollider>();
        near = &n.AddComponent<Clickable>();
        auto& f = s.root->AddChild("Far");
        f.SetLocalPosition({0, 0, 9});
        f.AddComponent<BoxCollider>();
        far = &f.AddComponent<Clickable>();
    });
    h.world.LoadSceneNow("A");
    Camera* cam = h.world.MainCamera();
    const glm::vec3 screen = cam->WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(screen.x, 640.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 360.0f, 1e-3f);
    h.world.Script().Tap({640, 360});
    h.Frames(2);
    EXPECT_EQ(near->clicks, 1);
    EXPECT_EQ(far->clicks, 0);
    h.world.Script().Tap({1270, 710});  // misses both
    h.Frames(2);
    EXPECT_EQ(near->clicks, 1);
}

TEST(Physics, RaycastHonoursLengthAndLayerMask) {
    SceneNode root("root");
    auto& box = root.AddChild("Box");
    box.SetLocalPosition({0, 0, 3});
    box.SetLayer(8);
    box.AddComponent<BoxCollider>();
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    auto hit = Raycast(root, ray, 5.0f, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, &box);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
    EXPECT_FALSE(Raycast(root, ray, 2.0f, kAllLayers));
    EXPECT_FALSE(Raycast(root, ray, 5.0f, -257));  // every layer but 8
    box.SetActive(false);
    EXPECT_FALSE(Raycast(root, ray, 5.0f, kAllLayers));
}

TEST(Physics, WorldCastsFollowMovesLayersActivityAndNewOrDestroyedColliders) {
    HeadlessWorld h;
    SceneNode* shelf = nullptr;
    SceneNode* near = nullptr;
    SceneNode* far = nullptr;
    h.world.RegisterScene("Room", [&](Scene& s) {
        shelf = &s.root->AddChild("Shelf");
        near = &shelf->AddChild("Near");
        near->SetLocalPosition({0, 0, 3});
        near->SetLayer(8);
        near->AddComponent<BoxCollider>();
        far = &s.root->AddChild("Far");
        far->SetLocalPosition({0, 0, 6});
        far->AddComponent<BoxCollider>();
    });
    ASSERT_TRUE(h.world.LoadSceneNow("Room"));
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    auto first = [&](int mask) {
        auto hit = h.world.Raycast(ray, 10.0f, mask);
        return hit ? hit->node->Name() + " " + std::to_string(hit->distance) : std::string("nothing");
    };
    const std::vector<std::pair<std::function<void()>, std::vector<std::string>>> steps = {
        {[] {}, {"Near 2.500000", "Far 5.500000"}},
        {[&] {
             near->SetLocalPosition({5, 0, 3});
         },
         {"Far 5.500000", "Far 5.500000"}},
        {[&] {
             near->SetLocalPosition({0, 0, 3});
         },
         {"Near 2.500000", "Far 5.500000"}},
        // A parent's move carries its child's collider along.
        {[&] {
             shelf->SetLocalPosition({0, 0, -2});
         },
         {"Near 0.500000", "Far 5.500000"}},
        {[&] {
             shelf->SetLocalScale({1, 1, 0.7f});
         },
         {"Far 5.500000", "Far 5.500000"}},  // the ray starts inside
        {[&] {
             shelf->SetLocalScale({1, 1, 1});
         },
         {"Near 0.500000", "Far 5.500000"}},
        {[&] { near->SetLayer(0); }, {"Near 0.500000", "Near 0.500000"}},
        {[&] { shelf->SetActive(false); }, {"Far 5.500000", "Far 5.500000"}},
        {[&] { shelf->SetActive(true); }, {"Near 0.500000", "Near 0.500000"}},
        {[&] {
             SceneNode& added = h.world.ActiveScene()->root->AddChild("Added");
             added.SetLocalPosition({0, 0, 0.5f});
             added.AddComponent<BoxCollider>().size = {1, 1, 0.5f};
         },
         {"Added 0.250000", "Added 0.250000"}},
        {[&] {
             h.world.Destroy(*h.world.FindNode("Added"));
             h.Frames(1);
         },
         {"Near 0.500000", "Near 0.500000"}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i].first();
        EXPECT_EQ(first(kAllLayers), steps[i].second[0]);
        EXPECT_EQ(first(-257), steps[i].second[1]);
    }
    EXPECT_EQ(h.world.Colliders().Size(), 2u);
}

TEST(Transform, EulerAnglesRoundTripAndWorldPositionsCompose) {
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(350, 5, 180)}) {
        glm::vec3 back = QuatToEuler(EulerToQuat(e));
        glm::quat a = EulerToQuat(e), b = EulerToQuat(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
    }
    SceneNode root("root");
    auto& parent = root.AddChild("p");
    parent.SetLocalPosition({1, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    auto& child = parent.AddChild("c");
    child.SetLocalPosition({0, 0, 1});
    EXPECT_NEAR(child.Position().x, 2.0f, 1e-5f);  // +Z turned 90 degrees about Y points along +X
    child.SetPosition({5, 5, 5});
    EXPECT_NEAR(child.Position().y, 5.0f, 1e-5f);
    EXPECT_EQ(root.FindDescendant("c"), &child);
    EXPECT_EQ(parent.Child(0), &child);
    EXPECT_EQ(parent.Child(1), nullptr);
}

TEST_F(WorldTest, APointerPressPressesTheTopmostControlUnderIt) {
    int lower = 0, upper = 0;
    h.world.RegisterScene("A", [&](Scene& s) {
        auto& canvas = s.root->AddChild("Canvas");
        canvas.AddComponent<Canvas>();
        auto control = [&canvas](const char* name, glm::vec2 at, int& count) {
            auto& n = canvas.AddChild(name);
            n.SetLocalPosition({at, 0.0f});
            n.AddComponent<RectTransform>().sizeDelta = {200.0f, 100.0f};
            n.AddComponent<Button>().onClick = [&count] { ++count; };
        };
        control("Lower", {300, 300}, lower);
        control("Upper", {350, 300}, upper);  // drawn later, over the lower one's right half
    });
    h.world.LoadSceneNow("A");
    h.world.Script().Tap({380, 300});
    h.Frames(2);
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(h.world.Ui().CurrentSelected(), h.world.FindNode("Upper"));
    h.world.Script().Tap({220, 300});
    h.Frames(2);
    EXPECT_EQ(lower, 1);
    h.world.Script().Tap({900, 600});  // on no control: nothing is selected any more
    h.Frames(2);
    EXPECT_EQ(h.world.Ui().CurrentSelected(), nullptr);
    h.world.FindNode("Upper")->SetActive(false);
    h.world.Script().Tap({380, 300});
    h.Frames(2);
    EXPECT_EQ(lower, 2);
}
