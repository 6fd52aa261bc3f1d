// The first session's guide: a new player who only follows its ring gets from an empty office to
// the first finished project; what the store already shows done is never asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comforts/Guide.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "state/Keys.h"
#include "support/Office.h"

using namespace df::game;

namespace {

Guide& TheGuide(Office& o) {
    return *o.world->FindObjectOfType<Guide>();
}

// A press where the ring is, with the pointer: down and up again in the next frame.
bool PressTheRing(Office& o) {
    const df::SceneNode* ring = o.Find("GuidePointer");
    if (!ring || !ring->ActiveInHierarchy()) return false;
    const df::Rect r = df::ScreenRect(*ring, o.world->ScreenSize());
    o.world->Script().Tap(r.min + r.size * 0.5f);
    o.Frames(2);
    return true;
}

}  // namespace

TEST(Guide, APlayerWhoFollowsOnlyTheRingFinishesTheFirstProject) {
    Office o;
    o.Open(0);
    Guide& guide = TheGuide(o);
    std::vector<std::string> said;
    for (int press = 0; press < 40 && guide.Current() != Guide::Step::Done; ++press) {
        if (said.empty() || said.back() != guide.Text->text) said.push_back(guide.Text->text);
        if (guide.Current() == Guide::Step::Watch) {
            o.Seconds(20.0);
            continue;
        }
        ASSERT_TRUE(PressTheRing(o)) << "no ring at: " << guide.Text->text;
        o.Seconds(1.2);  // panels slide in
    }
    ASSERT_EQ(guide.Current(), Guide::Step::Done);
    const std::vector<std::string> steps = {
        Guide::Describe(Guide::Step::BuyDesk), Guide::Describe(Guide::Step::EquipDesk),
        Guide::Describe(Guide::Step::Hire),    Guide::Describe(Guide::Step::TakeProject),
        Guide::Describe(Guide::Step::Assign),  Guide::Describe(Guide::Step::Watch)};
    EXPECT_EQ(said, steps);
    EXPECT_EQ(o.store().GetInt(Keys::Guide::Done, 0), 1);
    EXPECT_TRUE(o.Shown("ProjectCompletionPanel"));
    EXPECT_FALSE(o.Shown("Guide"));
    EXPECT_FALSE(o.Shown("GuidePointer"));
}

TEST(Guide, ItStartsWhereTheStoreStandsSurvivesARestartAndOnceSkippedNeverReturns) {
    struct Case {
        const char* name;
        int owned;  // Office::kDesk... of slot 0
        Guide::Step expected;
    };
    const Case cases[] = {
        {"nothing yet", 0, Guide::Step::BuyDesk},
        {"a desk", Office::kDesk, Guide::Step::EquipDesk},
        {"an equipped desk", Office::kDesk | Office::kEquipped, Guide::Step::Hire},
        {"someone hired", Office::kDesk | Office::kEquipped | Office::kHired, Guide::Step::TakeProject}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Office o;
        if (c.owned) o.Own(0, c.owned);
        o.Open(0);
        EXPECT_EQ(TheGuide(o).Current(), c.expected);
        EXPECT_EQ(TheGuide(o).Text->text, Guide::Describe(c.expected));
        o.Restart();
        o.Open(0);
        EXPECT_EQ(TheGuide(o).Current(), c.expected);
    }

    Office o;
    o.Open(0);
    ASSERT_TRUE(o.Click("Skip"));
    EXPECT_FALSE(o.Shown("Guide"));
    o.Restart();
    o.Open(0);
    EXPECT_EQ(TheGuide(o).Current(), Guide::Step::Done);
    EXPECT_FALSE(o.Shown("Guide"));
}

TEST(Guide, ACompanyFromBeforeTheGuideIsNotGuided) {
    Office o;
    o.store().SetInt(Keys::ProjectNumber, 12);
    o.Open(0);
    EXPECT_EQ(TheGuide(o).Current(), Guide::Step::Done);
    EXPECT_FALSE(o.Shown("Guide"));
}

// The ring keeps to its control through frames in which nothing changes and when the screen turns,
// in the frame after the turn.
TEST(Guide, TheRingStaysOnItsControlAtRestAndWhenTheScreenTurns) {
    Office o;
    o.Open(0);
    const auto centre = [&o](const char* name) {
        const df::Rect r = df::ScreenRect(*o.Find(name), o.world->ScreenSize());
        return r.min + r.size * 0.5f;
    };
    for (const glm::vec2 screen :
         {glm::vec2(1280.0f, 720.0f), glm::vec2(720.0f, 1280.0f), glm::vec2(1280.0f, 720.0f)}) {
        SCOPED_TRACE(screen.x);
        o.world->SetScreenSize(screen);
        o.Frames(3);
        ASSERT_TRUE(o.Shown("GuidePointer"));
        const glm::vec2 ring = centre("GuidePointer"), control = centre("ShowInventory");
        EXPECT_NEAR(ring.x, control.x, 0.5f);
        EXPECT_NEAR(ring.y, control.y, 0.5f);
    }
}

// A panel that reaches over part of the ring, though not over the middle of the control it marks,
// hides the control's edge: the ring then leads out of the panel instead of drawing over it, and
// goes back to its control when the panel closes.
TEST(Guide, TheRingNeverDrawsOverAPanelThatCoversPartOfIt) {
    struct Case {
        const char* name;
        float lowered;  // units the panel stands lower than it rests
        const char* ringOn;
    };
    const Case cases[] = {
        {"clear of the ring", 0.0f, "ShowInventory"},
        {"over the ring's edge", 30.0f, "HideSettings"},
        {"over the control's middle", 60.0f, "HideSettings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Office o;
        o.world->SetScreenSize({1280.0f, 720.0f});
        o.Open(0);
        const auto centre = [&o](const char* name) {
            const df::Rect r = df::ScreenRect(*o.Find(name), o.world->ScreenSize());
            return r.min + r.size * 0.5f;
        };
        auto& placed = *o.Find("SettingsPanel")->GetComponent<df::ShapedLayout>();
        placed.wide.anchoredPosition.y -= c.lowered;
        ASSERT_TRUE(o.Click("ShowSettings"));
        o.Frames(2);
        ASSERT_TRUE(o.Shown("GuidePointer"));
        EXPECT_LT(glm::distance(centre("GuidePointer"), centre(c.ringOn)), 0.5f);
        o.Click("HideSettings");
        o.Frames(2);
        EXPECT_LT(glm::distance(centre("GuidePointer"), centre("ShowInventory")), 0.5f);
    }
}
