/*
 * Checks that an office opens with what the store says is owned. Most tests fill the store first
 * and open the office after, because the scene is set up from the store as it opens; Slot() then
 * turns one desk's place into six marks to compare. Bad levels and values of the wrong type must
 * be read around and left in the store. The last test goes from a tap on the screen through the
 * camera to a desk.
 */
#include <gtest/gtest.h>

#include "office/DispenserManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Camera.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "support/Office.h"

using namespace df::game;

namespace {

// What the player sees of one slot: desk, chair, keyboard, computer, employee, motivation bar.
std::string Slot(Office& o, int i) {
    const std::string id = std::to_string(i);
    df::SceneNode* desk = o.Find("Desk" + id);
    // A desk that is not owned is still a node, only inactive, and gives "------"; "none" means
    // the scene has no such desk.
    if (!desk) return "none";
    std::string seen;
    // A dash stands for a node that is missing or switched off. ActiveSelf() leaves the parent
    // out, so a keyboard under an inactive desk still gives its K, as in "--K-EB" below.
    auto mark = [&](df::SceneNode* n, char c) { seen += n && n->ActiveSelf() ? c : '-'; };
    mark(desk, 'D');
    for (size_t c = 0; c < 3; ++c) mark(desk->Child(c), "CKM"[c]);
    mark(o.Find("Employee" + id), 'E');
    mark(o.Find("MotivationBar" + id), 'B');
    return seen;
}

}  // namespace

TEST(Restoration, TheOfficeShowsWhatTheStoreSaysIsOwned) {
    struct Case {
        const char* name;
        int level;
        std::function<void(Office&)> setUp;
        std::vector<std::string> slots;
    };
    const std::vector<Case> cases = {
        {"empty store", 0, [](Office&) {}, {"------", "------"}},
        {"one full slot",
         0,
         [](Office& o) { o.Own(0, Office::kEquipped | Office::kHired); },
         {"DCKMEB", "------"}},
        {"slots carried into the next office",
         1,
         [](Office& o) {
             o.Own(0, Office::kEquipped | Office::kHired);
             o.Own(1);
         },
         {"DCKMEB", "D-----", "------", "------", "------"}},
        {"level 0 ignores slot 2",
         0,
         [](Office& o) { o.Own(2, Office::kEquipped | Office::kHired); },
         {"------", "------"}},
        {"an employee who left",
         0,
         [](Office& o) {
             o.Own(1, Office::kEquipped);
             o.store().SetInt(Keys::EmployeeId(1), 0);
         },
         {"------", "DCKM--"}},
        {"each flag on its own",
         0,
         [](Office& o) {
             o.store().SetInt(Keys::KeyboardId(0), 1);
             o.store().SetInt(Keys::EmployeeId(0), 1);
             o.store().SetInt(Keys::DeskId(1), 2);  // only 1 means owned
         },
         {"--K-EB", "------"}},
    };
    for (const Case& c : cases) {
        Office o;
        c.setUp(o);
        o.Open(c.level);
        for (size_t i = 0; i < c.slots.size(); ++i)
            EXPECT_EQ(Slot(o, static_cast<int>(i)), c.slots[i]) << c.name;
    }
}

TEST(Restoration, TheBarShowsTheStoredMotivation) {
    Office o;
    o.Own(0, Office::kEquipped | Office::kHired);
    o.store().SetFloat(Keys::Motivation(0), 0.6f);
    o.Open(0);
    EXPECT_FLOAT_EQ(o.employee(0).MotivationLevelBar->fillAmount, 0.6f);
    // The bar follows its employee across the floor and keeps its own height.
    df::SceneNode& bar = o.employee(0).MotivationLevelBar->Node();
    const float height = bar.Position().y;
    o.desk(0).Employee->Translate({0.5f, 0.0f, 0.25f});
    o.Frames(1);
    // Compared with where the employee stands after the frame, so a step of its own in that frame
    // does no harm.
    EXPECT_FLOAT_EQ(bar.Position().x, o.desk(0).Employee->Position().x);
    EXPECT_FLOAT_EQ(bar.Position().z, o.desk(0).Employee->Position().z);
    EXPECT_FLOAT_EQ(bar.Position().y, height);
}

TEST(Restoration, ALevelOutsideTheOfficesRestoresAsTheNearestOffice) {
    // All five slots are owned and Office2 is loaded by name, so only the stored level limits what
    // shows. Slot 2 tells the offices apart: 7 restores five slots and shows it, -1 restores two
    // and does not.
    for (const auto& [stored, slots] : {std::pair{7, 5}, std::pair{-1, 2}}) {
        Office o;
        o.store().SetInt(Keys::Level, stored);
        for (int i = 0; i < 5; ++i) o.Own(i);
        o.Start();
        o.world->LoadSceneNow("Office2");
        EXPECT_EQ(Slot(o, 1), "D-----") << stored;
        EXPECT_EQ(Slot(o, 2), slots == 5 ? "D-----" : "------") << stored;
        EXPECT_EQ(o.store().GetInt(Keys::Level, 0), stored);  // the bad value is not written over
    }
}

TEST(Restoration, StoredValuesOfTheWrongTypeReadAsTheirDefaults) {
    Office o;
    o.store().SetString(Keys::Revenue, "lots");
    // A float 1.0 does not count as the whole number 1, so the desk is not owned while the chair
    // is, which gives "-C----".
    o.store().SetFloat(Keys::DeskId(0), 1.0f);
    o.store().SetString(Keys::Level, "1");
    o.store().SetInt(Keys::ChairId(0), 1);
    o.Open(0);
    EXPECT_EQ(o.world->ActiveSceneName(), "Office1");
    EXPECT_EQ(o.Text("Revenue"), "6000$");
    EXPECT_EQ(Slot(o, 0), "-C----");
    EXPECT_EQ(o.store().GetString(Keys::Revenue, ""), "lots");  // read around, never overwritten
}

TEST(Restoration, AnOfficeThatOpensFreesTheDispenser) {
    Office o;
    // The flag is static and outlives a scene, so a dispenser in use would stay taken in the next
    // office if opening did not free it.
    DispenserManager::UseDispenser();
    o.Open(0);
    EXPECT_TRUE(DispenserManager::isAvailable);
}

TEST(DeskClickArea, ATapOnADeskReachesItThroughTheCamera) {
    Office o;
    o.Own(1);
    o.Open(0);
    // Drops what opening the office logged, so the check below sees the tap's lines alone.
    o.log().TakeNew();
    df::Camera* camera = o.world->MainCamera();
    const glm::vec3 centre = o.desk(1).Node().Position() + glm::vec3(0.0f, 0.4f, 0.0f);
    const glm::vec3 screen = camera->WorldToScreenPoint(centre);
    // A point behind the camera can also project to some x and y, so the tap means something only
    // at a positive depth.
    ASSERT_GT(screen.z, 0.0f);
    o.world->Script().Tap({screen.x, screen.y});
    o.Frames(1);
    EXPECT_EQ(o.log().TakeNew(), (std::vector<std::string>{"Mouse Button Down"}));
    EXPECT_EQ(DeskManager::lastSelectedDeskId, 1);
    EXPECT_TRUE(o.Shown("InventorySlidingPanel"));
    // Desk 0 was never bought: a tap where it would stand reaches nothing.
    const glm::vec3 empty = camera->WorldToScreenPoint(o.desk(0).Node().Position() + glm::vec3(0, 0.4f, 0));
    o.world->Script().Tap({empty.x, empty.y});
    o.Frames(2);
    EXPECT_TRUE(o.log().TakeNew().empty());
}
