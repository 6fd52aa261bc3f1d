/*
 * Returns the moment last set, or the real clock's reading until one is set, and tells either to
 * the current session record, if there is one, before handing it back.
 */
#include "app/SessionClock.h"

#include "app/SessionRecord.h"

namespace app {

namespace {
SessionClock* current = nullptr;
}  // namespace

SessionClock::SessionClock(std::unique_ptr<df::Clock> real) : real_(std::move(real)) {
    current = this;
}

SessionClock::~SessionClock() {
    if (current == this) current = nullptr;
}

SessionClock* SessionClock::Current() {
    return current;
}

df::LocalDateTime SessionClock::Now() const {
    const df::LocalDateTime now = set_ ? *set_ : real_->Now();
    if (SessionRecord* record = SessionRecord::Current()) record->ClockRead(now);
    return now;
}

}  // namespace app
