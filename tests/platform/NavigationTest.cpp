#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"
#include "support/Headless.h"

using namespace df;

namespace {

const NavFloor kFloor{{-5.0f, -5.0f}, {5.0f, 5.0f}, 0.0f};
constexpr float kRadius = 0.25f;

Aabb Box(float x0, float z0, float x1, float z1) {
    return {{x0, 0.0f, z0}, {x1, 1.0f, z1}};
}

// An office floor with a 1 x 1 desk at the origin between the agent and its goal.
struct NavigationTest : ::testing::Test {
    HeadlessWorld h;
    NavMeshSurface* surface = nullptr;
    NavigationAgent* agent = nullptr;

    void SetUp() override {
        h.world.RegisterScene("Office", [this](Scene& s) {
            SceneNode& floor = s.root->AddChild("Floor");
            floor.AddComponent<BoxCollider>().size = {10.0f, 0.1f, 10.0f};
            floor.SetLocalPosition({0.0f, -0.05f, 0.0f});
            SceneNode& desk = s.root->AddChild("Desk");
            desk.SetLocalPosition({0.0f, 0.5f, 0.0f});
            desk.AddComponent<BoxCollider>();
            SceneNode& lamp = s.root->AddChild("Lamp");  // above head height
            lamp.SetLocalPosition({-2.0f, 2.5f, 0.0f});
            lamp.AddComponent<BoxCollider>();

            SceneNode& employee = s.root->AddChild("Employee");
            employee.SetLocalPosition({-3.0f, 0.35f, 0.0f});
            employee.AddComponent<BoxCollider>();  // its own body must not wall it in
            agent = &employee.AddComponent<NavigationAgent>();

            surface = &s.root->AddComponent<NavMeshSurface>();
            surface->floor = kFloor;
            surface->settings.agentRadius = kRadius;
            surface->Bake();
        });
        ASSERT_TRUE(h.world.LoadSceneNow("Office"));
    }
};

}  // namespace

TEST_F(NavigationTest, WalksAroundTheDeskAndStopsExactlyOnItsDestination) {
    // Neither the agent's own collider nor the lamp overhead blocks the floor.
    EXPECT_TRUE(surface->Mesh().IsWalkable(agent->Node().Position()));
    EXPECT_TRUE(surface->Mesh().IsWalkable({-2.0f, 0.0f, 0.0f}));
    const glm::vec3 goal{3.0f, 7.0f, 0.2f};
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
    EXPECT_TRUE(agent->HasPath());
    float previous = agent->RemainingDistance();
    EXPECT_GT(previous, std::hypot(6.0f, 0.2f) + 0.1f);  // the straight line is blocked

    int framesInArrivalBand = 0;
    int frames = 0;
    while (agent->HasPath() && frames < 60 * 30) {
        h.Frames(1);
        ++frames;
        const glm::vec3 p = agent->Node().Position();
        ASSERT_FALSE(std::abs(p.x) < 0.5f + kRadius && std::abs(p.z) < 0.5f + kRadius)
            << "inside the grown desk at frame " << frames << ": " << p.x << ", " << p.z;
        const float d = agent->RemainingDistance();
        if (agent->HasPath()) {
            ASSERT_LT(d, previous) << "frame " << frames;
            ASSERT_GT(d, 0.0f);
        }
        if (d > 0.0f && d <= 0.1f) ++framesInArrivalBand;
        previous = d;
    }
    EXPECT_GE(framesInArrivalBand, 1);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    const glm::vec3 end = agent->Node().Position();
    EXPECT_EQ(end.x, goal.x);
    EXPECT_EQ(end.z, goal.z);
    EXPECT_EQ(end.y, 0.35f);  // walks at the height it stood at
    EXPECT_EQ(agent->NextPosition(), end);
    EXPECT_EQ(agent->Destination(), end);

    h.Frames(5);
    EXPECT_EQ(agent->Node().Position(), end);
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
}

TEST_F(NavigationTest, NudgesAndOutsideMovesDoNotBreakArrival) {
    // Planning to where the agent stands leaves it standing, at an exact 0.
    ASSERT_TRUE(agent->SetDestination(agent->Node().Position()));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);

    // Moved by something else while idle: the next plan starts from there.
    agent->Node().SetPosition({-3.0f, 0.35f, 2.0f});
    ASSERT_TRUE(agent->SetDestination({-1.0f, 0.0f, 2.0f}));
    EXPECT_NEAR(agent->RemainingDistance(), 2.0f, 1e-5f);
    h.Frames(1);
    EXPECT_NEAR(agent->Node().Position().x, -3.0f + 1.0f / 60.0f, 1e-5f);
    EXPECT_EQ(agent->Node().Position().z, 2.0f);

    int frames = 0;
    while (agent->HasPath() && frames < 600) {
        glm::vec3 p = agent->NextPosition();
        p.z += 0.001f;  // the sideways push employees give each other
        agent->SetNextPosition(p);
        EXPECT_EQ(agent->Node().Position(), p);
        h.Frames(1);
        ++frames;
    }
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    EXPECT_EQ(agent->Node().Position().x, -1.0f);
    EXPECT_EQ(agent->Node().Position().z, 2.0f);

    // A nudge after arrival moves the agent but starts no walk.
    agent->SetNextPosition({-1.0f, 0.35f, 2.001f});
    h.Frames(1);
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    EXPECT_EQ(agent->Node().Position().z, 2.001f);

    ASSERT_TRUE(agent->SetDestination({2.0f, 0.0f, 2.0f}));
    h.Frames(10);
    const glm::vec3 stoppedAt = agent->Node().Position();
    agent->Stop();
    h.Frames(10);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    EXPECT_EQ(agent->Node().Position(), stoppedAt);
}

TEST_F(NavigationTest, GoalsInsideObstaclesOrWalledOffEndAtTheNearestPointInReach) {
    // Inside the desk: the nearest walkable cells lie just past its grown edge at z = 0.75.
    NavPath inDesk = surface->Mesh().FindPath({-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.3f});
    EXPECT_EQ(inDesk.status, NavPathStatus::Complete);
    EXPECT_NEAR(inDesk.corners.back().z, 0.85f, 1e-4f);
    EXPECT_LT(std::abs(inDesk.corners.back().x), 0.1f);

    // A pen with walls of 0.2 around (2.7, 0), reachable from nowhere.
    const NavMesh pen(kFloor,
                      {Box(2.0f, -1.0f, 4.0f, -0.8f), Box(2.0f, 0.8f, 4.0f, 1.0f),
                       Box(2.0f, -1.0f, 2.2f, 1.0f), Box(3.8f, -1.0f, 4.0f, 1.0f)},
                      {0.1f, kRadius});
    NavPath walledOff = pen.FindPath({-3.0f, 0.0f, 0.0f}, {2.7f, 0.0f, 0.0f});
    EXPECT_EQ(walledOff.status, NavPathStatus::Partial);
    const glm::vec3 end = walledOff.corners.back();
    EXPECT_TRUE(pen.IsWalkable(end));
    EXPECT_NEAR(end.x, 1.65f, 1e-4f);  // the first cell clear of the pen's near wall, grown to 1.75
    EXPECT_NEAR(end.z, 0.0f, 0.06f);

    // The agent follows such a path to its end like any other.
    agent->SetNavMesh(&pen);
    ASSERT_TRUE(agent->SetDestination({2.7f, 0.0f, 0.0f}));
    h.Seconds(15.0);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    EXPECT_EQ(agent->Node().Position().x, end.x);
    EXPECT_EQ(agent->Node().Position().z, end.z);

    // Starting inside an obstacle, the path first leads straight out of it.
    NavPath fromDesk = surface->Mesh().FindPath({0.0f, 0.0f, 0.3f}, {0.0f, 0.0f, 3.0f});
    ASSERT_GE(fromDesk.corners.size(), 2u);
    EXPECT_FALSE(surface->Mesh().IsWalkable(fromDesk.corners[0]));
    EXPECT_TRUE(surface->Mesh().IsWalkable(fromDesk.corners[1]));
    EXPECT_EQ(fromDesk.corners.back().z, 3.0f);
}

TEST(NavMeshTest, NeverSqueezesThroughTouchingCorners) {
    // Two boxes meeting at (3, 3); with no radius the gap between them is a single point. Half-unit
    // cells from 0 make the straight line cross grid corners exactly.
    const NavMesh mesh(NavFloor{{0.0f, 0.0f}, {8.0f, 8.0f}, 0.0f},
                       {Box(2.0f, 2.0f, 3.0f, 3.0f), Box(3.0f, 3.0f, 4.0f, 4.0f)}, {0.5f, 0.0f});
    NavPath path = mesh.FindPath({2.25f, 0.0f, 3.75f}, {3.75f, 0.0f, 2.25f});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_GT(path.Length(), 2.5f);  // round a box, not the 2.12 through the pinch
    for (const glm::vec3& c : path.corners) EXPECT_TRUE(mesh.IsWalkable(c));
}

TEST(NavMeshTest, NothingToWalkOnIsRefusedWithoutACrash) {
    HeadlessWorld h;
    NavigationAgent* agent = nullptr;
    h.world.RegisterScene(
        "Bare", [&](Scene& s) { agent = &s.root->AddChild("Employee").AddComponent<NavigationAgent>(); });
    h.world.LoadSceneNow("Bare");
    h.process.Log().TakeNew();

    EXPECT_FALSE(agent->SetDestination({1.0f, 0.0f, 1.0f}));  // no mesh in the scene
    EXPECT_EQ(h.process.Log().TakeNew().size(), 1u);

    NavMesh covered(kFloor, {Box(-6.0f, -6.0f, 6.0f, 6.0f)});
    agent->SetNavMesh(&covered);
    EXPECT_FALSE(agent->SetDestination({1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Invalid);

    NavMesh degenerate(NavFloor{{0.0f, 0.0f}, {0.0f, 3.0f}, 0.0f}, {});
    EXPECT_TRUE(degenerate.Empty());
    agent->SetNavMesh(&degenerate);
    EXPECT_FALSE(agent->SetDestination({1.0f, 0.0f, 1.0f}));
    h.Frames(3);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
}
