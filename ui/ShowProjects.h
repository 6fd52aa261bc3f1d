#pragma once
#include "platform/core/Behaviour.h"

namespace df {
class SceneNode;
}

namespace df::game {

// The sliding list of running projects. Row i of ProjectsContent shows the project at entry i of
// the current list: child 1 the name, child 2 → 1 the price, child 3 → 1 the remaining hours; the
// row node is named after the project id.
class ShowProjects : public df::Behaviour {
public:
    df::SceneNode* ProjectsContent = nullptr;

    // Full fill: names, prices, hours and row names.
    void ShowProjectsInList();
    // Hours only, on every unit of work while the list is shown.
    void UpdateProjectsTimeLine();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HideAllRows();
};

}  // namespace df::game
