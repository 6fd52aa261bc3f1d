#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour/EmployeeMovementController.h"
#include "platform/navigation/NavMeshSurface.h"
#include "support/Office.h"

// Every place an employee walks to is on the floor and reachable from every seat, in each office,
// with every desk bought; the walks themselves come with the employees' activities.
TEST(OfficeFloor, EverySeatReachesThePlannerTheDispenserAndTheOtherRoom) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        Office o;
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
            if (level == 2) targets.insert(targets.end(), {e.ConferencePlanner, e.ConferenceChair});
            ASSERT_NE(e.Chair, nullptr);
            EXPECT_TRUE(mesh.IsWalkable(e.Chair->Position()));
            for (const df::SceneNode* target : targets) {
                ASSERT_NE(target, nullptr);
                SCOPED_TRACE(target->Name());
                EXPECT_TRUE(mesh.IsWalkable(target->Position()));
                const df::NavPath there = mesh.FindPath(e.Chair->Position(), target->Position());
                EXPECT_EQ(there.status, df::NavPathStatus::Complete);
                const df::NavPath back = mesh.FindPath(target->Position(), e.Chair->Position());
                EXPECT_EQ(back.status, df::NavPathStatus::Complete);
            }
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
