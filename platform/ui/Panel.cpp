/*
 * Panels report their opening and closing to the world's event system, and PanelStackView then
 * reads that stack to show or hide the backdrop and place the mark.
 */
#include "platform/ui/Panel.h"

#include <string>

#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"

namespace df {

void Panel::OnEnable() {
    GetWorld().Ui().Opened(*this);
}

void Panel::OnDisable() {
    GetWorld().Ui().Closed(*this);
}

void PanelStackView::LateUpdate() {
    const EventSystem& ui = GetWorld().Ui();
    const Panel* top = ui.TopDialog();
    if (backdrop) backdrop->SetActive(top != nullptr);
    if (!mark) return;
    const size_t waiting = ui.DialogCount();
    SceneNode& node = mark->Node();
    node.SetActive(top && waiting > 1);
    if (!top || waiting < 2) return;
    if (mark->caption) mark->caption->text = "1 of " + std::to_string(waiting);
    // In the top dialog's upper left corner, where the eye starts reading it.
    const auto* dialogRect = top->Node().GetComponent<RectTransform>();
    const auto* markRect = node.GetComponent<RectTransform>();
    if (!dialogRect || !markRect) return;
    // The pivot is a fraction of the size: a centred one on a 400 by 200 dialog puts the corner at
    // (-200, +100) from its position.
    const glm::vec2 corner = glm::vec2(top->Node().Position()) +
                             (glm::vec2(0.0f, 1.0f) - dialogRect->pivot) * dialogRect->sizeDelta;
    // Half the mark's size plus a margin of 14, right and down; this suits a mark with a centred
    // pivot.
    const glm::vec2 inset{markRect->sizeDelta.x * 0.5f + 14.0f, -(markRect->sizeDelta.y * 0.5f + 14.0f)};
    const glm::vec3 at{corner + inset, node.Position().z};
    if (node.Position() != at) node.SetPosition(at);
}

}  // namespace df
