#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace df::game {

class UIManager;

// The ShowPanel and HidePanel markers follow the screen's shape (they are anchored to it); when
// they move, a sliding panel resting at one is moved along with it, so a panel that is open when
// the window is resized or the phone turned stays where panels rest.
class SlidingPanelDock : public df::Behaviour {
public:
    UIManager* manager = nullptr;
    void LateUpdate() override;

private:
    bool placed_ = false;
    glm::vec3 shown_{0.0f};
    glm::vec3 hidden_{0.0f};
};

}  // namespace df::game
