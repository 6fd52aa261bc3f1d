#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace df::game {

// Keeps the city outside the office's windows in the light of the hour on the device's clock:
// blue sky and pale facades by day, a glowing horizon at dawn and sunset, lit windows at night.
// It looks again every half minute of play, so an evening session sees the dusk come.
class CityView : public df::Behaviour {
public:
    std::vector<df::SceneNode*> skyBands;  // from the horizon up
    df::SceneNode* buildings = nullptr;
    df::SceneNode* windows = nullptr;

    void Start() override;
    // Colours the outside for an hour of the day (0 to 24).
    void ShowHour(float hour);

private:
    void Follow();
};

}  // namespace df::game
