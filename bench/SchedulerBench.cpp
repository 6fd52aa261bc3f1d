#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Scheduler.h"

namespace {

// An office's worth of timers on one owner each: a one-second tick, and a choice that re-arms
// itself 10 to 20 s later, as an employee's next task does.
struct Timed : df::Behaviour {
    df::Scheduler* scheduler = nullptr;
    double* now = nullptr;
    double next = 10.0;
    Timed() {
        DefineOperation("Tick", [] {});
        DefineOperation("Choose", [this] {
            next = next >= 20.0 ? 10.0 : next + 0.7;
            scheduler->AddTimedCall(*this, "Choose", *now, next, -1.0);
        });
    }
};

struct Timers {
    df::Scheduler scheduler;
    double now = 0.0;
    std::vector<std::unique_ptr<Timed>> owners;
    explicit Timers(int count) {
        for (int i = 0; i < count; ++i) {
            auto& t = *owners.emplace_back(std::make_unique<Timed>());
            t.scheduler = &scheduler;
            t.now = &now;
            t.next += 0.1 * i;
            scheduler.AddTimedCall(t, "Tick", now, 1.0, 1.0);
            scheduler.AddTimedCall(t, "Choose", now, t.next, -1.0);
        }
    }
    void Frame() {
        now += 1.0 / 60.0;
        scheduler.RunTimedCalls(now);
    }
};

// A frame's timer pass, with owners counting the employees and the panels that keep timers.
void BM_SchedulerFrame(benchmark::State& state) {
    Timers timers(static_cast<int>(state.range(0)));
    for (auto _ : state) timers.Frame();
}
BENCHMARK(BM_SchedulerFrame)->Arg(8)->Arg(64)->Unit(benchmark::kNanosecond);

// The churn of activities that call off a pending choice and arm the next one, then a pass.
void BM_SchedulerArmAndCancel(benchmark::State& state) {
    Timers timers(static_cast<int>(state.range(0)));
    const std::string name = "Choose";
    for (auto _ : state) {
        for (auto& t : timers.owners) {
            timers.scheduler.CancelTimedCalls(*t, &name);
            timers.scheduler.AddTimedCall(*t, name, timers.now, t->next, -1.0);
        }
        timers.Frame();
    }
}
BENCHMARK(BM_SchedulerArmAndCancel)->Arg(8)->Arg(64)->Unit(benchmark::kNanosecond);

}  // namespace
