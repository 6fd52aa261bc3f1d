#pragma once
#include "platform/core/Behaviour.h"

// A desk's monitor shows lines of code scrolling while its employee types, and a plain lit screen
// otherwise.
class MonitorCode : public df::Behaviour {
public:
    df::SceneNode* employee = nullptr;  // the slot's employee node, set by the scene

    void LateUpdate() override;
};
