/*
 * Follows a project from the offers in AddProjectPanel into the stored id list, on to the rows of
 * the project list, and to the rating prompt after a completion. The store is the shared state:
 * tests fill it before Open, and PrefsManager and EventManager are called without being handed the
 * Office. The helpers reach labels and buttons by child index, so they depend on the order of the
 * nodes inside a row. A change in the store reaches the open list when
 * EventManager::UpdateProjectsRemainingTime is called.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "platform/ui/Ui.h"
#include "simulation/EventManager.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"
#include "support/Office.h"
#include "ui/AddProjects.h"
#include "ui/ShowProjects.h"

using namespace df::game;

namespace {

// Reads the leading digits and stops at the first other character, so "120 Hours" gives 120. Text
// that does not start with a number leaves the -1 in place, which fails the lower bounds checked
// below.
int Number(const std::string& text) {
    int value = -1;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Searches below the panel, because ListRow reaches the project list by the same node name.
df::SceneNode* Offers(Office& o) {
    return o.Find("AddProjectPanel")->FindDescendant("ProjectsContent");
}
df::SceneNode* Offer(Office& o, int row) {
    return Offers(o)->Child(static_cast<size_t>(row));
}
// An offer keeps its label in the first child of its first child; its second child is the button
// that takes it.
std::string OfferLabel(Office& o, int row) {
    return Offer(o, row)->Child(0)->Child(0)->GetComponent<df::Text>()->text;
}
df::SceneNode* ListRow(Office& o, int row) {
    return o.Find("ProjectsContent")->Child(static_cast<size_t>(row));
}
// In a list row, child 1 holds the name itself, while the price and the hours sit one level
// deeper, at 2, 1 and 3, 1. A grandchild of -1 reads the child's own text.
std::string RowText(df::SceneNode* row, size_t child, int grandchild = -1) {
    df::SceneNode* node = row->Child(child);
    if (grandchild >= 0) node = node->Child(static_cast<size_t>(grandchild));
    return node->GetComponent<df::Text>()->text;
}
// Counts the rows' own switches, since a row not in use may remain as a child that is turned off.
int ShownRows(Office& o) {
    int shown = 0;
    const df::SceneNode* content = o.Find("ProjectsContent");
    for (size_t i = 0; i < content->ChildCount(); ++i) shown += content->Child(i)->ActiveSelf() ? 1 : 0;
    return shown;
}

// A current project with a known length and progress.
void StoreProject(Office& o, int id, int price, int timeline, int done) {
    // Every id is followed by a comma, the last one too: storing 4 and then 9 gives "4,9,".
    o.store().SetString(Keys::ProjectIds,
                        o.store().GetString(Keys::ProjectIds, "") + std::to_string(id) + ",");
    // New projects are numbered on from this value, so store ids in rising order; a lower id
    // stored last would make the next project reuse a number.
    o.store().SetInt(Keys::ProjectNumber, id);
    o.store().SetInt(Keys::ProjectPrice(id), price);
    o.store().SetInt(Keys::ProjectTimeline(id), timeline);
    o.store().SetInt(Keys::ProjectCurrentTimeline(id), done);
}

}  // namespace

TEST(ProjectOffers, TakingAnyOfferTakesTheNextProjectAndListsIt) {
    Office o;
    o.store().SetInt(Keys::ProjectNumber, 7);
    o.Open(0);
    ASSERT_TRUE(o.Click("ShowAddProjectPanel"));
    EXPECT_EQ(o.sounds(), kBeep);
    EXPECT_EQ(OfferLabel(o, 0), "Angry Fans 8");
    EXPECT_EQ(OfferLabel(o, 1), "Angry Fans 9");
    EXPECT_EQ(OfferLabel(o, 2), "Angry Fans 10");

    // The offer pressed reads "Angry Fans 10", yet project 8 is taken: the number comes from the
    // stored 7 plus one, not from the row.
    ASSERT_TRUE(o.Click(Offer(o, 2)->Child(1)));
    EXPECT_EQ(o.store().GetInt(Keys::ProjectNumber, 0), 8);
    EXPECT_EQ(o.store().GetString(Keys::ProjectIds, ""), "8,");
    EXPECT_FALSE(o.Shown("AddProjectPanel"));
    EXPECT_EQ(o.Text("NoofPrjectstext"), "1");
    EXPECT_EQ(o.sounds(),
              (std::vector<std::string>{"BeepSound", "BeepSound"}));  // the panel's close, the take

    ASSERT_TRUE(o.Click("ShowProjects"));
    df::SceneNode* row = ListRow(o, 0);
    EXPECT_TRUE(row->ActiveInHierarchy());
    EXPECT_EQ(row->Name(), "8");
    EXPECT_EQ(RowText(row, 1), "Angry Fans 8");
    const std::string price = RowText(row, 2, 1);
    ASSERT_EQ(price.rfind("$ ", 0), 0u) << price;
    // The test sets neither price nor length, so it checks only their inclusive ranges.
    EXPECT_GE(Number(price.substr(2)), 200);
    EXPECT_LE(Number(price.substr(2)), 349);
    const std::string hours = RowText(row, 3, 1);
    // " Hours" is six characters long; a shorter text would make the unsigned subtraction below
    // wrap around.
    ASSERT_GT(hours.size(), 6u);
    EXPECT_EQ(hours.substr(hours.size() - 6), " Hours");
    EXPECT_GE(Number(hours), 100);
    EXPECT_LE(Number(hours), 499);
    EXPECT_EQ(ShownRows(o), 1);
}

TEST(ProjectOffers, ReopenAfterTakingShowsEveryOfferWithFreshLabels) {
    Office o;
    o.Open(1);
    ASSERT_TRUE(o.Click("ShowAddProjectPanel"));
    ASSERT_TRUE(o.Click(Offer(o, 0)->Child(1)));
    ASSERT_TRUE(o.Click("ShowAddProjectPanel"));
    EXPECT_TRUE(Offers(o)->ActiveInHierarchy());
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(Offer(o, row)->ActiveInHierarchy());
        // Project 1 has just been taken, so the rows read 2, 3 and 4.
        EXPECT_EQ(OfferLabel(o, row), "Angry Fans " + std::to_string(2 + row));
    }
    ASSERT_TRUE(o.Click(Offer(o, 1)->Child(1)));
    EXPECT_EQ(o.store().GetString(Keys::ProjectIds, ""), "1,2,");
}

// The offers may sit on a node inside the panel; taking one switches that node off, and the panel
// must still open with its offers the next time.
TEST(ProjectOffers, OffersCarriedInsideThePanelComeBackOnReopen) {
    Office o;
    o.Open(0);
    UIManager& ui = o.ui();
    df::SceneNode& panel = *ui.AddProjectPanel;
    df::SceneNode& holder = panel.AddChild("Holder");
    df::SceneNode& row = holder.AddChild("Offer");
    row.AddChild("Body").AddChild("Label").AddComponent<df::Text>();
    df::Button& take = row.AddChild("Take").AddComponent<df::Button>();
    AddProjects& offers = holder.AddComponent<AddProjects>();
    // The component's content is the very node it sits on, so taking an offer switches off its own
    // node, and opening the panel has to switch it on again.
    offers.ProjectsContent = &holder;
    take.onClick = [&offers] { offers.AddProject(); };

    ui.ShowAddProjectPanel();
    o.Frames(1);
    ASSERT_TRUE(o.Click(row.Child(1)));
    EXPECT_FALSE(holder.ActiveSelf());
    ui.ShowAddProjectPanel();
    EXPECT_TRUE(holder.ActiveInHierarchy());
    EXPECT_EQ(row.Child(0)->Child(0)->GetComponent<df::Text>()->text, "Angry Fans 2");
}

// level goes to Open, current is how many projects are stored beforehand, and accepted tells
// whether one more may be taken.
struct LimitCase {
    int level;
    int current;
    bool accepted;
};

class ProjectLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ProjectLimit, OfficeLevelCapsTheCurrentProjects) {
    const LimitCase c = GetParam();
    Office o;
    for (int id = 1; id <= c.current; ++id) StoreProject(o, id, 250, 200, 0);
    o.Open(c.level);
    ASSERT_TRUE(o.Click("ShowAddProjectPanel"));
    o.sounds();
    // Taken after the panel has opened, so a refused offer must leave the store exactly as it was.
    const Office::Snapshot before = o.stored();
    ASSERT_TRUE(o.Click(Offer(o, 0)->Child(1)));
    if (c.accepted) {
        EXPECT_EQ(PrefsManager::Get_Current_Projects_count(), c.current + 1);
        EXPECT_EQ(o.Text("NoofPrjectstext"), std::to_string(c.current + 1));
    } else {
        EXPECT_EQ(o.notice(), "Maximum Projects Taken");
        EXPECT_EQ(o.stored(), before);
        EXPECT_EQ(o.Text("NoofPrjectstext"), std::to_string(c.current));
        EXPECT_TRUE(o.Shown("AddProjectPanel"));
        EXPECT_EQ(o.sounds(), kSilent);
    }
}

// Pairs the last count accepted with the first refused at each level: 3 projects at most at level
// 0, and 5 at levels 1 and 2.
INSTANTIATE_TEST_SUITE_P(Levels, ProjectLimit,
                         ::testing::Values(LimitCase{0, 2, true}, LimitCase{0, 3, false},
                                           LimitCase{1, 4, true}, LimitCase{1, 5, false},
                                           LimitCase{2, 4, true}, LimitCase{2, 5, false}));

TEST(ProjectOffers, WithoutAPressedControlNothingIsTaken) {
    Office o;
    o.Open(0);
    ASSERT_TRUE(o.Click("ShowAddProjectPanel"));
    const Office::Snapshot before = o.stored();
    // AddProject relies on the control selected in the UI, so a direct call with none selected
    // must change nothing.
    o.world->Ui().SetSelected(nullptr);
    o.ui().AddProjectPanel->GetComponentInChildren<AddProjects>()->AddProject();
    EXPECT_EQ(o.stored(), before);
    EXPECT_TRUE(o.Shown("AddProjectPanel"));
}

TEST(ProjectList, EmptyStoreShowsNoRowsAndCountZero) {
    Office o;
    o.Open(0);
    EXPECT_EQ(o.Text("NoofPrjectstext"), "0");
    ASSERT_TRUE(o.Click("ShowProjects"));
    EXPECT_TRUE(o.Shown("ProjectSlidingPanel"));
    EXPECT_EQ(ShownRows(o), 0);
}

TEST(ProjectList, HoursCountDownOnlyWhileShown) {
    Office o;
    StoreProject(o, 4, 300, 120, 45);
    StoreProject(o, 9, 210, 300, 0);
    o.Open(1);
    ASSERT_TRUE(o.Click("ShowProjects"));
    // Hours left are the length less the progress: 120 - 45 = 75. Each UpdateProjectTimeline call
    // below moves the progress on by one.
    EXPECT_EQ(RowText(ListRow(o, 0), 3, 1), "75 Hours");
    EXPECT_EQ(RowText(ListRow(o, 1), 2, 1), "$ 210");

    PrefsManager::UpdateProjectTimeline(4);
    EventManager::UpdateProjectsRemainingTime();
    EXPECT_EQ(RowText(ListRow(o, 0), 3, 1), "74 Hours");

    ASSERT_TRUE(o.Click("HideProjects"));
    PrefsManager::UpdateProjectTimeline(4);
    EventManager::UpdateProjectsRemainingTime();
    EXPECT_EQ(RowText(ListRow(o, 0), 3, 1), "74 Hours");
    // Closing the list must take its handlers off the event; that is why the row still says 74
    // although the stored progress has moved on.
    EXPECT_TRUE(EventManager::UpdateProjectsTimeline->empty());
}

// When the first project finishes the others move up a row; the rows must follow with their names
// and prices, not keep the finished project's name over the next project's hours.
TEST(ProjectList, RowsFollowTheListWhenAProjectFinishes) {
    Office o;
    StoreProject(o, 4, 300, 120, 45);
    StoreProject(o, 9, 210, 300, 10);
    o.Open(1);
    ASSERT_TRUE(o.Click("ShowProjects"));
    PrefsManager::Remove_Project_id("4");
    // This call alone has to refill row 0 with project 9, whose hours are 300 - 10 = 290, and
    // switch the second row off.
    EventManager::UpdateProjectsRemainingTime();
    df::SceneNode* row = ListRow(o, 0);
    EXPECT_EQ(row->Name(), "9");
    EXPECT_EQ(RowText(row, 1), "Angry Fans 9");
    EXPECT_EQ(RowText(row, 2, 1), "$ 210");
    EXPECT_EQ(RowText(row, 3, 1), "290 Hours");
    EXPECT_EQ(ShownRows(o), 1);
}

// rateCount and rated are stored before the office opens; the other two are what closing the
// completion panel must lead to.
struct RatingCase {
    int rateCount;
    int rated;
    bool promptOpens;
    int rateCountAfter;
};

class CompletionClose : public ::testing::TestWithParam<RatingCase> {};

TEST_P(CompletionClose, OffersTheRatingPromptEveryThirdCompletionUntilRated) {
    const RatingCase c = GetParam();
    Office o;
    o.store().SetInt(Keys::RateCount, c.rateCount);
    o.store().SetInt(Keys::Rate, c.rated);
    o.Open(0);
    o.ui().ProjectCompletionPanel->SetActive(true);
    ASSERT_TRUE(o.Click("HideProjectCompletionPanel"));
    EXPECT_FALSE(o.Shown("ProjectCompletionPanel"));
    EXPECT_EQ(o.Shown("RatePanel"), c.promptOpens);
    // The default of -1 keeps a missing key from passing as a count reset to 0.
    EXPECT_EQ(o.store().GetInt(Keys::RateCount, -1), c.rateCountAfter);
    EXPECT_EQ(o.sounds(), kBeep);
}

// The 7 shows that the prompt needs a count of at least 3, not a multiple of it. Opening it resets
// the count; below 3, or once rated, the count stays as it was.
INSTANTIATE_TEST_SUITE_P(Counts, CompletionClose,
                         ::testing::Values(RatingCase{2, 0, false, 2}, RatingCase{3, 0, true, 0},
                                           RatingCase{7, 0, true, 0}, RatingCase{3, 1, false, 3},
                                           RatingCase{9, 1, false, 9}));
