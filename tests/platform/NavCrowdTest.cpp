#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/Navigation.h"
#include "support/Headless.h"

using namespace df;

namespace {

const NavFloor kFloor{{-5.0f, -5.0f}, {5.0f, 5.0f}, 0.0f};

float Planar(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

// A desk at the origin with two chairs behind it (towards +z), sat down into from behind.
NavMesh DeskWithTwoChairs() {
    auto chair = [](float x) {
        Aabb seat{{x - 0.3f, 0.0f, 0.55f}, {x + 0.3f, 1.0f, 1.15f}};
        seat.seat = true;
        seat.wayIn = {0.0f, 1.0f};
        return seat;
    };
    return NavMesh(kFloor, {{{-0.7f, 0.0f, -0.35f}, {0.7f, 0.8f, 0.35f}}, chair(-0.6f), chair(0.6f)});
}

bool CrossesAnotherBox(const NavMesh& mesh, const glm::vec3& a, const glm::vec3& b, const glm::vec3& seat) {
    for (const NavMesh::Footprint& f : mesh.Footprints()) {
        if (f.Contains(seat)) continue;
        for (int i = 0; i <= 200; ++i)
            if (f.Contains(a + (b - a) * (static_cast<float>(i) / 200.0f))) return true;
    }
    return false;
}

}  // namespace

// The walk to a seat ends on it, stepping in from its own side past nothing else; the walk away
// starts the same way out. Where the seat's side is a step behind a neighbour, the rest of the way
// still keeps to the floor.
TEST(NavSeats, TheLastStepIntoASeatAndTheFirstOutOfItCrossNothingElse) {
    const NavMesh mesh = DeskWithTwoChairs();
    const glm::vec3 seat{-0.6f, 0.0f, 0.85f};
    ASSERT_TRUE(mesh.OnSeat(seat));
    ASSERT_FALSE(mesh.IsWalkable(seat));
    const glm::vec3 places[] = {
        {0.0f, 0.0f, -2.0f}, {3.0f, 0.0f, 0.85f}, {-3.0f, 0.0f, 3.0f}, {2.0f, 0.0f, 3.0f}};
    for (const glm::vec3& place : places) {
        SCOPED_TRACE(std::to_string(place.x) + "," + std::to_string(place.z));
        const NavPath in = mesh.FindPath(place, seat);
        ASSERT_EQ(in.status, NavPathStatus::Complete);
        ASSERT_GE(in.corners.size(), 3u);
        const glm::vec3 last = in.corners.back(), before = in.corners[in.corners.size() - 2];
        EXPECT_EQ(glm::vec2(last.x, last.z), glm::vec2(seat.x, seat.z));
        EXPECT_GT(before.z, seat.z);  // from behind the chair
        for (size_t k = 1; k < in.corners.size(); ++k)
            EXPECT_FALSE(CrossesAnotherBox(mesh, in.corners[k - 1], in.corners[k], seat)) << "leg " << k;

        const NavPath out = mesh.FindPath(seat, place);
        ASSERT_EQ(out.status, NavPathStatus::Complete);
        ASSERT_GE(out.corners.size(), 2u);
        EXPECT_GT(out.corners[1].z, seat.z);
        for (size_t k = 1; k < out.corners.size(); ++k)
            EXPECT_FALSE(CrossesAnotherBox(mesh, out.corners[k - 1], out.corners[k], seat)) << "leg " << k;
    }
    // A desk is no seat: a goal on it still ends beside it.
    const NavPath toDesk = mesh.FindPath({0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(mesh.IsWalkable(toDesk.corners.back()));
}

namespace {

// An open floor with agents that join the surface's crowd when they become active.
struct NavCrowdTest : ::testing::Test {
    HeadlessWorld h;
    NavMeshSurface* surface = nullptr;
    std::vector<NavigationAgent*> agents;

    void Open(const std::vector<glm::vec3>& at) {
        h.world.RegisterScene("Floor", [&](Scene& s) {
            for (size_t i = 0; i < at.size(); ++i) {
                SceneNode& person = s.root->AddChild("Person" + std::to_string(i));
                person.SetLocalPosition(at[i]);
                agents.push_back(&person.AddComponent<NavigationAgent>());
            }
            SceneNode& pillar = s.root->AddChild("Pillar");
            pillar.SetLocalPosition({0.0f, 0.5f, 3.5f});
            pillar.AddComponent<BoxCollider>();
            surface = &s.root->AddComponent<NavMeshSurface>();
            surface->floor = kFloor;
            surface->Bake();
        });
        ASSERT_TRUE(h.world.LoadSceneNow("Floor"));
    }
    // Runs until nobody walks, checking the distance between every two agents each frame.
    float Walk(double seconds) {
        float closest = 1e9f;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            h.Frames(1);
            bool walking = false;
            for (size_t i = 0; i < agents.size(); ++i) {
                walking = walking || agents[i]->HasPath();
                for (size_t j = i + 1; j < agents.size(); ++j)
                    closest = std::min(closest, Planar(agents[i]->NextPosition(), agents[j]->NextPosition()));
            }
            if (!walking) break;
        }
        return closest;
    }
};

}  // namespace

TEST_F(NavCrowdTest, WalkersMeetingHeadOnOrCrossingPassEachOtherAndArrive) {
    Open({{-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -3.0f}, {1.2f, 0.0f, 2.4f}});
    ASSERT_EQ(surface->crowd->Agents().size(), 4u);
    const glm::vec3 goals[] = {
        {4.0f, 0.0f, 0.0f}, {-4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.4f}, {0.0f, 0.0f, -4.0f}};
    for (size_t i = 0; i < agents.size(); ++i) ASSERT_TRUE(agents[i]->SetDestination(goals[i]));
    EXPECT_GE(Walk(60.0), NavCrowd::minimumDistance - 1e-4f);
    for (size_t i = 0; i < agents.size(); ++i) {
        EXPECT_FALSE(agents[i]->HasPath()) << i;
        EXPECT_LT(Planar(agents[i]->NextPosition(), goals[i]), 1e-4f) << i;
    }
}

TEST_F(NavCrowdTest, AgentsSentToOneSpotGatherRoundItAndAStandingOneIsWalkedAround) {
    Open({{-3.0f, 0.0f, -3.0f},
          {3.0f, 0.0f, -3.0f},
          {-3.0f, 0.0f, 3.0f},
          {3.0f, 0.0f, 2.0f},
          {0.0f, 0.0f, 0.0f}});
    const glm::vec3 spot{0.0f, 0.0f, 2.5f};
    // The last one stands in the middle of everyone's way and stays there.
    for (size_t i = 0; i + 1 < agents.size(); ++i) ASSERT_TRUE(agents[i]->SetDestination(spot));
    EXPECT_GE(Walk(60.0), NavCrowd::minimumDistance - 1e-4f);
    EXPECT_LT(Planar(agents[0]->NextPosition(), spot), 1e-4f);  // the first there takes the spot
    for (size_t i = 0; i + 1 < agents.size(); ++i) {
        EXPECT_FALSE(agents[i]->HasPath()) << i;
        EXPECT_LT(Planar(agents[i]->NextPosition(), spot), 1.5f) << i;
        EXPECT_TRUE(surface->Mesh().IsWalkable(agents[i]->NextPosition())) << i;
    }
    EXPECT_EQ(glm::vec2(agents.back()->NextPosition().x, agents.back()->NextPosition().z), glm::vec2(0.0f));
}
