/*
 * Turns a click on a desk into the panel that fits its state: the inventory while equipment is
 * missing, the employee's details when one is active there, the hire panel otherwise.
 */
#include "office/DeskManager.h"

#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "ui/UIManager.h"

namespace df::game {

df::PerWorld<int> DeskManager::lastSelectedDeskId{0};

void DeskManager::Awake() {
    df::SceneNode& desk = Node();
    // Found by position, so the scene must keep chair, keyboard and computer as the first three
    // children, in this order.
    Chair = desk.Child(0);
    Keyboard = desk.Child(1);
    Computer = desk.Child(2);
    manager = GetWorld().FindObjectOfType<UIManager>();
}

void DeskManager::OnMouseDown() {
    df::LogLine("Mouse Button Down");
    // Leaving here keeps the selected desk unchanged while a panel is open.
    if (!manager || manager->IsAnyPanelActive()) return;
    lastSelectedDeskId = Desk_ID;
    const bool equipped = Chair && Chair->ActiveInHierarchy() && Keyboard && Keyboard->ActiveInHierarchy() &&
                          Computer && Computer->ActiveInHierarchy();
    if (!equipped)
        manager->ShowInventory(false);
    else if (Employee && Employee->ActiveInHierarchy())
        manager->ShowEmployeeDetailsPanel();
    else
        manager->showHirePanel();
    manager->HideProjects();
}

}  // namespace df::game
