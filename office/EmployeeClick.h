#pragma once
#include "platform/core/Behaviour.h"

namespace df::game {

class DeskManager;

// The employee's body as a click area of its desk: players press the person more often than the
// furniture, and both mean the same slot.
class EmployeeClick : public df::Behaviour {
public:
    DeskManager* Desk = nullptr;

    void OnMouseDown() override;
};

}  // namespace df::game
