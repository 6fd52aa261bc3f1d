/*
 * Opens each of the three office levels with its desks owned and asks the navigation mesh of the
 * opened world for paths. The first test takes its places from every employee's
 * EmployeeMovementController and walks from the chair to each place and back. The second draws
 * random walkable points and holds FindPath against FindPathOnGrid. Both set what is owned before
 * Open, then read the mesh from the world's NavMeshSurface.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "behaviour/EmployeeMovementController.h"
#include "platform/navigation/NavMeshSurface.h"
#include "support/Office.h"

using namespace df::game;

// Every place an employee walks to is on the floor and reachable from every seat, in each office,
// with every desk bought; the walks themselves come with the employees' activities.
TEST(OfficeFloor, EverySeatReachesThePlannerTheDispenserAndTheOtherRoom) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        Office o;
        // Level 0 is filled with two desks and the other levels with five, so the highest slot is
        // 1 or 4.
        const int slots = level == 0 ? 2 : 5;
        for (int slot = 0; slot < slots; ++slot) o.Own(slot, Office::kEquipped | Office::kHired);
        o.Open(level);
        const auto* surface = o.world->FindObjectOfType<df::NavMeshSurface>();
        ASSERT_NE(surface, nullptr);
        const df::NavMesh& mesh = surface->Mesh();
        for (int slot = 0; slot < slots; ++slot) {
            SCOPED_TRACE(slot);
            const auto& e = *o.desk(slot).Employee->GetComponent<EmployeeMovementController>();
            std::vector<const df::SceneNode*> targets{e.Planner, e.Dispenser};
            // Level 2 adds two targets to the two that each level has, so a slot there is checked
            // on eight paths, four out and four back.
            if (level == 2) targets.insert(targets.end(), {e.ConferencePlanner, e.ConferenceChair});
            ASSERT_NE(e.Chair, nullptr);
            // Seats lie in their chairs, off the walkable floor; the way back ends on the seat itself.
            EXPECT_TRUE(mesh.OnSeat(e.Chair->Position()));
            for (const df::SceneNode* target : targets) {
                ASSERT_NE(target, nullptr);
                SCOPED_TRACE(target->Name());
                const glm::vec3 to = target->Position();
                // The conference chair is a seat like the desk chair, so it is asked for with
                // OnSeat; the other targets must be walkable themselves.
                EXPECT_TRUE(target == e.ConferenceChair ? mesh.OnSeat(to) : mesh.IsWalkable(to));
                const df::NavPath there = mesh.FindPath(e.Chair->Position(), to);
                EXPECT_EQ(there.status, df::NavPathStatus::Complete);
                // Compared exactly and in x and z alone: the path has to end on the target's own
                // spot, not merely close to it, while the target's height plays no part.
                EXPECT_EQ(glm::vec2(there.corners.back().x, there.corners.back().z), glm::vec2(to.x, to.z));
                const df::NavPath back = mesh.FindPath(to, e.Chair->Position());
                EXPECT_EQ(back.status, df::NavPathStatus::Complete);
                const glm::vec3 seat = e.Chair->Position();
                EXPECT_EQ(glm::vec2(back.corners.back().x, back.corners.back().z), glm::vec2(seat.x, seat.z));
            }
            // The same node, not just an equal one. The body must also be child 0, because it is
            // looked up by position and not by name.
            EXPECT_EQ(e.Dev_Chair, o.desk(slot).Chair);
            ASSERT_NE(e.Dev_Chair->Child(0), nullptr);
            EXPECT_EQ(e.Dev_Chair->Child(0)->Name(), "ChairBody");
            if (level == 2) {
                EXPECT_EQ(e.Conf_Chair->Child(0)->Name(), "ChairBody");
            }
            ASSERT_NE(e.Glass, nullptr);
            EXPECT_FALSE(e.Glass->ActiveSelf());
        }
    }
}

// Paths found over the corners are as short as those over the cells, and keep to walkable cells
// all along, between random walkable points of every office with every desk bought.
TEST(OfficeFloor, CornerPathsAreNoLongerThanCellPathsAndStayOnWalkableCells) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        Office o;
        for (int slot = 0; slot < (level == 0 ? 2 : 5); ++slot)
            o.Own(slot, Office::kEquipped | Office::kHired);
        o.Open(level);
        const df::NavMesh& mesh = o.world->FindObjectOfType<df::NavMeshSurface>()->Mesh();
        EXPECT_GT(mesh.CornerCount(), 8u);
        // A fixed seed for each level (7, 8 and 9) draws the same points on every run, so a
        // failure can be repeated.
        std::mt19937 rng(static_cast<unsigned>(level) + 7u);
        std::uniform_real_distribution<float> x(mesh.Floor().min.x, mesh.Floor().max.x);
        // The floor is a flat rectangle in two dimensions: its y is the world's z.
        std::uniform_real_distribution<float> z(mesh.Floor().min.y, mesh.Floor().max.y);
        // Draws over the whole floor rectangle and throws away points on blocked cells until one
        // is walkable.
        auto walkablePoint = [&] {
            for (;;) {
                const glm::vec3 p{x(rng), 0.0f, z(rng)};
                if (mesh.IsWalkable(p)) return p;
            }
        };
        int bent = 0;
        for (int i = 0; i < 300; ++i) {
            const glm::vec3 from = walkablePoint(), to = walkablePoint();
            SCOPED_TRACE(std::to_string(from.x) + "," + std::to_string(from.z) + " -> " +
                         std::to_string(to.x) + "," + std::to_string(to.z));
            const df::NavPath path = mesh.FindPath(from, to);
            const df::NavPath cells = mesh.FindPathOnGrid(from, to);
            // The grid search is the yardstick: both must agree on whether the goal is reached
            // before their lengths and ends mean anything. The 1e-4 below allows for float
            // rounding.
            ASSERT_EQ(path.status, cells.status);
            EXPECT_LE(path.Length(), cells.Length() + 1e-4f);
            EXPECT_EQ(path.corners.back(), cells.corners.back());
            // Two corners are a straight line, so a third means the path went round something.
            // More than 30 of the 300 must do so, or the test would prove little.
            bent += path.corners.size() > 2;
            for (size_t k = 1; k < path.corners.size(); ++k) {
                const glm::vec3 a = path.corners[k - 1], b = path.corners[k];
                // Tries 101 points on each leg, both ends included; a leg 5 units long is probed
                // every 0.05.
                for (int step = 0; step <= 100; ++step) {
                    const glm::vec3 p = a + (b - a) * (static_cast<float>(step) / 100.0f);
                    ASSERT_TRUE(mesh.IsWalkable(p)) << "corner " << k << " at " << p.x << "," << p.z;
                }
            }
        }
        EXPECT_GT(bent, 30);
    }
}
