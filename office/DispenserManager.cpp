#include "office/DispenserManager.h"

#include "platform/core/Process.h"

bool DispenserManager::isAvailable = true;

namespace {
df::ResetAtProcessStart resetDispenser([] { DispenserManager::isAvailable = true; });
}  // namespace

void DispenserManager::UseDispenser() {
    isAvailable = false;
}
void DispenserManager::FreeDispenser() {
    isAvailable = true;
}
