#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Behaviour.h"

namespace df {

namespace {
// Due times are exact sums of the start, the delay and whole periods; this absorbs the rounding of
// frame times so that a call due at 1.0 s runs in frame 60 of a 60 fps run.
constexpr double kTimeEpsilon = 1e-7;
constexpr double kMinPeriod = 1e-4;
}  // namespace

Scheduler::~Scheduler() {
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
}

// ---- timed calls --------------------------------------------------------------------------------

void Scheduler::AddTimedCall(Behaviour& owner, const std::string& name, double now, double delay,
                             double period) {
    if (period >= 0.0) period = std::max(period, kMinPeriod);
    timedCalls_.push_back(TimedCall{&owner, name, now + std::max(delay, 0.0), period, 0, nextOrder_++});
}

void Scheduler::CancelTimedCalls(const Behaviour& owner, const std::string* name) {
    for (auto& c : timedCalls_)
        if (c.owner == &owner && (!name || c.name == *name)) c.cancelled = true;
}

bool Scheduler::HasTimedCall(const Behaviour& owner, const std::string& name) const {
    return std::any_of(timedCalls_.begin(), timedCalls_.end(), [&](const TimedCall& c) {
        return !c.cancelled && c.owner == &owner && c.name == name;
    });
}

void Scheduler::RunTimedCalls(double now) {
    for (;;) {
        size_t pick = SIZE_MAX;
        for (size_t i = 0; i < timedCalls_.size(); ++i) {
            const TimedCall& c = timedCalls_[i];
            if (c.cancelled || c.Due() > now + kTimeEpsilon) continue;
            if (pick == SIZE_MAX || c.Due() < timedCalls_[pick].Due() ||
                (c.Due() == timedCalls_[pick].Due() && c.order < timedCalls_[pick].order))
                pick = i;
        }
        if (pick == SIZE_MAX) break;
        TimedCall& c = timedCalls_[pick];
        Behaviour* owner = c.owner;
        const std::string name = c.name;
        if (c.period < 0.0)
            c.cancelled = true;
        else
            ++c.count;
        owner->CallOperation(name);
    }
    timedCalls_.erase(std::remove_if(timedCalls_.begin(), timedCalls_.end(),
                                     [](const TimedCall& c) { return c.cancelled; }),
                      timedCalls_.end());
}

// ---- routines -----------------------------------------------------------------------------------

void Scheduler::AddRoutine(Behaviour& owner, Routine routine, const FrameTime& now) {
    if (routine.Done()) return;
    auto entry = std::make_unique<RoutineEntry>();
    entry->handle = routine.Release();
    entry->owner = &owner;
    entry->order = nextOrder_++;
    Schedule(*entry, now);
    routines_.push_back(std::move(entry));
}

void Scheduler::Schedule(RoutineEntry& entry, const FrameTime& now) {
    const RoutineWait& wait = entry.handle.promise().wait;
    entry.kind = wait.kind;
    switch (wait.kind) {
        case RoutineWait::Kind::Seconds:
            entry.due = now.time + wait.seconds;
            break;
        case RoutineWait::Kind::NextFrame:
        case RoutineWait::Kind::None:
            entry.kind = RoutineWait::Kind::NextFrame;
            entry.frameReady = now.frameCount + 1;
            break;
        case RoutineWait::Kind::EndOfFrame:
            break;
    }
}

void Scheduler::StopRoutines(const Behaviour& owner) {
    for (auto& r : routines_) {
        if (r->owner != &owner || r->finished) continue;
        r->finished = true;
        // A routine that stops itself is destroyed once it has suspended again.
        if (r.get() != running_ && r->handle) {
            r->handle.destroy();
            r->handle = {};
        }
    }
}

void Scheduler::ResumeRoutines(const FrameTime& now, bool endOfFrame) {
    std::vector<RoutineEntry*> ready;
    for (auto& r : routines_) {
        if (r->finished) continue;
        bool due = false;
        if (endOfFrame)
            due = r->kind == RoutineWait::Kind::EndOfFrame;
        else if (r->kind == RoutineWait::Kind::Seconds)
            due = r->due <= now.time + kTimeEpsilon;
        else if (r->kind == RoutineWait::Kind::NextFrame)
            due = r->frameReady <= now.frameCount;
        if (due) ready.push_back(r.get());
    }
    for (RoutineEntry* r : ready) {
        if (r->finished) continue;
        running_ = r;
        r->handle.resume();
        running_ = nullptr;
        if (r->finished || r->handle.done()) {
            r->finished = true;
            r->handle.destroy();
            r->handle = {};
        } else {
            Schedule(*r, now);
        }
    }
}

bool Scheduler::EndOfFrameWaiting() const {
    return std::any_of(routines_.begin(), routines_.end(), [](const std::unique_ptr<RoutineEntry>& r) {
        return !r->finished && r->kind == RoutineWait::Kind::EndOfFrame;
    });
}

void Scheduler::CollectRoutines() {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::unique_ptr<RoutineEntry>& r) { return r->finished; }),
                    routines_.end());
}

}  // namespace df
