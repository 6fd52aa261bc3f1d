#include "scenes/OfficeScene.h"

#include <string>
#include <vector>

#include "behaviour/EmployeeMovementController.h"
#include "camera/MoveCamera.h"
#include "camera/RotateFan.h"
#include "camera/ScreenFraming.h"
#include "comforts/CameraKeys.h"
#include "comforts/HudExplanations.h"
#include "comforts/ZoomCamera.h"
#include "office/DeskManager.h"
#include "office/DispenserManager.h"
#include "office/EmployeeClick.h"
#include "office/OfficeManager.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/ui/Ui.h"
#include "scenes/ComfortPanels.h"
#include "scenes/GuideNodes.h"
#include "scenes/MonitorCode.h"
#include "scenes/NoticeNode.h"
#include "scenes/OfficeDecor.h"
#include "scenes/OfficePanels.h"
#include "scenes/OfficeProps.h"
#include "scenes/OfficeUiKit.h"
#include "scenes/art/UiPalette.h"
#include "simulation/ProjectTimelineManager.h"
#include "simulation/RevenueManager.h"
#include "ui/UIManager.h"

namespace df::game {

using namespace office;

namespace {

// Fixed names, one per desk slot: the employee of a slot is always the same person.
const char* const kEmployeeNames[] = {"Ava Stone", "Ben Ortiz", "Cleo Hart", "Dev Patel", "Eli Moreau"};

constexpr float kSeatBehindDesk = 0.85f;  // where the desk's chair stands
constexpr float kDevRoomDepth = 5.0f;
// Office3's development room ends at its glass partition; the conference room lies behind it, its
// far side near enough that the people round the table stay clear of the top bar.
constexpr float kPartitionZ = 4.0f;
constexpr float kConferenceDepth = 7.8f;

// Where each slot's desk stands and which way its employee faces: 0 towards the camera, 180 away
// from it, showing the screen over their shoulder. Every place lies in the middle of the floor,
// inside what the camera shows at both ends of its pan on a landscape screen and on an upright
// phone.
struct DeskPlace {
    glm::vec3 at;
    float facing;
};
// Office1: a pair facing each other, staggered so that neither desk hides the other's from the camera.
const DeskPlace kOffice1[] = {{{2.0f, 0, 2.2f}, 0.0f}, {{0.5f, 0, 1.3f}, 180.0f}};
// Office2: a row of three facing the camera across an aisle from a pair that faces them, the pair
// apart so that two people leaving their seats at once never meet between the chairs.
const DeskPlace kOffice2[] = {{{-0.15f, 0, 2.9f}, 0.0f},
                              {{1.25f, 0, 2.9f}, 0.0f},
                              {{2.65f, 0, 2.9f}, 0.0f},
                              {{0.15f, 0, 1.5f}, 180.0f},
                              {{2.3f, 0, 1.5f}, 180.0f}};
// Office3: one cluster, three desks pushed against the fronts of two.
const DeskPlace kOffice3[] = {{{-0.1f, 0, 2.1f}, 0.0f},
                              {{1.3f, 0, 2.1f}, 0.0f},
                              {{2.7f, 0, 2.1f}, 0.0f},
                              {{0.6f, 0, 1.4f}, 180.0f},
                              {{2.0f, 0, 1.4f}, 180.0f}};

const DeskPlace& PlaceOf(int level, int slot) {
    const auto i = static_cast<size_t>(slot);
    return level == 0 ? kOffice1[i] : level == 1 ? kOffice2[i] : kOffice3[i];
}

struct Room {
    df::SceneNode* planner = nullptr;
    df::SceneNode* dispenser = nullptr;
    df::SceneNode* conferencePlanner = nullptr;
    std::vector<df::SceneNode*> conferenceSeats;
    std::vector<df::SceneNode*> conferenceChairs;
};

void BuildRoom(df::SceneNode& props, int level, Room& room, DispenserManager*& dispenser) {
    const bool conference = level == 2;
    const float depth = conference ? kConferenceDepth : kDevRoomDepth;
    df::SceneNode& floor = props.AddChild("Floor");
    // Tiles made to measure (11 by 12 m), so unscaled: the floor reaches out under the camera,
    // where the open side of the office shows no edge, and under every office's back wall.
    floor.render = {"floor_tiles", "carpet", {0.55f, 0.57f, 0.60f, 1.0f}};
    floor.SetLocalPosition({2.0f, 0.0f, 2.0f});
    df::SceneNode& back = props.AddChild("BackWall");
    back.render = {"cube", "paint", {0.86f, 0.84f, 0.78f, 1.0f}};
    back.SetLocalPosition({2.0f, 1.5f, depth});
    back.SetLocalScale({11.0f, 3.0f, 0.1f});

    // The planner stands against the development room's far wall or partition.
    const float devBack = conference ? kPartitionZ : kDevRoomDepth;
    const float shift = devBack - kDevRoomDepth;
    Furniture(props, "PlannerBoard", "board", {-2.6f, 0.0f, 4.3f + shift}, {1.2f, 1.8f, 0.1f},
              {0.95f, 0.95f, 0.92f, 1.0f});
    room.planner = &Spot(props, "Planner", {-2.6f, 0.0f, 3.6f + shift}, 0.0f);
    // The dispenser stands beside the desks, turned so that whoever drinks there is seen from the
    // side and clear of the HUD's side controls.
    df::SceneNode& cooler = Furniture(props, "WaterDispenser", "water_cooler", {4.9f, 0.0f, 3.3f + shift},
                                      {0.4f, 1.3f, 0.4f}, {0.7f, 0.85f, 1.0f, 1.0f}, "plastic");
    cooler.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    dispenser = &cooler.AddComponent<DispenserManager>();
    room.dispenser = &Spot(props, "Dispenser", {4.2f, 0.0f, 3.3f + shift}, 90.0f);
    df::SceneNode& fan = props.AddChild("CeilingFan");
    fan.render = {"fan", "metal", {0.8f, 0.8f, 0.8f, 1.0f}};
    fan.SetLocalPosition({2.0f, 2.9f, 3.0f});
    fan.AddComponent<RotateFan>().ySpeed = 120.0f;

    if (!conference) return;
    // The conference room lies behind the development room, through a gap in the partition.
    Furniture(props, "PartitionLeft", "wall", {-0.5f, 0.0f, kPartitionZ}, {6.0f, 2.4f, 0.1f},
              {0.86f, 0.84f, 0.78f, 1.0f}, "paint");
    Furniture(props, "PartitionRight", "wall", {6.0f, 0.0f, kPartitionZ}, {3.0f, 2.4f, 0.1f},
              {0.86f, 0.84f, 0.78f, 1.0f}, "paint");
    const glm::vec3 table{2.0f, 0.0f, 5.7f};
    Furniture(props, "ConferenceTable", "table", table, {3.0f, 0.75f, 1.2f}, {0.45f, 0.32f, 0.22f, 1.0f},
              "wood");
    Furniture(props, "ConferenceBoard", "board", {6.4f, 0.0f, depth - 0.4f}, {1.2f, 1.8f, 0.1f},
              {0.95f, 0.95f, 0.92f, 1.0f});
    room.conferencePlanner = &Spot(props, "ConferencePlanner", {6.4f, 0.0f, depth - 1.1f}, 0.0f);
    // Five places round the table: three on the far side facing the camera, two on the near side.
    const glm::vec3 places[] = {table + glm::vec3(-1.0f, 0, 1.15f), table + glm::vec3(0.0f, 0, 1.15f),
                                table + glm::vec3(1.0f, 0, 1.15f), table + glm::vec3(-0.5f, 0, -1.15f),
                                table + glm::vec3(0.5f, 0, -1.15f)};
    for (int i = 0; i < 5; ++i) {
        const float facing = places[i].z > table.z ? 180.0f : 0.0f;
        room.conferenceChairs.push_back(
            &ChairObject(props, "Conf_Chair" + std::to_string(i), places[i], facing));
        room.conferenceSeats.push_back(
            &Spot(props, "ConferenceChair" + std::to_string(i), places[i], facing));
    }
}

void BuildHudTexts(df::SceneNode& canvas, UIManager& ui, RevenueManager& money,
                   ProjectTimelineManager& ticks) {
    using namespace officeui;
    // The bar holds its texts in two rows: side by side across a landscape screen, one above the
    // other on an upright one, where the first leaves room for the back control at its left.
    df::SceneNode& bar =
        Backed(canvas, "TopBar", {640.0f, 670.0f}, {1280.0f, kTopBarHeight}, "top_bar", palette::kTopBar);
    Shape(bar, Stretch({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kTopBarHeight}),
          Stretch({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kUprightTopBarHeight}));
    df::SceneNode& first = Box(bar, "FirstRow", {0, 0}, {0, 0});
    Shape(first, Stretch({0, 0}, {0.58f, 1}, {1, 0.5f}, {0, 0}, {-kBackRoom, 0}),
          Stretch({0, 0.5f}, {1, 1}, {1, 0.5f}, {-10, 0}, {-kBackRoom - 10.0f, 0}));
    df::SceneNode& second = Box(bar, "SecondRow", {0, 0}, {0, 0});
    Shape(second, Stretch({0.58f, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {-10, 0}),
          Stretch({0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-20, 0}));
    struct Field {
        const char* name;
        const char* caption;
        df::SceneNode* row;
        float from, to;       // the share of the row
        const char* meaning;  // what a press on it says
    };
    const Field fields[] = {
        {"Revenue", "Money", &first, 0.0f, 0.36f,
         "Money: projects pay in; desks, equipment, salaries and bonuses are paid from it."},
        {"Ranking", "Rank", &first, 0.36f, 0.64f,
         "Rank: your studio among all studios, 1 is the best. It climbs while everyone works."},
        {"Value", "Value", &first, 0.64f, 1.0f,
         "Value: what your studio is worth. It grows while your team works and falls while idle."},
        {"NoofPrjectstext", "Projects", &second, 0.0f, 0.35f, "Projects: how many projects are running now."},
        {"date", "Today", &second, 0.35f, 1.0f, "Today's date. A payday comes every 6 minutes of play."}};
    df::Text* texts[5] = {};
    for (int i = 0; i < 5; ++i) {
        const Field& f = fields[i];
        df::Text& caption =
            Label(*f.row, std::string(f.name) + "Caption", f.caption, {0, 0}, {0, 0}, kSmallText);
        caption.color = palette::kCaption;
        Shape(caption.Node(), Stretch({f.from, 1}, {f.to, 1}, {0.5f, 1}, {0, -6}, {-8, 30}));
        texts[i] = &Label(*f.row, f.name, "", {0, 0}, {0, 0}, 30.0f);
        Shape(texts[i]->Node(), Stretch({f.from, 0}, {f.to, 0}, {0.5f, 0}, {0, 6}, {-8, 44}));
        // The whole field, caption and number, is what a finger presses to learn what it means.
        df::SceneNode& area = Box(*f.row, std::string(f.name) + "Meaning", {0, 0}, {0, 0});
        Shape(area, Stretch({f.from, 0}, {f.to, 1}, {0.5f, 0.5f}, {0, 0}, {-8, 0}));
        ExplainOnPress(area, f.meaning);
    }
    money.Revenue = texts[0];
    ticks.Ranking = texts[1];
    ticks.Value = texts[2];
    ui.NoofPrjectstext = texts[3];
    ui.date = texts[4];
}

}  // namespace

void BuildOfficeScene(df::Scene& scene, int level) {
    df::SceneNode& root = *scene.root;
    const int slots = level == 0 ? 2 : 5;

    df::SceneNode& camera = root.AddChild("MainCamera");
    camera.SetLocalPosition({1.5f, 4.6f, -4.5f});
    camera.SetLocalEulerAngles({35.0f, 0.0f, 0.0f});
    camera.AddComponent<df::Camera>().fieldOfView = 60.0f;
    camera.AddComponent<MoveCamera>();
    camera.AddComponent<ZoomCamera>();
    camera.AddComponent<CameraKeys>();
    camera.AddComponent<ScreenFraming>();

    // Start order follows the tree: the office restores itself before the ticks read the level.
    df::SceneNode& props = root.AddChild("Office");
    auto& office = props.AddComponent<OfficeManager>();
    Room room;
    BuildRoom(props, level, room, office.Dispenser);
    BuildOfficeDecor(root, props, level, level == 2 ? kConferenceDepth : kDevRoomDepth);

    for (int i = 0; i < slots; ++i) {
        const DeskPlace& place = PlaceOf(level, i);
        DeskManager& desk = DeskSlot(props, i, place.at, place.facing);
        office.Desks.push_back(&desk);
        const float behind = place.facing == 0.0f ? kSeatBehindDesk : -kSeatBehindDesk;
        df::SceneNode& seat = Spot(props, "Chair" + std::to_string(i), place.at + glm::vec3(0, 0, behind),
                                   place.facing + 180.0f);
        df::Image* bar = nullptr;
        EmployeeMovementController& e = Employee(props, i, seat, kEmployeeNames[i], bar);
        desk.Employee = &e.Node();
        e.Node().AddComponent<EmployeeClick>().Desk = &desk;
        desk.Node().Child(2)->AddComponent<MonitorCode>().employee = &e.Node();
        e.Chair = &seat;
        e.Dev_Chair = desk.Node().Child(0);
        e.Planner = room.planner;
        e.Dispenser = room.dispenser;
        if (!room.conferenceSeats.empty()) {
            e.ConferenceChair = room.conferenceSeats[static_cast<size_t>(i)];
            e.Conf_Chair = room.conferenceChairs[static_cast<size_t>(i)];
            e.ConferencePlanner = room.conferencePlanner;
        }
    }

    auto& nav = props.AddComponent<df::NavMeshSurface>();
    const float depth = level == 2 ? kConferenceDepth : kDevRoomDepth;
    nav.floor = {{-3.4f, -0.4f}, {7.4f, depth - 0.2f}, 0.0f};
    nav.includeInactive = true;  // desks bought later must not be walked through
    nav.Bake();

    df::SceneNode& canvas = officeui::UiCanvas(root);
    auto& ticks = root.AddChild("ProjectTimelineManager").AddComponent<ProjectTimelineManager>();
    auto& money = root.AddChild("RevenueManager").AddComponent<RevenueManager>();
    auto& ui = canvas.AddChild("UIManager").AddComponent<UIManager>();
    BuildHudTexts(canvas, ui, money, ticks);
    const OfficeSideControls side = BuildOfficeSideControls(root, canvas);
    BuildOfficePanels(canvas, ui, slots);
    BuildOfficeComforts(canvas, ui, side);
    BuildGuide(canvas, ui, slots);
    BuildNoticeNode(canvas);
}

}  // namespace df::game
