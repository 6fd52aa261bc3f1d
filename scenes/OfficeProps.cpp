#include "scenes/OfficeProps.h"

#include <cmath>

#include "behaviour/EmployeeMovementController.h"
#include "office/DeskManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/SceneNode.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "scenes/EmployeeAnimationGraph.h"
#include "scenes/art/EmployeeBody.h"
#include "scenes/art/EmployeeLook.h"
#include "scenes/art/EmployeePoser.h"
#include "scenes/art/EmployeePoses.h"
#include "scenes/art/UiPalette.h"
#include "simulation/EmployeeStats.h"

namespace office {

namespace {
const glm::vec4 kWood{0.62f, 0.45f, 0.30f, 1.0f};
const glm::vec4 kFabric{0.20f, 0.30f, 0.55f, 1.0f};
const glm::vec4 kPlastic{0.15f, 0.15f, 0.17f, 1.0f};
const glm::vec4 kScreen{0.25f, 0.60f, 0.90f, 1.0f};

df::SceneNode& Part(df::SceneNode& parent, const std::string& name, const std::string& mesh, glm::vec3 at,
                    glm::vec3 scale, glm::vec4 colour, const std::string& material = "matte") {
    df::SceneNode& n = parent.AddChild(name);
    n.SetLocalPosition(at);
    n.SetLocalScale(scale);
    n.render = {mesh, material, colour};
    return n;
}

}  // namespace

df::SceneNode& Spot(df::SceneNode& parent, const std::string& name, glm::vec3 at, float facingDegrees) {
    df::SceneNode& spot = parent.AddChild(name);
    spot.SetLocalPosition(at);
    spot.SetLocalEulerAngles({0.0f, facingDegrees, 0.0f});
    return spot;
}

df::SceneNode& ChairObject(df::SceneNode& parent, const std::string& name, glm::vec3 at,
                           float facingDegrees) {
    df::SceneNode& chair = Spot(parent, name, at, facingDegrees);
    df::SceneNode& body = chair.AddChild("ChairBody");
    // The chair mesh has the seat, the back and the wheeled base in one.
    body.render = {"chair", "fabric", kFabric};
    // Nobody walks through a chair, but it takes no clicks from the desk behind it; its own
    // employee sits down into it from beside or behind.
    auto& footprint = chair.AddComponent<df::NavMeshObstacle>();
    footprint.center = {0.0f, 0.5f, 0.0f};
    footprint.size = {0.62f, 1.0f, 0.62f};
    footprint.seat = true;
    footprint.wayIn = {0.0f, 0.0f, -1.0f};
    return chair;
}

DeskManager& DeskSlot(df::SceneNode& parent, int slot, glm::vec3 at) {
    df::SceneNode& desk = parent.AddChild("Desk" + std::to_string(slot));
    desk.SetLocalPosition(at);
    desk.SetLayer(kFurnitureLayer);
    desk.render = {"desk", "wood", kWood};

    // The chair stands behind the desk and faces it: its body slides toward the desk along its +Z.
    df::SceneNode& chair = ChairObject(desk, "Dev_Chair", {0.0f, 0.0f, 0.85f}, 180.0f);
    df::SceneNode& keyboard =
        Part(desk, "Keyboard", "keyboard", {0.0f, 0.78f, 0.15f}, {0.45f, 0.03f, 0.15f}, kPlastic, "plastic");
    df::SceneNode& computer =
        Part(desk, "Computer", "monitor", {0.0f, 1.05f, -0.15f}, {0.6f, 0.4f, 0.05f}, kScreen, "screen");
    for (df::SceneNode* item : {&chair, &keyboard, &computer}) item->SetActive(false);

    auto& click = desk.AddComponent<df::BoxCollider>();
    click.center = {0.0f, 0.4f, 0.0f};
    click.size = {1.4f, 0.8f, 0.7f};
    auto& manager = desk.AddComponent<DeskManager>();
    manager.Desk_ID = slot;
    desk.SetActive(false);
    return manager;
}

EmployeeMovementController& Employee(df::SceneNode& parent, int slot, const df::SceneNode& seat,
                                     const std::string& displayName, df::Image*& bar) {
    const std::string id = std::to_string(slot);
    df::SceneNode& barNode = parent.AddChild("MotivationBar" + id);
    barNode.SetLocalPosition(seat.LocalPosition() + glm::vec3(0.0f, 2.1f, 0.0f));
    barNode.AddComponent<df::RectTransform>().sizeDelta = {0.8f, 0.1f};
    bar = &barNode.AddComponent<df::Image>("motivation_bar");
    bar->filled = true;
    bar->color = palette::kBar;
    barNode.SetActive(false);

    df::SceneNode& person = parent.AddChild("Employee" + id);
    person.SetLocalPosition(seat.LocalPosition());
    person.SetLocalRotation(seat.LocalRotation());
    person.SetLayer(kStaffLayer);
    const art::BodyJoints joints = art::BuildEmployeeBody(person, art::LookOf(slot));
    // The glass is held in the right hand, upright while it is raised.
    df::SceneNode& glass = Part(*joints[art::HandR], "Glass", "cylinder", art::GlassInHand(),
                                {0.065f, 0.11f, 0.065f}, {0.8f, 0.9f, 1.0f, 0.6f}, "glass");
    glass.SetLocalRotation(art::GlassTurnInHand());
    glass.SetActive(false);

    auto& body = person.AddComponent<df::BoxCollider>();
    body.center = {0.0f, 0.9f, 0.0f};
    body.size = {0.5f, 1.8f, 0.4f};
    auto& stats = person.AddComponent<EmployeeStats>();
    stats.EmployeeName = displayName;
    stats.MotivationLevelBar = bar;
    person.AddComponent<df::AnimationController>(df::EmployeeAnimationGraph());
    person.AddComponent<df::NavigationAgent>().speed = 1.0f;
    auto& movement = person.AddComponent<EmployeeMovementController>();
    movement.Employee_id = slot;
    movement.Glass = &glass;
    // Each employee breathes, types and talks on a beat of its own.
    const float ownPhase = std::fmod(0.618034f * static_cast<float>(slot), 1.0f);
    person.AddComponent<art::EmployeePoser>(joints, ownPhase);
    person.SetActive(false);
    return movement;
}

df::SceneNode& Furniture(df::SceneNode& parent, const std::string& name, const std::string& mesh,
                         glm::vec3 at, glm::vec3 size, glm::vec4 colour, const std::string& material) {
    // A unit box scaled to size, standing on the floor at `at`.
    df::SceneNode& n = Part(parent, name, mesh, at, size, colour, material);
    n.SetLayer(kFurnitureLayer);
    n.AddComponent<df::BoxCollider>().center = {0.0f, 0.5f, 0.0f};
    return n;
}

}  // namespace office
