#pragma once
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/Coroutine.h"

namespace df {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Seconds, NextFrame, EndOfFrame };
    Kind kind = Kind::None;
    double seconds = 0.0;
};

// A resumable routine of a behaviour, written as a C++ coroutine:
//
//   Routine Foo::Blink() {
//       light->SetActive(true);
//       co_await WaitSeconds(0.5);
//       light->SetActive(false);
//   }
//   ...
//   StartRoutine(Blink());
//
// The body runs at once up to its first wait. The waits only record what they wait for; the world's
// frame loop resumes the routine, never an awaiter, so nothing resumes inside await_suspend.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // Game code runs without exceptions; one escaping a routine is a bug worth stopping on.
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

struct RoutineAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wait = wait; }
    void await_resume() const noexcept {}
};

// Waits this many seconds of game time.
inline RoutineAwaiter WaitSeconds(double seconds) {
    return {{RoutineWait::Kind::Seconds, seconds}};
}
// Waits until the next frame.
inline RoutineAwaiter WaitNextFrame() {
    return {{RoutineWait::Kind::NextFrame, 0.0}};
}
// Waits until the end of this frame, after rendering.
inline RoutineAwaiter WaitEndOfFrame() {
    return {{RoutineWait::Kind::EndOfFrame, 0.0}};
}

}  // namespace df
