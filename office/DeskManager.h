#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Context.h"

namespace df {
class SceneNode;
}

namespace df::game {

class UIManager;

// One desk slot: the desk node with its chair, keyboard and computer as its first three children,
// and the slot's employee. A press on the desk's click area opens the panel that fits the slot.
class DeskManager : public df::Behaviour {
public:
    df::SceneNode* Chair = nullptr;
    df::SceneNode* Keyboard = nullptr;
    df::SceneNode* Computer = nullptr;
    df::SceneNode* Employee = nullptr;
    UIManager* manager = nullptr;
    int Desk_ID = 0;
    // The slot the player clicked last, or the employee whose resignation is pending.
    static df::PerWorld<int> lastSelectedDeskId;

    void Awake() override;
    void OnMouseDown() override;
};

}  // namespace df::game
