// Stored ints at the ends of their range, through the operations that do arithmetic on them. Under
// the sanitizer build any signed overflow here stops the run.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "platform/ui/Ui.h"
#include "simulation/RevenueManager.h"
#include "state/Keys.h"
#include "state/PrefsManager.h"
#include "state/SaturatingInt.h"
#include "support/Ticks.h"
#include "ui/UIManager.h"

using namespace df::game;

namespace {

// More than one panel has a ProjectsContent, so the search starts at the panel meant here.
df::SceneNode* Offers(Office& o) {
    return o.Find("AddProjectPanel")->FindDescendant("ProjectsContent");
}

// In an offer row, child 0 holds the label text and child 1 is the control that takes the project.
std::string OfferLabel(Office& o, int row) {
    return Offers(o)->Child(static_cast<size_t>(row))->Child(0)->Child(0)->GetComponent<df::Text>()->text;
}

// Reads the hours of the first listed project by position, so it depends on the order of the row's
// children.
std::string ListedHours(Office& o) {
    return o.Find("ProjectsContent")->Child(0)->Child(3)->Child(1)->GetComponent<df::Text>()->text;
}

// Own fills in an ordinary employee with a salary of 60, so the extreme values have to be written
// after it. With 89 days stored, one staff tick brings payday; 0 keeps payday out of the case.
void HireAtDesk0(Office& o, int salary, int days) {
    o.Own(0, Office::kEquipped | Office::kHired);
    o.store().SetInt(Keys::Salary(0), salary);
    o.store().SetInt(Keys::EmployeeDays(0), days);
}

// One row of the table: before, then opening the office, then act, then seen, whose text must
// equal expected. Where a case checks several values, seen joins them with "|".
struct Limit {
    const char* what;
    std::function<void(Office&)> before;  // the stored values, before the office opens
    std::function<void(TickedOffice&)> act;
    std::function<std::string(Office&)> seen;
    std::string expected;
};

// A missing key prints as 0.
std::string Stored(Office& o, const std::string& key) {
    return std::to_string(o.store().GetInt(key, 0));
}

}  // namespace

TEST(StoredIntLimits, ArithmeticOnStoredIntsStopsAtTheEndsOfTheRange) {
    // Offers count on from the stored project number and stop at the top. From INT_MAX - 2 the
    // three rows show 2147483646, 2147483647 and 2147483647 again.
    const Limit cases[] = {
        {"offers after the last project number",
         [](Office& o) { o.store().SetInt(Keys::ProjectNumber, INT_MAX); },
         [](TickedOffice& o) { o.Click("ShowAddProjectPanel"); },
         [](Office& o) { return OfferLabel(o, 0) + "|" + OfferLabel(o, 2); },
         "Angry Fans 2147483647|Angry Fans 2147483647"},
        {"offers counting up to the last project number",
         [](Office& o) { o.store().SetInt(Keys::ProjectNumber, INT_MAX - 2); },
         [](TickedOffice& o) { o.Click("ShowAddProjectPanel"); },
         [](Office& o) { return OfferLabel(o, 0) + "|" + OfferLabel(o, 1) + "|" + OfferLabel(o, 2); },
         "Angry Fans 2147483646|Angry Fans 2147483647|Angry Fans 2147483647"},
        {"taking a project once every number is used is refused",
         [](Office& o) { o.store().SetInt(Keys::ProjectNumber, INT_MAX); },
         [](TickedOffice& o) {
             // The panel has to be opened first, as its rows are what the next click uses.
             o.Click("ShowAddProjectPanel");
             o.Click(Offers(o)->Child(0)->Child(1));
         },
         [](Office& o) {
             // Shows the refusal from three sides: the notice, the unchanged number and a list
             // that is still empty, which is why the expected text ends in "|".
             return o.notice() + "|" + Stored(o, Keys::ProjectNumber) + "|" +
                    o.store().GetString(Keys::ProjectIds, "");
         },
         "Maximum Projects Taken|2147483647|"},
        {"taking the last project number",
         [](Office& o) { o.store().SetInt(Keys::ProjectNumber, INT_MAX - 1); },
         [](TickedOffice&) { PrefsManager::AddProject(); },
         [](Office& o) {
             // INT_MAX itself is still a usable id, so the number just below it is followed by one
             // normal project.
             return Stored(o, Keys::ProjectNumber) + "|" + o.store().GetString(Keys::ProjectIds, "");
         },
         "2147483647|2147483647,"},
        {"a completion with the rating counter at the top",
         [](Office& o) { o.store().SetInt(Keys::RateCount, INT_MAX); },
         [](TickedOffice& o) { o.ui().ShowProjectCompletionPanel("Angry Fan1"); },
         [](Office& o) { return Stored(o, Keys::RateCount); }, "2147483647"},
        {"payday of the most negative salary", [](Office& o) { HireAtDesk0(o, INT_MIN, 89); },
         [](TickedOffice& o) { o.StaffTicks(1); }, [](Office& o) { return Stored(o, Keys::Revenue); },
         "2147483647"},
        {"payday with the money at the bottom",
         [](Office& o) {
             // The case before this one pays INT_MIN: taking it away adds 2147483648 to 6000,
             // which stops at INT_MAX. Here the largest salary is paid instead.
             HireAtDesk0(o, INT_MAX, 89);
             // Only 5 above the bottom, so paying the salary would go far below the range and
             // stops at INT_MIN.
             o.SetMoney(INT_MIN + 5);
         },
         [](TickedOffice& o) { o.StaffTicks(1); }, [](Office& o) { return Stored(o, Keys::Revenue); },
         "-2147483648"},
        {"dismissal pays the most negative salary", [](Office& o) { HireAtDesk0(o, INT_MIN, 0); },
         [](TickedOffice& o) {
             // Dismiss sits on the details panel, so the desk is clicked first. Paying INT_MIN
             // again raises the money to the top.
             o.ClickDesk(0);
             o.Click("Dismiss");
         },
         [](Office& o) { return Stored(o, Keys::Revenue); }, "2147483647"},
        {"an increment on the largest salary", [](Office& o) { HireAtDesk0(o, INT_MAX - 10, 0); },
         [](TickedOffice& o) {
             // An increment adds at least 20 and the salary is 10 below the top, so whatever
             // amount is drawn passes INT_MAX.
             o.ClickDesk(0);
             o.Click("GiveIncrement");
         },
         [](Office& o) { return Stored(o, Keys::Salary(0)); }, "2147483647"},
        {"hours left of the longest project done backwards",
         [](Office& o) {
             o.store().SetString(Keys::ProjectIds, "4,");
             o.store().SetInt(Keys::ProjectTimeline(4), INT_MAX);
             // Hours left are the timeline minus the progress: INT_MAX + 100000 does not fit and
             // is shown as INT_MAX.
             o.store().SetInt(Keys::ProjectCurrentTimeline(4), -100000);
         },
         [](TickedOffice& o) { o.Click("ShowProjects"); }, [](Office& o) { return ListedHours(o); },
         "2147483647 Hours"},
        {"work on a project whose progress is at the top",
         [](Office& o) {
             o.store().SetString(Keys::ProjectIds, "4,");
             o.store().SetInt(Keys::ProjectTimeline(4), INT_MAX);
             // Starts one below the top, so two ticks of work try to push the progress past
             // INT_MAX.
             o.store().SetInt(Keys::ProjectCurrentTimeline(4), INT_MAX - 1);
             HireAtDesk0(o, 60, 0);
             // Without this assignment nobody would work on the project and its progress would not
             // be tested.
             o.store().SetString(Keys::EmployeeProject(0), "4,");
         },
         [](TickedOffice& o) { o.ProjectTicks(2); },
         [](Office& o) {
             // The project is expected to be listed still, although its progress has come level
             // with its timeline.
             return Stored(o, Keys::ProjectCurrentTimeline(4)) + "|" +
                    o.store().GetString(Keys::ProjectIds, "");
         },
         "2147483647|4,"},
        {"ranking improved from the bottom of the range",
         [](Office& o) { o.store().SetInt(Keys::Ranking, INT_MIN); },
         [](TickedOffice&) { PrefsManager::UpgradeRanking(); },
         [](Office& o) { return Stored(o, Keys::Ranking); }, "1"},
        {"value lowered from the bottom of the range",
         [](Office& o) { o.store().SetInt(Keys::Value, INT_MIN); },
         [](TickedOffice&) { PrefsManager::DowngradeValue(); },
         [](Office& o) { return Stored(o, Keys::Value); }, "0"},
        {"idle ticks at the top of the ranking and value",
         [](Office& o) {
             // With no project running, a tick worsens the ranking by counting it up and lowers
             // the value. The ranking has no room left and stays, while the value is brought up to
             // its lower bound of 0.
             o.store().SetInt(Keys::Ranking, INT_MAX);
             o.store().SetInt(Keys::Value, INT_MIN);
         },
         [](TickedOffice& o) { o.ProjectTicks(1); },
         [](Office& o) { return Stored(o, Keys::Ranking) + "|" + Stored(o, Keys::Value); }, "2147483647|0"},
        {"a day counter at the top", [](Office& o) { HireAtDesk0(o, 60, INT_MAX); },
         [](TickedOffice& o) { o.StaffTicks(1); }, [](Office& o) { return Stored(o, Keys::EmployeeDays(0)); },
         "0"},  // past payday: paid, then reset
        {"a completed project's price on top of the most money", [](Office& o) { o.SetMoney(INT_MAX - 1); },
         [](TickedOffice& o) {
             RevenueManager::AddRevenue(300);
             // The money text needs some frames to catch up with the stored sum, so both are
             // compared after them.
             o.Frames(10);
         },
         [](Office& o) { return Stored(o, Keys::Revenue) + "|" + o.Text("Revenue"); },
         "2147483647|2147483647$"},
        {"the money counter counting between the ends", [](Office& o) { o.SetMoney(INT_MAX); },
         [](TickedOffice& o) {
             // The first call takes INT_MAX to -1 exactly, and the second stops at INT_MIN. The
             // shown counter then has to cover a distance that is itself too large for an int.
             RevenueManager::AddRevenue(INT_MIN);
             RevenueManager::AddRevenue(INT_MIN);
             o.Frames(10);
         },
         [](Office& o) { return o.Text("Revenue"); }, "-2147483648$"},
    };
    for (const Limit& c : cases) {
        SCOPED_TRACE(c.what);
        // A new office per case keeps one case's extreme values out of the next.
        TickedOffice o;
        // Runs before the office opens, so that opening already works with the extreme values.
        c.before(o);
        o.OpenOffice(0);
        c.act(o);
        EXPECT_EQ(c.seen(o), c.expected);
    }
}

TEST(StoredIntLimits, HelpersSaturateAndOtherwiseComputeExactly) {
    struct Case {
        int a, b, sum, difference;
    };
    // Opposite ends can still give exact results: INT_MIN + INT_MAX is -1, and -7 - INT_MIN is
    // 2147483641, or INT_MAX - 6. INT_MAX - INT_MIN is too large and stops at INT_MAX.
    for (const Case c : {Case{2, 3, 5, -1}, Case{INT_MAX, 1, INT_MAX, INT_MAX - 1},
                         Case{INT_MIN, -1, INT_MIN, INT_MIN + 1}, Case{INT_MIN, INT_MAX, -1, INT_MIN},
                         Case{INT_MAX, INT_MIN, -1, INT_MAX}, Case{-7, INT_MIN, INT_MIN, INT_MAX - 6}}) {
        EXPECT_EQ(SaturatingInt::Add(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(SaturatingInt::Sub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
    // INT_MIN has no positive counterpart in an int, so its negation stops at INT_MAX; INT_MAX
    // negates exactly.
    EXPECT_EQ(SaturatingInt::Negate(INT_MIN), INT_MAX);
    EXPECT_EQ(SaturatingInt::Negate(INT_MAX), INT_MIN + 1);
    EXPECT_EQ(SaturatingInt::Increment(INT_MAX), INT_MAX);
    EXPECT_EQ(SaturatingInt::Decrement(INT_MIN), INT_MIN);
    struct FloatCase {
        float in;
        int out;
    };
    // As a float, 2147483647 rounds to 2147483648, already outside the int range, where a plain
    // cast would be undefined. Values in range lose their fraction towards zero, so -2.9 gives -2,
    // and NaN gives 0.
    for (const FloatCase c :
         {FloatCase{2147483647.0f, INT_MAX}, FloatCase{-2147483648.0f, INT_MIN}, FloatCase{-2.9f, -2},
          FloatCase{2.9f, 2}, FloatCase{1e30f, INT_MAX}, FloatCase{-INFINITY, INT_MIN}, FloatCase{NAN, 0}})
        EXPECT_EQ(SaturatingInt::FromFloat(c.in), c.out) << c.in;
}
