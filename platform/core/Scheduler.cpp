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
    // A period of 0 is kept as it is: such a call runs once a frame. A tiny positive one still
    // counts its due times, and the floor bounds how many one long frame can hold.
    if (period > 0.0) period = std::max(period, kMinPeriod);
    TimedCall call{&owner, name, now + std::max(delay, 0.0), period, 0, nextOrder_++};
    if (inTimerPass_)
        armedInPass_.push_back(std::move(call));
    else
        Enqueue(std::move(call));
}

void Scheduler::Enqueue(TimedCall call) {
    const DueKey key{call.Due(), call.order};
    const Behaviour* owner = call.owner;
    byOwner_.emplace(owner, timedCalls_.emplace(key, std::move(call)).first);
}

std::unordered_multimap<const Behaviour*, Scheduler::Queue::iterator>::iterator Scheduler::OwnerEntry(
    Queue::iterator call) {
    auto it = byOwner_.equal_range(call->second.owner).first;
    while (it->second != call) ++it;
    return it;
}

void Scheduler::Erase(Queue::iterator call) {
    byOwner_.erase(OwnerEntry(call));
    timedCalls_.erase(call);
}

void Scheduler::CancelTimedCalls(const Behaviour& owner, const std::string* name) {
    const auto matches = [&](const TimedCall& c) { return c.owner == &owner && (!name || c.name == *name); };
    auto [it, last] = byOwner_.equal_range(&owner);
    while (it != last) {
        if (matches(it->second->second)) {
            timedCalls_.erase(it->second);
            it = byOwner_.erase(it);
        } else {
            ++it;
        }
    }
    armedInPass_.erase(std::remove_if(armedInPass_.begin(), armedInPass_.end(), matches), armedInPass_.end());
}

bool Scheduler::HasTimedCall(const Behaviour& owner, const std::string& name) const {
    const auto [first, last] = byOwner_.equal_range(&owner);
    return std::any_of(first, last, [&](const auto& entry) { return entry.second->second.name == name; }) ||
           std::any_of(armedInPass_.begin(), armedInPass_.end(),
                       [&](const TimedCall& c) { return c.owner == &owner && c.name == name; });
}

void Scheduler::RunTimedCalls(double now) {
    inTimerPass_ = true;
    while (!timedCalls_.empty() && timedCalls_.begin()->first.due <= now + kTimeEpsilon) {
        const auto due = timedCalls_.begin();
        TimedCall& c = due->second;
        Behaviour* owner = c.owner;
        const std::string name = c.name;
        // A repeating call is back in the queue before it runs, so that it can call itself off.
        if (c.period > 0.0) {
            const auto entry = OwnerEntry(due);
            auto node = timedCalls_.extract(due);
            ++node.mapped().count;
            node.key() = DueKey{node.mapped().Due(), node.mapped().order};
            entry->second = timedCalls_.insert(std::move(node)).position;
        } else if (c.period == 0.0) {
            // Its one due time stays; it runs again from the next frame on.
            armedInPass_.push_back(c);
            Erase(due);
        } else {
            Erase(due);
        }
        owner->CallOperation(name);
    }
    inTimerPass_ = false;
    for (TimedCall& c : armedInPass_) Enqueue(std::move(c));
    armedInPass_.clear();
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
