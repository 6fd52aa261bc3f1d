#pragma once
#include "platform/core/Behaviour.h"

namespace df::game {

// Turns a decorative object, such as a ceiling fan, at constant speeds about its own axes.
class RotateFan : public df::Behaviour {
public:
    float xSpeed = 0.0f;  // degrees per second
    float ySpeed = 0.0f;
    float zSpeed = 0.0f;

    void Update() override;
};

}  // namespace df::game
