/*
 * Claiming and releasing set the shared flag outright, so repeating either call changes nothing.
 */
#include "office/DispenserManager.h"

#include "platform/core/Process.h"

namespace df::game {

df::PerWorld<bool> DispenserManager::isAvailable{true};

void DispenserManager::UseDispenser() {
    isAvailable = false;
}
void DispenserManager::FreeDispenser() {
    isAvailable = true;
}

}  // namespace df::game
