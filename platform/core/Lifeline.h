#pragma once
#include <memory>
#include <mutex>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/core/EventQueue.h"

namespace df {

// A handler given to something that may outlive its owner (an SDK that calls back after a restart,
// from any thread) reaches the owner only through its lifeline: once the owner has cut it, the
// handler does nothing. Cutting waits for a handler that is running, so the owner is never freed
// under one; a handler may call back into its owner's lifeline on the same thread.
class Lifeline {
public:
    Lifeline() = default;
    ~Lifeline() { Cut(); }
    Lifeline(const Lifeline&) = delete;
    Lifeline& operator=(const Lifeline&) = delete;

    void Cut() {
        std::lock_guard<std::recursive_mutex> lock(state_->mutex);
        state_->alive = false;
    }

    template <class F>
    auto Bind(F handler) const {
        return [state = state_, handler = std::move(handler)](auto&&... args) {
            Run(*state, handler, std::forward<decltype(args)>(args)...);
        };
    }

    // As Bind, for a handler that must run on the queue's thread: called there, it runs at once;
    // called from any other thread, it runs when the queue is next drained, with copies of what
    // it was given, and not at all when the owner is gone by then.
    template <class F>
    auto BindOnOwnerThread(std::shared_ptr<EventQueue> queue, F handler) const {
        return [state = state_, queue = std::move(queue), handler = std::move(handler)](auto&&... args) {
            if (queue->OnOwnerThread()) {
                Run(*state, handler, std::forward<decltype(args)>(args)...);
                return;
            }
            queue->Post([state, handler,
                         given = std::make_tuple(
                             std::decay_t<decltype(args)>(std::forward<decltype(args)>(args))...)]() mutable {
                std::apply([&](auto&... copies) { Run(*state, handler, copies...); }, given);
            });
        };
    }

private:
    struct State {
        std::recursive_mutex mutex;
        bool alive = true;
    };

    template <class F, class... Args>
    static void Run(State& state, F& handler, Args&&... args) {
        std::lock_guard<std::recursive_mutex> lock(state.mutex);
        if (state.alive) handler(std::forward<Args>(args)...);
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace df
