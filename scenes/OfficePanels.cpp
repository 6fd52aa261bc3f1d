#include "scenes/OfficePanels.h"

#include "platform/SceneNode.h"
#include "platform/Ui.h"
#include "ui/UIManager.h"

namespace {

df::SceneNode& Panel(df::SceneNode& canvas, const char* name) {
    df::SceneNode& panel = canvas.AddChild(name);
    panel.AddComponent<df::RectTransform>();
    panel.SetActive(false);
    return panel;
}

}  // namespace

// Plain panels, named as the UIManager's fields; their rows and controls come with the office UI.
void BuildOfficePanels(df::SceneNode& canvas, UIManager& ui, int /*slots*/) {
    ui.ShowPanel = &canvas.AddChild("ShowPanel");
    ui.ShowPanel->SetLocalPosition({640, 360, 0});
    ui.HidePanel = &canvas.AddChild("HidePanel");
    ui.HidePanel->SetLocalPosition({640, -400, 0});
    ui.ProjectSlidingPanel = &Panel(canvas, "ProjectSlidingPanel");
    ui.EmployeesSlidingPanel = &Panel(canvas, "EmployeesSlidingPanel");
    ui.InventorySlidingPanel = &Panel(canvas, "InventorySlidingPanel");
    ui.InventoryContent = &ui.InventorySlidingPanel->AddChild("InventoryContent");
    ui.HirePanel = &Panel(canvas, "HirePanel");
    ui.EmployeeDetailPanel = &Panel(canvas, "EmployeeDetailPanel");
    ui.WarningPanel = &Panel(canvas, "WarningPanel");
    ui.AddProjectPanel = &Panel(canvas, "AddProjectPanel");
    ui.ProjectCompletionPanel = &Panel(canvas, "ProjectCompletionPanel");
    ui.ProjectCompletionPanel->AddChild("ProjectName").AddComponent<df::Text>();
    ui.UpgradeOfficeButton = &ui.InventorySlidingPanel->AddChild("UpgradeOfficeButton");
    ui.UpgradeOfficeButton->SetActive(false);
    ui.UpgradeOfficePrice = &ui.UpgradeOfficeButton->AddChild("UpgradeOfficePrice").AddComponent<df::Text>();
    ui.ResignPanel = &Panel(canvas, "ResignPanel");
    ui.RatePanel = &Panel(canvas, "RatePanel");
}
