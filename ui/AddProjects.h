#pragma once
#include "platform/core/Behaviour.h"

namespace df {
class SceneNode;
}

namespace df::game {

class UIManager;

// The project offers. In offer row i of ProjectsContent the first child's first child is the label.
// The offers are relabelled every time the behaviour becomes active, that is every time the panel
// opens, so they always start at the next project number.
class AddProjects : public df::Behaviour {
public:
    df::SceneNode* ProjectsContent = nullptr;
    UIManager* manager = nullptr;

    // Takes the next project; bound to the take control of every offer row.
    void AddProject();

    void OnEnable() override;
    void Start() override;

private:
    void RelabelOffers();
};

}  // namespace df::game
