/*
 * Checks the stored money, the counter that displays it and the notice shown for a loss. A change
 * is stored at once, whereas the counter moves towards it over the following frames, so the tests
 * read the store directly and let frames pass before reading the final text. Sums beyond the int
 * range are held at its limits.
 */
#include <gtest/gtest.h>

#include "platform/ui/Ui.h"
#include "simulation/RevenueManager.h"
#include "support/Ticks.h"

using namespace df::game;

namespace {

struct Money : ::testing::Test {
    TickedOffice o;
    std::string Counter() { return o.Text("Revenue"); }
};

}  // namespace

TEST_F(Money, TheCounterShowsTheStoredMoneyWhenTheOfficeOpens) {
    o.OpenOffice(0);
    EXPECT_EQ(Counter(), "6000$");
    EXPECT_EQ(RevenueManager::GetRevenue(), 6000);
}

TEST_F(Money, AmountsBelowZeroRaiseTheLossNoticeOnEveryChange) {
    o.OpenOffice(0);
    struct Step {
        int add;
        int stored;
        bool notice;
    };
    // Each step starts from the previous result: 6000 - 6100 = -100, then -50, then 0, which is no
    // loss. The last step adds 0 and still raises the notice, as the amount stays at -1.
    for (const Step s : {Step{-6100, -100, true}, Step{50, -50, true}, Step{50, 0, false}, Step{0, 0, false},
                         Step{-1, -1, true}, Step{0, -1, true}}) {
        o.Seconds(2.0);  // the last notice has gone
        RevenueManager::AddRevenue(s.add);
        EXPECT_EQ(o.money(), s.stored);
        EXPECT_EQ(Toast::current->_canvasGroup->alpha > 0.0f, s.notice) << s.add << " to " << s.stored;
        if (s.notice) {
            EXPECT_EQ(o.notice(), "Business going in loss");
        }
        o.Seconds(0.2);
        EXPECT_EQ(Counter(), std::to_string(s.stored) + "$");
    }
}

TEST_F(Money, ACountMovesFrameByFrameAndEndsExactlyOnTheStoredMoney) {
    o.OpenOffice(0);
    RevenueManager::AddRevenue(-1000);
    std::vector<int> shown;
    for (int frame = 0; frame < 10; ++frame) {
        o.Frames(1);
        const std::string text = Counter();
        shown.push_back(std::stoi(text.substr(0, text.size() - 1)));
    }
    EXPECT_EQ(shown.front(), 6000);  // the first frame of a count shows where it starts
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i], shown[i - 1]);
    EXPECT_GT(shown[3], 5000);
    EXPECT_EQ(shown[6], 5000);  // 0.1 s after the count started
    EXPECT_EQ(shown.back(), 5000);
}

TEST_F(Money, SeveralChangesInOneFrameEndOnTheNewestAmount) {
    o.OpenOffice(0);
    RevenueManager::AddRevenue(-500);
    o.Frames(3);
    RevenueManager::AddRevenue(-500);  // a second count starts from what is shown
    RevenueManager::AddRevenue(200);
    o.Seconds(0.3);
    // 6000 - 500 - 500 + 200, with no change lost although the counts overlapped.
    EXPECT_EQ(Counter(), "5200$");
}

TEST_F(Money, SumsPastTheIntRangeStopAtItsEdge) {
    o.OpenOffice(0);
    o.SetMoney(2147483600);
    // The true sum, 2147483949, is 302 past the largest int.
    RevenueManager::AddRevenue(349);
    EXPECT_EQ(o.money(), 2147483647);
    o.SetMoney(-2147483600);
    RevenueManager::AddRevenue(-99);
    // Written as a subtraction because 2147483648 alone does not fit an int.
    EXPECT_EQ(o.money(), -2147483647 - 1);
}
