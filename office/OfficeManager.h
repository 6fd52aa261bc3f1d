#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace df::game {

class DeskManager;
class DispenserManager;

// Restores the office from the store when the scene starts: it activates what the player owns.
class OfficeManager : public df::Behaviour {
public:
    // The desk slots in slot id order: entry i has Desk_ID i.
    std::vector<DeskManager*> Desks;
    DispenserManager* Dispenser = nullptr;

    void Start() override;
    void InitializeOffice();
};

}  // namespace df::game
