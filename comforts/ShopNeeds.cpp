/*
 * Rebuilds the shop's line about what a desk lacks each frame, from the desk whose id the UI gives
 * for the inventory panel.
 */
#include "comforts/ShopNeeds.h"

#include <string>

#include "office/DeskManager.h"
#include "office/OfficeManager.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Ui.h"
#include "ui/UIManager.h"

namespace df::game {

void ShopNeeds::LateUpdate() {
    if (!ui || !text || !ui->manager) return;
    std::string shown;
    const int id = ui->PanelDesk(ui->InventorySlidingPanel);
    // If the row shows, is null or no desk matches, shown stays empty and clears the text.
    if (deskRow && !deskRow->ActiveSelf()) {
        for (const DeskManager* desk : ui->manager->Desks) {
            if (!desk || desk->Desk_ID != id) continue;
            const std::string lacks = UIManager::Lacks(*desk);
            shown = lacks.empty() ? "Desk " + std::to_string(id + 1) + " has all it needs"
                                  : "Desk " + std::to_string(id + 1) + " still needs " + lacks;
            break;
        }
    }
    // Assigned only when the wording differs.
    if (text->text != shown) text->text = shown;
}

}  // namespace df::game
