/*
 * Checks the staff list of the office and the two ways to an employee's details, a press on a card
 * and a tap on the seated body. The tests store desks and staff, open the office, then compare
 * what the cards show with the store and the employee objects. Ownership has to be stored before
 * Open, since the office sets itself up from the store as it starts. Reading the log or the sounds
 * also empties them, so tests drain both just before the press they want to judge.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "state/Keys.h"
#include "support/Office.h"
#include "ui/EmployeesList.h"

using namespace df::game;

namespace {

df::SceneNode& Content(Office& o) {
    return *o.Find("EmployeesSlidingPanel")->FindDescendant("EmployeesContent");
}

// The cards the player sees, left to right.
std::vector<std::string> ShownCards(Office& o) {
    // Keeps the children's own order instead of sorting by x, so the check below can tell when the
    // two disagree.
    std::vector<std::pair<float, std::string>> shown;
    df::SceneNode& content = Content(o);
    for (size_t i = 0; i < content.ChildCount(); ++i) {
        const df::SceneNode& card = *content.Child(i);
        if (card.ActiveInHierarchy()) shown.push_back({card.LocalPosition().x, card.Name()});
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i > 0) {
            // The comparison is strict, so two cards lying on the same spot fail as well.
            EXPECT_LT(shown[i - 1].first, shown[i].first) << "cards out of desk order";
        }
        names.push_back(shown[i].second);
    }
    return names;
}

// Uses the slot as the child index, which works because cards of empty slots stay in the content,
// hidden.
std::string CardText(Office& o, int slot, const std::string& field) {
    return Content(o).Child(static_cast<size_t>(slot))->FindDescendant(field)->GetComponent<df::Text>()->text;
}

float CardFill(Office& o, int slot, const std::string& bar) {
    return Content(o)
        .Child(static_cast<size_t>(slot))
        ->FindDescendant(bar)
        ->GetComponent<df::Image>()
        ->fillAmount;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(EmployeesList, ShowsTheHiredStaffOnlyInDeskOrderWithTheirCondition) {
    Office o;
    o.Own(0, Office::kEquipped | Office::kHired);
    o.Own(1);                     // a bare desk
    o.Own(2, Office::kEquipped);  // ready, nobody hired
    o.Own(3, Office::kEquipped | Office::kHired);
    o.Own(4, Office::kEquipped | Office::kHired);
    o.store().SetFloat(Keys::Motivation(3), 1.15f);  // bonuses lift it past full
    o.store().SetFloat(Keys::Skill(3), 0.5f);
    o.store().SetString(Keys::EmployeeProject(4), "7,9,");
    o.Open(1);
    ASSERT_TRUE(o.Click("ShowEmployees"));

    EXPECT_EQ(ShownCards(o), (Names{"Card0", "Card3", "Card4"}));
    EXPECT_FALSE(o.Shown("NoEmployees"));
    EXPECT_EQ(CardText(o, 3, "Name"), o.employee(3).EmployeeName);
    // Desk labels count from one, so slot 3 reads as desk 4.
    EXPECT_EQ(CardText(o, 3, "Desk"), "Desk 4");
    EXPECT_EQ(CardText(o, 3, "MotivationValue"), "115%");
    // The bar gets the raw level and is not capped at 1, in step with the 115% in the text.
    EXPECT_FLOAT_EQ(CardFill(o, 3, "Motivation"), 1.15f);
    EXPECT_EQ(CardText(o, 3, "SkillValue"), "50%");
    EXPECT_FLOAT_EQ(CardFill(o, 3, "Skill"), 0.5f);
    EXPECT_EQ(CardText(o, 3, "Project"), "idle");
    // Of the stored ids 7 and 9 the first is named and the rest are counted.
    EXPECT_EQ(CardText(o, 4, "Project"), "Angry Fans 7 +1");
    EXPECT_EQ(CardText(o, 0, "Name"), o.employee(0).EmployeeName);
    EXPECT_EQ(CardText(o, 0, "MotivationValue"), "80%");
}

TEST(EmployeesList, NobodyHiredShowsHowToHire) {
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        Office o;
        o.Own(0, Office::kEquipped);
        o.Open(level);
        ASSERT_TRUE(o.Click("ShowEmployees"));
        EXPECT_EQ(ShownCards(o), Names{});
        EXPECT_EQ(Content(o).ChildCount(), level == 0 ? 2u : 5u);  // a card for each desk slot only
        EXPECT_TRUE(o.Shown("NoEmployees"));
        EXPECT_NE(o.Text("NoEmployees").find("hire"), std::string::npos);
        // The hint belongs to the panel itself, not to the content, so it does not add to the card
        // count above.
        EXPECT_EQ(o.Find("NoEmployees")->Parent(), o.Find("EmployeesSlidingPanel"));
    }
}

// The open list follows the office as it changes, without being opened again.
TEST(EmployeesList, FollowsHiringDismissalResignationAndTheStaffTickLive) {
    Office o;
    o.Own(0, Office::kEquipped | Office::kHired);
    o.Own(1, Office::kEquipped | Office::kHired);
    o.Own(2, Office::kEquipped);
    o.Open(1);
    ASSERT_TRUE(o.Click("ShowEmployees"));
    EXPECT_EQ(ShownCards(o), (Names{"Card0", "Card1"}));

    // Slot 2 is fully equipped but empty, so pressing its desk leads to the hire button.
    o.ClickDesk(2);
    ASSERT_TRUE(o.Click("HireEmployee"));
    o.Frames(1);
    EXPECT_EQ(ShownCards(o), (Names{"Card0", "Card1", "Card2"}));
    // Hiring picks the level, so the expected text comes from the store. The fallback of -1 lies
    // outside the usual range and marks a missing key.
    EXPECT_EQ(CardText(o, 2, "MotivationValue"),
              EmployeesList::Percent(o.store().GetFloat(Keys::Motivation(2), -1.0f)));

    o.store().SetString(Keys::EmployeeProject(1), "5,");
    o.Seconds(4.0);  // one staff tick: motivation and skill drift
    EXPECT_EQ(CardText(o, 1, "Project"), "Angry Fans 5");
    EXPECT_FLOAT_EQ(CardFill(o, 0, "Motivation"), o.store().GetFloat(Keys::Motivation(0), -1.0f));
    // The tick took 0.02 from the motivation of 0.8 and added 0.02 to the skill of 0.6 that Own
    // had stored.
    EXPECT_EQ(CardText(o, 0, "MotivationValue"), "78%");
    EXPECT_EQ(CardText(o, 0, "SkillValue"), "62%");

    o.ClickDesk(0);
    ASSERT_TRUE(o.Click("Dismiss"));
    o.Frames(1);
    EXPECT_EQ(ShownCards(o), (Names{"Card1", "Card2"}));

    // Taking off a whole point drops the level far enough to bring up the resignation prompt,
    // which the next line confirms.
    o.employee(1).SetMotivationLevel(-1.0f, 1);
    ASSERT_TRUE(o.Click("ConfirmResign"));
    o.Frames(1);
    EXPECT_EQ(ShownCards(o), (Names{"Card2"}));
    EXPECT_FALSE(o.Shown("NoEmployees"));
    EXPECT_EQ(Content(o).Child(2)->LocalPosition().x, 0.0f);  // alone, in the middle
}

// A card is its employee's desk: the same log line, the same refusals, the same panel.
TEST(EmployeesList, APressOnACardOpensThatEmployeesDetailsAsItsDeskWould) {
    Office o;
    o.Own(1, Office::kEquipped | Office::kHired);
    o.Own(3, Office::kEquipped | Office::kHired);
    o.Open(1);
    ASSERT_TRUE(o.Click("ShowProjects"));  // the press closes the project list
    ASSERT_TRUE(o.Click("ShowEmployees"));
    o.Seconds(1.0);  // slid in
    // Drops the lines and sounds of opening the lists, so what follows comes from the tap alone.
    o.log().TakeNew();
    o.sounds();
    // A tap where the card is drawn, so the portrait and texts on it count as the card.
    const df::Rect card = df::ScreenRect(*o.Find("Card3"), o.world->ScreenSize());
    // Picks a point halfway across the card and three quarters along its height: a card from (100,
    // 0) to (300, 400) is tapped at (200, 300).
    o.world->Script().Tap(card.min + card.size * glm::vec2(0.5f, 0.75f));
    o.Frames(2);
    const std::vector<std::string> lines = o.log().TakeNew();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Mouse Button Down");
    EXPECT_EQ(DeskManager::lastSelectedDeskId, 3);
    EXPECT_TRUE(o.Shown("EmployeeDetailPanel"));
    EXPECT_EQ(o.Text("EmployeeName"), o.employee(3).EmployeeName);
    EXPECT_FALSE(o.Shown("ProjectSlidingPanel"));
    EXPECT_EQ(o.sounds(), kBeep);

    // With one of these panels open, a card press is still logged but does nothing more: no new
    // selection, no details and no sound.
    for (const char* blocking : {"EmployeeDetailPanel", "ResignPanel", "RatePanel"}) {
        SCOPED_TRACE(blocking);
        // Closes the details left open by the tap above, so that in each round only the panel
        // under test stands in the way.
        o.ui().HideEmployeeDetailsPanel();
        o.Find(blocking)->SetActive(true);
        o.log().TakeNew();
        o.sounds();
        ASSERT_TRUE(o.Click("Card1"));
        EXPECT_EQ(o.log().TakeNew(), std::vector<std::string>{"Mouse Button Down"});
        // Still the desk of the earlier tap, although Card1 belongs to slot 1, so the refusal
        // comes before the selection changes.
        EXPECT_EQ(DeskManager::lastSelectedDeskId, 3);
        // The details are visible only in the round where they are themselves the blocking panel.
        EXPECT_EQ(o.Shown("EmployeeDetailPanel"), std::string(blocking) == "EmployeeDetailPanel");
        EXPECT_EQ(o.sounds(), kSilent);
        o.Find(blocking)->SetActive(false);
    }
}

// A tap on the seated employee, through the camera as a player's would land, is a tap on the desk.
TEST(EmployeeBody, APressOnTheEmployeeIsAPressOnItsDesk) {
    struct Case {
        const char* blocking;
        int selected;
        bool details;
    };
    // Under a dialog the press lands on its dimmed backdrop and never reaches the office.
    for (const Case c : {Case{"", 1, true}, Case{"HirePanel", 4, false}}) {
        SCOPED_TRACE(c.blocking);
        Office o;
        o.Own(1, Office::kEquipped | Office::kHired);
        o.Open(1);
        o.Seconds(1.0);  // seated
        if (*c.blocking) o.Find(c.blocking)->SetActive(true);
        // Slot 4 is neither owned nor tapped here, so finding 4 afterwards means the press did not
        // reach the desk.
        DeskManager::lastSelectedDeskId = 4;
        df::Camera& camera = *o.world->MainCamera();
        // The projection to the screen and the ray back both depend on this size, so it has to
        // match the screen before the point is worked out.
        camera.pixelSize = o.world->ScreenSize();
        const df::SceneNode& body = *o.desk(1).Employee;
        // Aims 1.4 units above the body's origin, at head height.
        const glm::vec3 head = body.Position() + glm::vec3(0.0f, 1.4f, 0.0f);
        const glm::vec3 screen = camera.WorldToScreenPoint(head);
        const auto hit =
            o.world->Raycast(camera.ScreenPointToRay({screen.x, screen.y}), camera.farClip, df::kAllLayers);
        // Makes sure the point really lies on the employee, with nothing in front of it in the 3D
        // scene. This holds with the dialog open too, so in that case it is the interface that
        // stops the tap.
        ASSERT_TRUE(hit);
        ASSERT_EQ(hit->node, &body);
        o.log().TakeNew();
        o.world->Script().Tap({screen.x, screen.y});
        o.Frames(2);
        EXPECT_EQ(o.log().TakeNew(),
                  c.details ? std::vector<std::string>{"Mouse Button Down"} : std::vector<std::string>{});
        EXPECT_EQ(DeskManager::lastSelectedDeskId, c.selected);
        EXPECT_EQ(o.Shown("EmployeeDetailPanel"), c.details);
    }
}

// Levels are rounded to whole percent, so 0.005 becomes 1%, and held between 0% and 10000%, with
// NaN shown as 0%. In the project list, entries that are not plain ids are skipped and not
// counted: of "x,,07,9," only 9 is left, so no "+" follows.
TEST(EmployeesList, CardLinesStayReadableWhateverIsStored) {
    const std::pair<float, const char*> levels[] = {{0.8f, "80%"}, {0.005f, "1%"},    {1.15f, "115%"},
                                                    {-0.3f, "0%"}, {1e30f, "10000%"}, {NAN, "0%"}};
    for (const auto& [level, shown] : levels) EXPECT_EQ(EmployeesList::Percent(level), shown) << level;
    const std::pair<const char*, const char*> work[] = {
        {"", "idle"}, {"7,", "Angry Fans 7"}, {"7,12,30,", "Angry Fans 7 +2"}, {"x,,07,9,", "Angry Fans 9"}};
    for (const auto& [assigned, shown] : work)
        EXPECT_EQ(EmployeesList::CurrentWork(assigned), shown) << assigned;
}
