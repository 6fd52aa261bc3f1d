#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "behaviour/EmployeeMovementController.h"
#include "office/DispenserManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/ui/Input.h"
#include "state/Keys.h"
#include "support/Office.h"

using namespace df::game;

namespace {

// The keys send employees off at any moment: while they work, while they walk, drink or sit down,
// and while their own next choice is pending. Whatever the moment, nobody may freeze, run two
// activities, or report a state that does not match where it is. Each case is a real office with
// two working employees, a seed and a key pressed at a given second, then watched for a few minutes
// of the regular cycle.
using Case = std::tuple<int, uint64_t, double, df::Key>;  // office level, seed, press time, key

constexpr double kWatchSeconds = 150.0;
// The longest activity (a drink across the office, with the walk back and the sit-down) takes well
// under this; a longer busy stretch means the cycle has stopped.
constexpr double kLongestActivity = 60.0;
constexpr float kAtSpot = 0.11f;

struct KeyActivities : ::testing::TestWithParam<Case> {
    Office o{std::get<1>(GetParam())};

    EmployeeMovementController& employee(int slot) {
        return *o.desk(slot).Employee->GetComponent<EmployeeMovementController>();
    }
    static bool Seated(const std::string& state) {
        return state == "Sit_Idle" || state == "Typing" || state == "Talking";
    }
    // The animation state the character is in or blending into.
    static bool SeatedPose(const df::AnimationController& a) {
        return Seated(a.CurrentStateName()) || (a.IsInTransition() && Seated(a.NextStateName()));
    }
    // From the nearer of its two seats: a room change names the new room before the employee
    // has stood up from its seat in the old one.
    static float FromSeat(EmployeeMovementController& e) {
        float nearest = 1e9f;
        for (const df::SceneNode* seat : {e.Chair, e.ConferenceChair}) {
            if (!seat) continue;
            glm::vec3 d = e.Node().Position() - seat->Position();
            d.y = 0.0f;
            nearest = std::min(nearest, glm::length(d));
        }
        return nearest;
    }

    // What must hold between any two frames once the office has settled.
    void ExpectConsistent(int slot, double at) {
        EmployeeMovementController& e = employee(slot);
        const df::AnimationController& a = *e.controller;
        SCOPED_TRACE("employee " + std::to_string(slot) + " at " + std::to_string(at) + " s, MyState " +
                     ToString(e.MyState) + ", animation " + a.CurrentStateName());
        // Either the next choice is pending or one activity is under way, never both nor neither.
        ASSERT_NE(e.IsInvoking("PerfromTask"), e.isPerformingTask);
        if (e.isSeated) {
            ASSERT_LT(FromSeat(e), kAtSpot);
            ASSERT_TRUE(SeatedPose(a));
        }
        // Working is done at the seat; an activity that has just begun stands up there first.
        if (e.MyState == CurrentState::Typing) {
            ASSERT_LT(FromSeat(e), kAtSpot);
            if (!e.isPerformingTask) {
                ASSERT_TRUE(SeatedPose(a));
            }
        }
        // Walking on the spot: the walk animation with nowhere to go.
        if (a.CurrentStateName() == "Walking" && !a.IsInTransition() && a.GetBool("Walking")) {
            ASSERT_TRUE(e.agent->HasPath());
        }
    }
};

TEST_P(KeyActivities, NobodyFreezesWorksAwayFromItsSeatOrRunsTwoActivities) {
    const auto [level, seed, pressAt, key] = GetParam();
    for (int slot : {0, 1}) {
        o.Own(slot, Office::kEquipped | Office::kHired);
        o.store().SetString(Keys::EmployeeProject(slot), "1,");
    }
    o.store().SetString(Keys::ProjectIds, "1,");
    o.store().SetInt(Keys::ProjectTimeline(1), 1000000);
    o.Open(level);

    o.Seconds(pressAt);
    const bool dispenserFree = DispenserManager::isAvailable;
    o.world->Script().PressKey(key);
    o.Frames(1);

    double busySince[2] = {-1.0, -1.0};
    const double start = o.world->Time().time;
    bool checkedWhoWasSent = false;
    for (double t = start; t < start + kWatchSeconds; t = o.world->Time().time) {
        // The activation's sit-down overlaps the first pending choice by design; from then on the
        // cycle is one thing at a time.
        if (t > 3.1) {
            for (int slot : {0, 1}) {
                ExpectConsistent(slot, t);
                if (HasFatalFailure()) return;
                EmployeeMovementController& e = employee(slot);
                if (!e.isPerformingTask)
                    busySince[slot] = -1.0;
                else if (busySince[slot] < 0.0)
                    busySince[slot] = t;
                ASSERT_LT(busySince[slot] < 0.0 ? 0.0 : t - busySince[slot], kLongestActivity)
                    << "employee " << slot << " busy since " << busySince[slot] << " s";
            }
        }
        // Four seconds after the press the sent employees walk off, as the keys always did.
        if (!checkedWhoWasSent && t >= start + 4.1) {
            checkedWhoWasSent = true;
            if (key == df::Key::Alpha1) {
                EXPECT_EQ(employee(0).MyState, CurrentState::Planner);
                EXPECT_EQ(employee(1).MyState, CurrentState::Planner);
            } else if (dispenserFree) {
                EXPECT_EQ(employee(0).MyState, CurrentState::Drinking);
                EXPECT_NE(employee(1).MyState, CurrentState::Drinking);
                EXPECT_FALSE(DispenserManager::isAvailable);
            }
        }
        o.Frames(6);
    }
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    const auto [level, seed, pressAt, key] = info.param;
    return "Office" + std::to_string(level) + "Seed" + std::to_string(seed) + "At" +
           std::to_string(static_cast<int>(pressAt * 10)) + "Key" + (key == df::Key::Alpha1 ? "1" : "2");
}

INSTANTIATE_TEST_SUITE_P(SeedsAndPressTimes, KeyActivities,
                         ::testing::Combine(::testing::Values(0), ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u),
                                            ::testing::Values(1.0, 4.0, 9.0, 16.5, 24.0, 33.0),
                                            ::testing::Values(df::Key::Alpha1, df::Key::Alpha2)),
                         CaseName);

// The third office adds the moves between the rooms, and the planner of the conference room.
INSTANTIATE_TEST_SUITE_P(ThirdOffice, KeyActivities,
                         ::testing::Combine(::testing::Values(2), ::testing::Values(7u, 8u, 9u),
                                            ::testing::Values(4.0, 16.5, 33.0),
                                            ::testing::Values(df::Key::Alpha1, df::Key::Alpha2)),
                         CaseName);

}  // namespace
