/*
 * Compares both marker positions with those last applied and, when either differs, cancels each
 * panel's tween and puts active panels at ShowPanel and inactive ones at HidePanel.
 */
#include "ui/SlidingPanelDock.h"

#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "ui/UIManager.h"

namespace df::game {

void SlidingPanelDock::LateUpdate() {
    if (!manager || !manager->ShowPanel || !manager->HidePanel) return;
    const glm::vec3 shown = manager->ShowPanel->Position();
    const glm::vec3 hidden = manager->HidePanel->Position();
    // placed_ forces the first placement, even if the markers stand at the zero defaults.
    if (placed_ && shown == shown_ && hidden == hidden_) return;
    placed_ = true;
    shown_ = shown;
    hidden_ = hidden;
    for (df::SceneNode* panel :
         {manager->ProjectSlidingPanel, manager->EmployeesSlidingPanel, manager->InventorySlidingPanel}) {
        if (!panel) continue;
        // A slide under way would end where the marker was.
        GetWorld().GetTweens().Forget(panel);
        panel->SetPosition(panel->ActiveSelf() ? shown : hidden);
    }
}

}  // namespace df::game
