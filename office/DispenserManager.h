#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Context.h"

namespace df::game {

// The office's water dispenser: one employee at a time.
class DispenserManager : public df::Behaviour {
public:
    // False while an employee is on the way to the dispenser or drinking.
    static df::PerWorld<bool> isAvailable;
    static void UseDispenser();
    static void FreeDispenser();
};

}  // namespace df::game
