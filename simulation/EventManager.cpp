#include "simulation/EventManager.h"

#include <algorithm>

#include "platform/core/Process.h"

std::vector<EventManager::EventAction> EventManager::UpdateProjectsTimeline;

namespace {
df::ResetAtProcessStart resetEvents([] { EventManager::UpdateProjectsTimeline.clear(); });
}  // namespace

void EventManager::Subscribe(EventAction handler) {
    UpdateProjectsTimeline.push_back(std::move(handler));
}

void EventManager::Unsubscribe(const EventAction& handler) {
    auto it = std::find(UpdateProjectsTimeline.begin(), UpdateProjectsTimeline.end(), handler);
    if (it != UpdateProjectsTimeline.end()) UpdateProjectsTimeline.erase(it);
}

void EventManager::UpdateProjectsRemainingTime() {
    // A handler may unsubscribe while the event runs; call the subscriptions as they were.
    const std::vector<EventAction> handlers = UpdateProjectsTimeline;
    for (const EventAction& h : handlers)
        if (h.call) h.call();
}
