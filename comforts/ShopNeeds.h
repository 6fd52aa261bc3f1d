#pragma once

#include "platform/core/Behaviour.h"

namespace df {
class SceneNode;
class Text;
}  // namespace df

namespace df::game {

class UIManager;

// In the desk's shop, where the desk row would be: what the desk still lacks ("Desk 1 still needs
// a chair, a computer"), kept in step as the player buys. Hidden in the shop that sells desks.
class ShopNeeds : public df::Behaviour {
public:
    UIManager* ui = nullptr;
    df::Text* text = nullptr;
    // The shop's desk row: while it shows, this shop sells desks.
    const df::SceneNode* deskRow = nullptr;
    void LateUpdate() override;
};

}  // namespace df::game
