#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "comforts/CompanyHistory.h"
#include "comforts/LineChart.h"
#include "support/Ticks.h"

using namespace df::game;

namespace {

std::vector<int> Minutes(const std::vector<HistoryRecord>& records) {
    std::vector<int> minutes;
    for (const auto& r : records) minutes.push_back(r.minute);
    return minutes;
}

}  // namespace

TEST(History, OneRecordPerMinuteOfOfficeTimeOfWhereTheCompanyStands) {
    TickedOffice o;
    o.Own(0, Office::kEquipped | Office::kHired);
    o.Own(1, Office::kEquipped | Office::kHired);
    o.store().SetInt(Keys::EmployeeId(1), 0);  // left: not counted
    o.OpenOffice(0);
    o.At(59.9);
    EXPECT_TRUE(CompanyHistory::Read().empty());
    o.At(60.0);
    const std::vector<HistoryRecord> first = CompanyHistory::Read();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (HistoryRecord{0, o.money(), o.store().GetInt(Keys::Value, -1),
                                       o.store().GetInt(Keys::Ranking, -1), 1}));
    o.world->SetTimeScale(4);
    o.At(180.5);
    EXPECT_EQ(Minutes(CompanyHistory::Read()), (std::vector<int>{0, 1, 2}));

    // Time on the home screen does not count; the next visit goes on from the last minute.
    o.Click("BackButton");
    o.Click("WarningPanelYes");
    o.Seconds(300.0);
    o.Click("StartBusiness");
    o.Seconds(60.0);
    EXPECT_EQ(Minutes(CompanyHistory::Read()), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(o.store().GetString(Keys::History::Record(3), ""),
              CompanyHistory::Format(CompanyHistory::Read()[3]));
}

TEST(History, KeepsTheLastThousandRecordsInAsManyKeys) {
    GameWorld g;
    g.Start();
    for (int i = 0; i < 1005; ++i) {
        g.store().SetInt(Keys::Revenue, i);
        CompanyHistory::Record();
    }
    const std::vector<HistoryRecord> kept = CompanyHistory::Read();
    ASSERT_EQ(kept.size(), 1000u);
    EXPECT_EQ(kept.front().minute, 5);
    EXPECT_EQ(kept.front().money, 5);
    EXPECT_EQ(kept.back().minute, 1004);
    EXPECT_FALSE(g.store().HasKey(Keys::History::Record(1000)));
    EXPECT_EQ(g.store().GetString(Keys::History::Record(4), ""), CompanyHistory::Format(kept.back()));
    // The last hour is the last sixty minutes.
    EXPECT_EQ(CompanyHistory::LastHour().size(), 60u);
    EXPECT_EQ(CompanyHistory::LastHour().front().minute, 945);
}

TEST(History, RecordsThatDoNotReadBackAreLeftOut) {
    const std::optional<HistoryRecord> none;
    struct Case {
        const char* text;
        std::optional<HistoryRecord> read;
    };
    const Case cases[] = {
        {"7,-120,3,65000,2", HistoryRecord{7, -120, 3, 65000, 2}},
        {"7,1,2,3", none},
        {"7,1,2,3,4,5", none},
        {"7,1,2,3,x", none},
        {"7,,2,3,4", none},
        {"-1,1,2,3,4", none},
        {"7,1,2,3,99999999999", none},
        {"", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = CompanyHistory::Parse(c.text);
        ASSERT_EQ(r.has_value(), c.read.has_value());
        if (r) {
            EXPECT_EQ(*r, *c.read);
        }
    }
    // A damaged slot, and one holding another minute than its own, drop out of the history.
    GameWorld g;
    g.Start();
    for (int i = 0; i < 4; ++i) CompanyHistory::Record();
    g.store().SetString(Keys::History::Record(1), "garbage");
    g.store().SetString(Keys::History::Record(2), "1002,1,1,1,1");
    EXPECT_EQ(Minutes(CompanyHistory::Read()), (std::vector<int>{0, 3}));
    g.store().SetInt(Keys::History::Count, -5);
    EXPECT_TRUE(CompanyHistory::Read().empty());
}

TEST(History, ThePanelSaysWhenThereIsNoHistoryAndElseDrawsTheLines) {
    Office o;
    o.Open(0);
    ASSERT_TRUE(o.Click("ShowHistory"));
    EXPECT_TRUE(o.Shown("HistoryPanel"));
    EXPECT_TRUE(o.Shown("HistoryEmpty"));
    EXPECT_FALSE(o.Shown("MoneyChart"));
    EXPECT_TRUE(o.ui().IsAnyPanelActive());  // the office holds still under it
    o.Click("HideHistory");

    // Seventy minutes of money going up by 10 a minute: the chart shows the last sixty.
    for (int i = 0; i < 70; ++i) {
        o.SetMoney(1000 + 10 * i);
        CompanyHistory::Record();
    }
    o.Click("ShowHistory");
    EXPECT_FALSE(o.Shown("HistoryEmpty"));
    const LineChart& money = *o.Find("MoneyChart")->GetComponent<LineChart>();
    int shown = 0;
    for (const df::SceneNode* s : money.segments) shown += s->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 59);
    EXPECT_EQ(money.yMin->text, "1100");
    EXPECT_EQ(money.yMax->text, "1690");
    EXPECT_EQ(money.xFirst->text, "min 11");
    EXPECT_EQ(money.xLast->text, "min 70");
    // Each segment runs from one point to the next: the line rises evenly, so every segment has
    // the same slope, and the last one ends at the top right corner of the plot.
    const auto* area = money.Node().GetComponent<df::RectTransform>();
    const df::SceneNode& last = *money.segments[58];
    const auto* rect = last.GetComponent<df::RectTransform>();
    const float dx = area->sizeDelta.x / 59.0f, dy = area->sizeDelta.y / 59.0f;
    EXPECT_NEAR(rect->rotation, std::atan2(dy, dx) * 57.29578f, 1e-3f);
    EXPECT_NEAR(money.segments[0]->GetComponent<df::RectTransform>()->rotation, rect->rotation, 1e-3f);
    const glm::vec2 end = glm::vec2(last.LocalPosition()) + 0.5f * glm::vec2(dx, dy);
    EXPECT_NEAR(end.x, area->sizeDelta.x * 0.5f, 1e-3f);
    EXPECT_NEAR(end.y, area->sizeDelta.y * 0.5f, 1e-3f);

    // An open panel follows the next record.
    o.SetMoney(0);
    CompanyHistory::Record();
    o.Frames(1);
    EXPECT_EQ(money.yMin->text, "0");
    EXPECT_EQ(money.xLast->text, "min 71");
}
