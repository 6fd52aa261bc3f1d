#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Context.h"

namespace df::game {

// The event hub through which the project tick tells the open project list to refresh.
class EventManager {
public:
    // A handler: a target object and one of its operations. Two handlers are the same subscription
    // when target and operation are the same.
    struct EventAction {
        const void* target = nullptr;
        std::string operation;
        std::function<void()> call;
        bool operator==(const EventAction& other) const {
            return target == other.target && operation == other.operation;
        }
    };

    static df::PerWorld<std::vector<EventAction>> UpdateProjectsTimeline;

    static void Subscribe(EventAction handler);
    // Removes the one subscription made with the same target and operation.
    static void Unsubscribe(const EventAction& handler);
    // Raises UpdateProjectsTimeline: every handler, synchronously, in subscription order.
    static void UpdateProjectsRemainingTime();
};

}  // namespace df::game
