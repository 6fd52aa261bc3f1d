#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/LookupName.h"

namespace df::game {

// A desk's monitor shows lines of code scrolling while its employee types, a plain lit screen while
// they sit at the desk otherwise, and fades to standby while the desk is empty: nobody hired, or
// its employee away at the planner, the dispenser or the conference table.
class MonitorCode : public df::Behaviour {
public:
    // How bright a screen on standby still glows, against 1 for a screen in use.
    static constexpr float kStandby = 0.12f;
    // Seconds a screen takes to wake up or to go to standby.
    static constexpr float kFadeSeconds = 0.8f;
    // How far from the seat an employee still counts as at the desk, in metres.
    static constexpr float kSeatReach = 0.4f;

    df::SceneNode* employee = nullptr;  // the slot's employee node, set by the scene

    void Start() override;
    void LateUpdate() override;
    float Glow() const { return glow_; }

private:
    glm::vec4 lit_{1.0f};
    df::LookupName typing_{"Typing"};
    float glow_ = -1.0f;  // none yet: the first frame takes the screen's state at once
};

}  // namespace df::game
