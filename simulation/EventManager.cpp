#include "simulation/EventManager.h"

#include <algorithm>

#include "platform/core/Process.h"

namespace df::game {

df::PerWorld<std::vector<EventManager::EventAction>> EventManager::UpdateProjectsTimeline;

void EventManager::Subscribe(EventAction handler) {
    UpdateProjectsTimeline->push_back(std::move(handler));
}

void EventManager::Unsubscribe(const EventAction& handler) {
    std::vector<EventAction>& handlers = UpdateProjectsTimeline;
    auto it = std::find(handlers.begin(), handlers.end(), handler);
    if (it != handlers.end()) handlers.erase(it);
}

void EventManager::UpdateProjectsRemainingTime() {
    // A handler may unsubscribe while the event runs; call the subscriptions as they were.
    const std::vector<EventAction> handlers = UpdateProjectsTimeline;
    for (const EventAction& h : handlers)
        if (h.call) h.call();
}

}  // namespace df::game
