#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Scheduler.h"

namespace {

// An owner whose operations note their runs, and can arm or call off calls as they run.
struct TimerOwner : df::Behaviour {
    df::Scheduler* scheduler = nullptr;
    double now = 0.0;
    std::vector<std::string>* trace = nullptr;
    void Define(const std::string& name, std::function<void()> then = {}) {
        DefineOperation(name, [this, name, then] {
            trace->push_back(name + "@" + std::to_string(now).substr(0, 4));
            if (then) then();
        });
    }
};

struct SchedulerTest : ::testing::Test {
    df::Scheduler scheduler;
    std::vector<std::string> trace;
    TimerOwner a, b;
    void SetUp() override {
        for (TimerOwner* o : {&a, &b}) {
            o->scheduler = &scheduler;
            o->trace = &trace;
        }
    }
    void RunAt(double now) {
        a.now = b.now = now;
        scheduler.RunTimedCalls(now);
    }
};

}  // namespace

// A call that arms itself again with no delay, or repeats with no period, once held the frame for
// good: it now runs once a frame, however many times it would go on.
TEST_F(SchedulerTest, ACallArmedDuringThePassWaitsForTheNextFrame) {
    long reArms = 0;
    a.Define("Again", [&] {
        if (++reArms < 5'000'000) scheduler.AddTimedCall(a, "Again", a.now, 0.0, -1.0);
    });
    b.Define("Every", [] {});
    scheduler.AddTimedCall(a, "Again", 0.0, 0.0, -1.0);
    scheduler.AddTimedCall(b, "Every", 0.0, 0.5, 0.0);
    RunAt(0.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"Again@0.00"}));
    EXPECT_TRUE(scheduler.HasTimedCall(a, "Again"));
    RunAt(1.0);
    RunAt(2.0);
    EXPECT_EQ(reArms, 3);
    EXPECT_EQ(trace, (std::vector<std::string>{"Again@0.00", "Again@1.00", "Every@1.00", "Every@2.00",
                                               "Again@2.00"}));
}

// A long frame runs each due time of each call once, earliest first; calls due at the same time run
// in the order they were armed, whoever armed them and whenever.
TEST_F(SchedulerTest, AFrameRunsItsDueTimesInOrderAndEqualOnesInArmingOrder) {
    a.Define("Tick");
    b.Define("Tock");
    b.Define("Once");
    scheduler.AddTimedCall(b, "Tock", 0.0, 1.5, 1.5);
    scheduler.AddTimedCall(a, "Tick", 0.0, 1.0, 1.0);
    RunAt(0.5);
    scheduler.AddTimedCall(b, "Once", 0.5, 2.5, -1.0);
    RunAt(3.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"Tick@3.00", "Tock@3.00", "Tick@3.00", "Tock@3.00",
                                               "Tick@3.00", "Once@3.00"}));
    trace.clear();
    RunAt(3600.0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Tick@3600"), 3597);
}

// Calling off takes effect at once: a call that is due in the same pass does not run, a repeating
// call that calls itself off runs no catch-up, and an owner's other calls go on.
TEST_F(SchedulerTest, ACallCalledOffWhileDueDoesNotRun) {
    const std::string tick = "Tick";
    a.Define("Off", [&] {
        scheduler.CancelTimedCalls(b, nullptr);
        scheduler.CancelTimedCalls(a, &tick);
    });
    a.Define("Tick");
    a.Define("Later");
    b.Define("Doomed");
    scheduler.AddTimedCall(a, "Tick", 0.0, 0.5, 0.5);
    scheduler.AddTimedCall(a, "Off", 0.0, 1.0, -1.0);
    scheduler.AddTimedCall(b, "Doomed", 0.0, 1.0, -1.0);
    scheduler.AddTimedCall(a, "Later", 0.0, 2.0, -1.0);
    RunAt(3.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"Tick@3.00", "Tick@3.00", "Off@3.00", "Later@3.00"}));
    EXPECT_FALSE(scheduler.HasTimedCall(a, "Tick"));
    EXPECT_FALSE(scheduler.HasTimedCall(b, "Doomed"));
}
