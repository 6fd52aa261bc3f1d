#pragma once
#include <memory>
#include <optional>

#include "platform/core/Clock.h"

namespace app {

// The game's clock as a session record needs it: each reading is told to the record (the sky
// follows the hour, a new company's archive is named by the second), and a replay sets the clock
// to what the recording read.
class SessionClock final : public df::Clock {
public:
    explicit SessionClock(std::unique_ptr<df::Clock> real);
    ~SessionClock() override;
    SessionClock(const SessionClock&) = delete;
    SessionClock& operator=(const SessionClock&) = delete;

    // The clock the game of this run reads; null before there is one.
    static SessionClock* Current();

    df::LocalDateTime Now() const override;
    std::string MonthName(int month) const override { return real_->MonthName(month); }
    // From now on every reading is this moment, until the next.
    void Set(const df::LocalDateTime& when) { set_ = when; }

private:
    std::unique_ptr<df::Clock> real_;
    std::optional<df::LocalDateTime> set_;
};

}  // namespace app
