#pragma once

namespace df {
class SceneNode;
}

namespace df::game {

class UIManager;

// The office panels that hold rows: the project list, the offers, the employee details, the
// inventory and the employees panel. Each builds its window under the canvas, wires the UIManager
// field of the same name and sets the fields of the behaviour it carries.
namespace officeui {

constexpr int kProjectRows = 5;  // the highest project limit
constexpr int kOfferRows = 3;

void BuildProjectList(df::SceneNode& canvas, UIManager& ui);
void BuildEmployeesPanel(df::SceneNode& canvas, UIManager& ui, int slots);
void BuildInventory(df::SceneNode& canvas, UIManager& ui);
void BuildOffers(df::SceneNode& canvas, UIManager& ui);
void BuildEmployeeDetails(df::SceneNode& canvas, UIManager& ui);

}  // namespace officeui

}  // namespace df::game
