#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Routine.h"

namespace df {

class Behaviour;

// The frame's time. Game time is counted in double precision; in fixed-step runs it is exactly
// frameCount / framesPerSecond.
struct FrameTime {
    double time = 0.0;
    float deltaTime = 0.0f;
    // The frame's own length, whatever the game's speed and even while it is paused: what moves
    // with the player's hands (a held key, a tilted stick) goes by this.
    float frameSeconds = 0.0f;
    uint64_t frameCount = 0;
};

// The world's timers: timed calls of behaviours' named operations, and suspended routines.
//
// A timed call or a routine's wait falls due at an exact time (start + delay + k * period for a
// repeating call, never measured from the frame that happened to run it, so nothing drifts) and
// runs in the first frame whose time has reached it; a frame that spans several due times runs a
// repeating call once per due time, in order. Calls due at the same time run in the order they were
// armed. A call armed while the timer pass runs (a call that arms itself again with no delay, or a
// repeating call with a period of 0) runs at the earliest in the next frame, so no frame can be held
// by its own timers.
// Routines resume in the order they were started.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // period < 0: a one-shot call.
    void AddTimedCall(Behaviour& owner, const std::string& name, double now, double delay, double period);
    // All of the owner's calls, or only those of one name.
    void CancelTimedCalls(const Behaviour& owner, const std::string* name);
    bool HasTimedCall(const Behaviour& owner, const std::string& name) const;
    void RunTimedCalls(double now);

    // A routine that has run up to its first wait.
    void AddRoutine(Behaviour& owner, Routine routine, const FrameTime& now);
    void StopRoutines(const Behaviour& owner);
    // Resumes the routines whose wait has ended: seconds and next frame, or the end of the frame.
    void ResumeRoutines(const FrameTime& now, bool endOfFrame);
    // Whether a routine waits for the end of the frame.
    bool EndOfFrameWaiting() const;
    // Drops the routines that ended; between frames only.
    void CollectRoutines();

private:
    struct TimedCall {
        Behaviour* owner;
        std::string name;
        double first;   // due time of the first call
        double period;  // < 0 for one-shot calls
        uint64_t count = 0;
        uint64_t order;
        double Due() const { return first + static_cast<double>(count) * (period < 0 ? 0.0 : period); }
    };
    struct DueKey {
        double due;
        uint64_t order;
        bool operator<(const DueKey& o) const { return due < o.due || (due == o.due && order < o.order); }
    };
    using Queue = std::map<DueKey, TimedCall>;
    void Enqueue(TimedCall call);
    // Called-off calls leave at once, so a call that is armed and called off over and over leaves
    // nothing behind.
    void Erase(Queue::iterator call);
    std::unordered_multimap<const Behaviour*, Queue::iterator>::iterator OwnerEntry(Queue::iterator call);

    struct RoutineEntry {
        Routine::Handle handle;
        Behaviour* owner;
        uint64_t order;
        RoutineWait::Kind kind;
        double due = 0.0;
        uint64_t frameReady = 0;
        bool finished = false;
    };
    void Schedule(RoutineEntry& entry, const FrameTime& now);

    // The first entry is the next call to run; each owner finds its own through byOwner_, so that
    // calling them off does not walk everyone's.
    Queue timedCalls_;
    std::unordered_multimap<const Behaviour*, Queue::iterator> byOwner_;
    // Calls armed during the timer pass, which join the queue when it ends.
    std::vector<TimedCall> armedInPass_;
    bool inTimerPass_ = false;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineEntry* running_ = nullptr;
    uint64_t nextOrder_ = 0;
};

}  // namespace df
