#include "scenes/OfficeProps.h"

#include <cmath>

#include "behaviour/EmployeeMovementController.h"
#include "comforts/FillPercent.h"
#include "office/DeskManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/SceneNode.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Ui.h"
#include "scenes/EmployeeAnimationGraph.h"
#include "scenes/art/EmployeeBody.h"
#include "scenes/art/EmployeeLook.h"
#include "scenes/art/EmployeePoser.h"
#include "scenes/art/EmployeePoses.h"
#include "scenes/art/UiPalette.h"
#include "simulation/EmployeeStats.h"

namespace df::game {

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

// What a desk's owner keeps on it, the same for a slot in every office: a mug by the keyboard, a
// few papers on the other side, and on two of the desks a small plant behind them. The desk's top
// is at 0.77; its owner sits on the +Z side.
void DeskThings(df::SceneNode& desk, int slot) {
    const glm::vec4 mugs[] = {{0.80f, 0.22f, 0.20f, 1.0f},
                              {0.94f, 0.93f, 0.90f, 1.0f},
                              {0.18f, 0.55f, 0.55f, 1.0f},
                              {0.93f, 0.75f, 0.25f, 1.0f},
                              {0.20f, 0.25f, 0.45f, 1.0f}};
    const auto pick = static_cast<size_t>(slot) % 5;
    const float side = slot % 2 == 0 ? 1.0f : -1.0f;  // the mug's side; the papers take the other
    constexpr float kTop = 0.77f;

    df::SceneNode& mug = Part(desk, "Mug", "cylinder", {0.45f * side, kTop + 0.05f, 0.17f},
                              {0.08f, 0.1f, 0.08f}, mugs[pick], "plastic");
    // The handle turns away from the keyboard, in the mug's own (scaled) space.
    Part(mug, "Handle", "box", {0.6f * side, 0.0f, 0.0f}, {0.3f, 0.5f, 0.15f}, mugs[pick], "plastic");

    df::SceneNode& papers = desk.AddChild("Papers");
    papers.SetLocalPosition({-0.47f * side, kTop, 0.08f});
    const int sheets = 1 + (slot * 7) % 3;
    for (int i = 0; i < sheets; ++i) {
        const float turn = static_cast<float>((slot * 37 + i * 23) % 17 - 8);
        df::SceneNode& sheet =
            Part(papers, "Sheet" + std::to_string(i), "box",
                 {0.01f * static_cast<float>(i), 0.002f + 0.004f * static_cast<float>(i), 0.0f},
                 {0.21f, 0.003f, 0.29f}, {0.97f, 0.96f, 0.92f, 1.0f}, "paint");
        sheet.SetLocalEulerAngles({0.0f, turn, 0.0f});
    }
    if (slot == 1 || slot == 4) {
        const glm::vec4 leaf =
            slot == 1 ? glm::vec4(0.32f, 0.60f, 0.30f, 1.0f) : glm::vec4(0.42f, 0.62f, 0.24f, 1.0f);
        Part(desk, "DeskPlant", "plant", {-0.5f * side, kTop, -0.2f}, glm::vec3(0.3f), leaf, "leaf");
    }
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

DeskManager& DeskSlot(df::SceneNode& parent, int slot, glm::vec3 at, float turnDegrees) {
    df::SceneNode& desk = parent.AddChild("Desk" + std::to_string(slot));
    desk.SetLocalPosition(at);
    desk.SetLocalEulerAngles({0.0f, turnDegrees, 0.0f});
    desk.SetLayer(kFurnitureLayer);
    desk.render = {"desk", "wood", kWood};

    // The chair stands behind the desk and faces it: its body slides toward the desk along its +Z.
    df::SceneNode& chair = ChairObject(desk, "Dev_Chair", {0.0f, 0.0f, 0.85f}, 180.0f);
    df::SceneNode& keyboard =
        Part(desk, "Keyboard", "keyboard", {0.0f, 0.78f, 0.15f}, {0.45f, 0.03f, 0.15f}, kPlastic, "plastic");
    df::SceneNode& computer =
        Part(desk, "Computer", "monitor", {0.0f, 1.05f, -0.15f}, {0.6f, 0.4f, 0.05f}, kScreen, "screen");
    for (df::SceneNode* item : {&chair, &keyboard, &computer}) item->SetActive(false);
    DeskThings(desk, slot);

    auto& click = desk.AddComponent<df::BoxCollider>();
    click.center = {0.0f, 0.4f, 0.0f};
    click.size = {1.4f, 0.8f, 0.7f};
    // Tab reaches a bought desk as it reaches a control, for a player with no pointer.
    desk.AddComponent<df::KeyTarget>();
    auto& manager = desk.AddComponent<DeskManager>();
    manager.Desk_ID = slot;
    desk.SetActive(false);
    return manager;
}

EmployeeMovementController& Employee(df::SceneNode& parent, int slot, const df::SceneNode& seat,
                                     const std::string& displayName, df::Image*& bar) {
    const std::string id = std::to_string(slot);
    df::SceneNode& barNode = parent.AddChild("MotivationBar" + id);
    barNode.SetLocalPosition(seat.LocalPosition() + glm::vec3(0.0f, kMotivationBarHeight, 0.0f));
    barNode.AddComponent<df::RectTransform>().sizeDelta = {0.8f, 0.1f};
    bar = &barNode.AddComponent<df::Image>("motivation_bar");
    bar->filled = true;
    bar->color = palette::kBar;
    // The level as a number over the bar, on a dark label, for a player who cannot tell the bar's
    // length or colour at a glance.
    df::SceneNode& label = barNode.AddChild("MotivationLabel" + id);
    label.SetLocalPosition({0.0f, 0.19f, 0.0f});
    label.AddComponent<df::RectTransform>().sizeDelta = {0.46f, 0.22f};
    label.AddComponent<df::Image>("motivation_bar").color = palette::kBarTrack;
    df::SceneNode& number = label.AddChild("MotivationPercent" + id);
    number.AddComponent<df::RectTransform>().sizeDelta = {0.44f, 0.2f};
    df::Text& text = number.AddComponent<df::Text>();
    text.fontSize = 0.17f;
    text.color = palette::kText;
    auto& percent = number.AddComponent<FillPercent>();
    percent.bar = bar;
    percent.text = &text;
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
    person.AddComponent<df::AnimationController>(game::EmployeeAnimationGraph());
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

}  // namespace df::game
