#pragma once
#include <memory>
#include <mutex>
#include <utility>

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
            std::lock_guard<std::recursive_mutex> lock(state->mutex);
            if (state->alive) handler(std::forward<decltype(args)>(args)...);
        };
    }

private:
    struct State {
        std::recursive_mutex mutex;
        bool alive = true;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace df
