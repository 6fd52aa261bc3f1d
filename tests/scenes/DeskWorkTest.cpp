// What a desk shows of the work at it: the monitor, and the things its owner keeps on it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "behaviour/EmployeeMovementController.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Input.h"
#include "scenes/MonitorCode.h"
#include "support/Office.h"

using namespace df::game;

namespace {

MonitorCode& Screen(Office& o, int slot) {
    return *o.desk(slot).Computer->GetComponent<MonitorCode>();
}

bool SeatedAtDesk(Office& o, int slot) {
    const auto& e = *o.desk(slot).Employee->GetComponent<EmployeeMovementController>();
    return e.isSeated && !e.isPerformingTask;
}

}  // namespace

TEST(DeskWork, ScreensShowCodeWhileTypingAndGoToStandbyWhileTheDeskIsEmpty) {
    Office o;
    o.Own(0, Office::kEquipped | Office::kHired);
    o.store().SetString(Keys::EmployeeProject(0), "1,");
    o.Own(1, Office::kEquipped);  // nobody hired at desk 1
    o.Open(0);
    const glm::vec4 lit = o.desk(0).Computer->render.color;
    o.Seconds(5.0);  // typing from 3 s

    MonitorCode& working = Screen(o, 0);
    EXPECT_EQ(o.desk(0).Computer->render.material, "screen_code");
    EXPECT_FLOAT_EQ(working.Glow(), 1.0f);
    EXPECT_EQ(o.desk(0).Computer->render.color, lit);
    MonitorCode& vacant = Screen(o, 1);
    EXPECT_EQ(o.desk(1).Computer->render.material, "screen");
    EXPECT_FLOAT_EQ(vacant.Glow(), MonitorCode::kStandby);
    EXPECT_NEAR(o.desk(1).Computer->render.color.r, lit.r * MonitorCode::kStandby, 1e-4f);
    EXPECT_FLOAT_EQ(o.desk(1).Computer->render.color.a, lit.a);

    // Off to the planner: the screen stays lit while its employee is still in the seat, then fades
    // out over its fade time once the seat is left, and wakes again when they are back.
    o.world->Script().PressKey(df::Key::Alpha1);
    o.Seconds(1.0);
    EXPECT_EQ(o.desk(0).Computer->render.material, "screen");
    EXPECT_FLOAT_EQ(working.Glow(), 1.0f);
    bool left = false;
    for (int i = 0; i < 60 * 10 && !left; ++i) {
        o.Frames(1);
        left = working.Glow() < 1.0f;
    }
    ASSERT_TRUE(left);
    o.Seconds(MonitorCode::kFadeSeconds * 0.5);
    EXPECT_GT(working.Glow(), MonitorCode::kStandby);
    EXPECT_LT(working.Glow(), 1.0f);
    o.Seconds(MonitorCode::kFadeSeconds * 0.6);
    EXPECT_FLOAT_EQ(working.Glow(), MonitorCode::kStandby);

    bool back = false;
    for (int i = 0; i < 120 && !back; ++i) {
        o.Seconds(0.5);
        back = SeatedAtDesk(o, 0);
    }
    ASSERT_TRUE(back);
    o.Seconds(MonitorCode::kFadeSeconds + 0.1);
    EXPECT_FLOAT_EQ(working.Glow(), 1.0f);
}

// The things on a desk belong to its slot: the same in every office, different from desk to desk,
// and all on the desk's top, clear of the keyboard and the monitor.
TEST(DeskWork, EachDeskKeepsItsOwnThingsOnItsTopInEveryOffice) {
    struct Thing {
        std::string name;
        glm::vec3 local;
        glm::vec4 colour;
    };
    std::vector<std::vector<Thing>> before;
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        Office o;
        for (int slot = 0; slot < 5; ++slot) o.Own(slot, Office::kEquipped);
        o.Open(level);
        std::set<std::string> mugColours;
        int plants = 0;
        std::vector<std::vector<Thing>> things(5);
        for (int slot = 0; slot < 5; ++slot) {
            SCOPED_TRACE(slot);
            df::SceneNode& desk = o.desk(slot).Node();
            // The slot's equipment stays its first three children.
            ASSERT_EQ(desk.Child(0), o.desk(slot).Chair);
            ASSERT_EQ(desk.Child(1), o.desk(slot).Keyboard);
            ASSERT_EQ(desk.Child(2), o.desk(slot).Computer);
            const df::SceneNode* mug = desk.FindDescendant("Mug");
            const df::SceneNode* papers = desk.FindDescendant("Papers");
            ASSERT_NE(mug, nullptr);
            ASSERT_NE(papers, nullptr);
            EXPECT_GE(papers->ChildCount(), 1u);
            EXPECT_LE(papers->ChildCount(), 3u);
            const glm::vec4 c = mug->render.color;
            mugColours.insert(std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b));
            const df::SceneNode* plant = desk.FindDescendant("DeskPlant");
            plants += plant != nullptr;

            const glm::mat4 toDesk = glm::inverse(desk.LocalToWorld());
            for (const df::SceneNode* n : {mug, papers, plant}) {
                if (!n) continue;
                things[static_cast<size_t>(slot)].push_back({n->Name(), n->LocalPosition(), n->render.color});
                const glm::vec3 p = glm::vec3(toDesk * glm::vec4(n->Position(), 1.0f));
                EXPECT_LT(std::abs(p.x), 0.7f) << n->Name();
                EXPECT_LT(std::abs(p.z), 0.35f) << n->Name();
                EXPECT_GE(p.y, 0.77f - 1e-4f) << n->Name();
                EXPECT_LT(p.y, 0.9f) << n->Name();
                // Clear of the keyboard (0.45 wide) and the monitor's foot in the middle.
                EXPECT_GT(std::abs(p.x), 0.3f) << n->Name();
            }
        }
        EXPECT_EQ(mugColours.size(), 5u);
        EXPECT_EQ(plants, 2);
        if (!before.empty()) {
            for (size_t slot = 0; slot < 5; ++slot) {
                ASSERT_EQ(things[slot].size(), before[slot].size()) << slot;
                for (size_t i = 0; i < things[slot].size(); ++i) {
                    EXPECT_EQ(things[slot][i].name, before[slot][i].name);
                    EXPECT_EQ(things[slot][i].local, before[slot][i].local);
                    EXPECT_EQ(things[slot][i].colour, before[slot][i].colour);
                }
            }
        }
        before = things;
    }
}
