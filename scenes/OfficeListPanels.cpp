#include "scenes/OfficeListPanels.h"

#include <string>

#include "comforts/FillPercent.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Ui.h"
#include "scenes/OfficeUiKit.h"
#include "scenes/art/UiPalette.h"
#include "staff/EmployeeDetails.h"
#include "state/PrefsManager.h"
#include "ui/AddProjects.h"
#include "ui/EmployeesList.h"
#include "ui/ShowProjects.h"
#include "ui/UIManager.h"

namespace officeui {

namespace {

// The three sliding panels share this rect and rest at the HidePanel marker until shown.
constexpr glm::vec2 kSlidingSize{1000.0f, 520.0f};
constexpr glm::vec2 kRowSize{920.0f, 72.0f};

df::SceneNode& SlidingPanel(df::SceneNode& canvas, UIManager& ui, const std::string& name,
                            const std::string& title) {
    df::SceneNode& panel = Window(canvas, name, {0.0f, 0.0f}, kSlidingSize);
    if (ui.HidePanel) panel.SetPosition(ui.HidePanel->Position());
    Label(panel, "Title", title, {0.0f, 220.0f}, {600.0f, 50.0f}, 32.0f);
    return panel;
}

// A bar's level as a percentage beside it.
void ShowPercent(df::SceneNode& parent, const std::string& name, const df::Image& bar, glm::vec2 at) {
    df::Text& text = Label(parent, name, "", at, {72.0f, 30.0f}, 20.0f);
    auto& percent = text.Node().AddComponent<FillPercent>();
    percent.bar = &bar;
    percent.text = &text;
}

std::string Range(const std::string& unit, int low, int high) {
    return unit + std::to_string(low) + " to " + std::to_string(high);
}

glm::vec2 RowAt(int i, float top, float step) {
    return {0.0f, top - step * static_cast<float>(i)};
}

// A value under its caption, the number at the right: "Motivation  80%" over a bar.
df::Image& Level(df::SceneNode& card, const std::string& name, const std::string& caption, float y,
                 df::Text*& value) {
    Label(card, name + "Caption", caption, {-25.0f, y}, {100.0f, 24.0f}, 16.0f).alignment =
        df::Text::Align::Left;
    value = &Label(card, name + "Value", "100%", {47.0f, y}, {56.0f, 24.0f}, 16.0f);
    value->alignment = df::Text::Align::Right;
    return Bar(card, name, {0.0f, y - 21.0f}, {150.0f, 12.0f});
}

EmployeesList::Card EmployeeCard(df::SceneNode& content, EmployeesList& list, int slot) {
    EmployeesList::Card card;
    df::SceneNode& node =
        Backed(content, "Card" + std::to_string(slot), {0.0f, 0.0f}, {176.0f, 340.0f}, "row", palette::kRow);
    node.AddComponent<df::Button>().onClick = [&list, slot] { list.Press(slot); };
    Picture(node, "Portrait", "EmployeePic" + std::to_string(slot), {0.0f, 100.0f}, {120.0f, 120.0f});
    card.node = &node;
    card.EmployeeName = &Label(node, "Name", "", {0.0f, 20.0f}, {164.0f, 36.0f}, 22.0f);
    card.Desk = &Label(node, "Desk", "", {0.0f, -10.0f}, {164.0f, 26.0f}, 18.0f);
    card.Desk->color = palette::kCaption;
    card.Motivation = &Level(node, "Motivation", "Motivation", -40.0f, card.MotivationValue);
    card.Skills = &Level(node, "Skill", "Skill", -92.0f, card.SkillsValue);
    card.Project = &Label(node, "Project", "idle", {0.0f, -145.0f}, {164.0f, 30.0f}, 18.0f);
    node.SetActive(false);
    return card;
}

}  // namespace

// Row i: 0 an icon, 1 the name, 2 → 1 the price, 3 → 1 the remaining hours. The list names each
// row after its project when it fills it.
void BuildProjectList(df::SceneNode& canvas, UIManager& ui) {
    df::SceneNode& panel = SlidingPanel(canvas, ui, "ProjectSlidingPanel", "Running Projects");
    CloseControl(panel, "HideProjects", [&ui] { ui.HideProjects(); });
    // Under the first row's place: seen only while no project runs.
    Label(panel, "NoProjects", "No running projects: take one with New Project", {0.0f, 130.0f},
          {900.0f, 60.0f}, 24.0f)
        .color = palette::kCaption;
    df::SceneNode& content = Box(panel, "ProjectsContent", {0.0f, -30.0f}, {940.0f, 420.0f});
    for (int i = 0; i < kProjectRows; ++i) {
        df::SceneNode& row = Backed(content, "Row" + std::to_string(i), RowAt(i, 160.0f, 80.0f), kRowSize,
                                    "row", palette::kRow);
        Picture(row, "Icon", "icon_project", {-420.0f, 0.0f}, {56.0f, 56.0f});
        Label(row, "Name", "", {-190.0f, 0.0f}, {380.0f, 60.0f});
        df::SceneNode& price = Box(row, "Price", {150.0f, 0.0f}, {220.0f, 60.0f});
        Picture(price, "Icon", "icon_coin", {-80.0f, 0.0f}, {40.0f, 40.0f});
        Label(price, "Text", "", {30.0f, 0.0f}, {160.0f, 60.0f});
        df::SceneNode& hours = Box(row, "Hours", {360.0f, 0.0f}, {220.0f, 60.0f});
        Picture(hours, "Icon", "icon_clock", {-80.0f, 0.0f}, {40.0f, 40.0f});
        Label(hours, "Text", "", {30.0f, 0.0f}, {160.0f, 60.0f});
        // How far it has come, under the name.
        Bar(row, "Progress", {-190.0f, -26.0f}, {380.0f, 10.0f});
        row.SetActive(false);
    }
    panel.AddComponent<ShowProjects>().ProjectsContent = &content;
    ui.ProjectSlidingPanel = &panel;
}

// Card i of EmployeesContent is desk i's employee; EmployeesList shows the cards of the staff and
// closes them up into a row. The empty state stands beside the list, not in it.
void BuildEmployeesPanel(df::SceneNode& canvas, UIManager& ui, int slots) {
    df::SceneNode& panel = SlidingPanel(canvas, ui, "EmployeesSlidingPanel", "Employees");
    CloseControl(panel, "HideEmployees", [&ui] { ui.HideEmployees(); });
    EmployeesList& list = panel.AddComponent<EmployeesList>();
    df::Text& empty = Label(panel, "NoEmployees",
                            "Nobody works here yet. Equip a desk from the Shop with a chair, a keyboard "
                            "and a computer, then click the desk to hire.",
                            {0.0f, -20.0f}, {760.0f, 120.0f}, 24.0f);
    empty.color = palette::kCaption;
    df::SceneNode& content = Box(panel, "EmployeesContent", {0.0f, -30.0f}, {940.0f, 420.0f});
    list.NoEmployees = &empty.Node();
    list.CardSpacing = 184.0f;
    list.WorkColour = palette::kText;
    list.IdleColour = palette::kCaption;
    for (int i = 0; i < slots; ++i) list.Cards.push_back(EmployeeCard(content, list, i));
    ui.EmployeesSlidingPanel = &panel;
}

// Rows in order desk, chair, keyboard, computer; the upgrade control shows under them once every
// slot holds a desk.
void BuildInventory(df::SceneNode& canvas, UIManager& ui) {
    df::SceneNode& panel = SlidingPanel(canvas, ui, "InventorySlidingPanel", "Office Shop");
    CloseControl(panel, "HideInventory", [&ui] { ui.HideInventory(); });
    df::SceneNode& content = Box(panel, "InventoryContent", {0.0f, 20.0f}, {940.0f, 340.0f});
    struct Offer {
        const char* row;
        const char* name;
        const char* price;
        const char* control;
        void (UIManager::*purchase)();
    };
    const Offer offers[] = {
        {"DeskRow", "Desk", "$ 1000", "PurchaseDeskButton", &UIManager::PurchaseDeskButton},
        {"ChairRow", "Chair", "$ 1000", "PurchaseChairButton", &UIManager::PurchaseChairButton},
        {"KeyboardRow", "Keyboard", "$ 200", "PurchaseKeyboardButton", &UIManager::PurchaseKeyboardButton},
        {"ComputerRow", "Computer", "$ 500", "PurchaseComputerButton", &UIManager::PurchaseComputerButton},
    };
    for (int i = 0; i < 4; ++i) {
        const Offer& offer = offers[i];
        df::SceneNode& row =
            Backed(content, offer.row, RowAt(i, 126.0f, 84.0f), kRowSize, "row", palette::kRow);
        Picture(row, "Icon", std::string("icon_") + offer.name, {-420.0f, 0.0f}, {56.0f, 56.0f});
        Label(row, "Name", offer.name, {-220.0f, 0.0f}, {300.0f, 60.0f});
        Label(row, "Price", offer.price, {120.0f, 0.0f}, {200.0f, 60.0f});
        Control(row, offer.control, "Buy", {360.0f, 0.0f}, {140.0f, 56.0f},
                [&ui, purchase = offer.purchase] { ui.BuyForShopDesk(purchase); });
    }
    df::SceneNode& upgrade = Box(panel, "UpgradeOfficeButton", {0.0f, -205.0f}, {700.0f, 70.0f});
    Control(
        upgrade, "UpgradeOffice", "Upgrade Office", {-180.0f, 0.0f}, {300.0f, 64.0f},
        [&ui] { ui.UpgradeOffice(); }, "icon_upgrade");
    // The upgrade asks for the money but does not take it: say so around the price.
    Label(upgrade, "UpgradeNeeds", "Needs $", {40.0f, 0.0f}, {120.0f, 64.0f}).alignment =
        df::Text::Align::Right;
    ui.UpgradeOfficePrice = &Label(upgrade, "UpgradeOfficePrice", "", {135.0f, 0.0f}, {70.0f, 64.0f});
    Label(upgrade, "UpgradeKept", "(you keep it)", {255.0f, 0.0f}, {170.0f, 64.0f}, 20.0f).color =
        palette::kCaption;
    upgrade.SetActive(false);
    ui.InventorySlidingPanel = &panel;
    ui.InventoryContent = &content;
    ui.UpgradeOfficeButton = &upgrade;
}

// Offer row i: 0 the body, whose 0 is the label; 1 the take control.
void BuildOffers(df::SceneNode& canvas, UIManager& ui) {
    df::SceneNode& panel = Window(canvas, "AddProjectPanel", {640.0f, 380.0f}, {760.0f, 480.0f});
    Label(panel, "Title", "Project Offers", {0.0f, 195.0f}, {500.0f, 50.0f}, 32.0f);
    CloseControl(panel, "HideAddProjectPanel", [&ui] { ui.HideAddProjectPanel(); });
    df::SceneNode& content = Box(panel, "ProjectsContent", {0.0f, -30.0f}, {700.0f, 340.0f});
    AddProjects& offers = panel.AddComponent<AddProjects>();
    for (int i = 0; i < kOfferRows; ++i) {
        df::SceneNode& row = Backed(content, "Offer" + std::to_string(i), RowAt(i, 110.0f, 110.0f),
                                    {680.0f, 96.0f}, "row", palette::kRow);
        df::SceneNode& body = Box(row, "Body", {-90.0f, 0.0f}, {480.0f, 90.0f});
        Label(body, "Label", "", {0.0f, 12.0f}, {460.0f, 44.0f}, 26.0f);
        // A project's pay and length are drawn when it is taken: the offer tells their ranges.
        Label(body, "Price",
              "Pays " + Range("$ ", PrefsManager::kMinProjectPrice, PrefsManager::kMaxProjectPrice),
              {-120.0f, -24.0f}, {220.0f, 30.0f}, 18.0f)
            .color = palette::kCaption;
        Label(body, "Hours",
              Range("", PrefsManager::kMinProjectTimeline, PrefsManager::kMaxProjectTimeline) +
                  " hours of work",
              {110.0f, -24.0f}, {220.0f, 30.0f}, 18.0f)
            .color = palette::kCaption;
        Control(row, "AddProject", "Take", {250.0f, 0.0f}, {140.0f, 60.0f},
                [&offers] { offers.AddProject(); });
    }
    offers.ProjectsContent = &content;
    ui.AddProjectPanel = &panel;
}

// Project row i: 0 the body, whose 0 is the assign control and 1 the project name.
void BuildEmployeeDetails(df::SceneNode& canvas, UIManager& ui) {
    // Between the HUD's buttons and the top bar, so the money stays in sight.
    df::SceneNode& panel = Window(canvas, "EmployeeDetailPanel", {640.0f, 360.0f}, {1000.0f, 520.0f});
    EmployeeDetails& details = panel.AddComponent<EmployeeDetails>();
    CloseControl(panel, "HideEmployeeDetailsPanel", [&ui] { ui.HideEmployeeDetailsPanel(); });
    details.Pic = &Picture(panel, "Pic", "", {-370.0f, 130.0f}, {180.0f, 180.0f});
    details.EmployeeName = &Label(panel, "EmployeeName", "", {-120.0f, 190.0f}, {300.0f, 50.0f}, 32.0f);
    details.Salary = &Label(panel, "Salary", "", {-120.0f, 140.0f}, {300.0f, 40.0f});
    // A payday comes every 90 staff ticks of 4 s.
    Label(panel, "SalaryNote", "per payday, every 6 minutes", {-120.0f, 112.0f}, {300.0f, 24.0f}, 18.0f)
        .color = palette::kCaption;
    Label(panel, "MotivationCaption", "Motivation", {-160.0f, 80.0f}, {180.0f, 30.0f}, 20.0f);
    details.Motivation = &Bar(panel, "Motivation", {-160.0f, 50.0f}, {320.0f, 22.0f});
    ShowPercent(panel, "MotivationPercent", *details.Motivation, {40.0f, 50.0f});
    Label(panel, "SkillsCaption", "Skills", {-160.0f, 0.0f}, {180.0f, 30.0f}, 20.0f);
    details.Skills = &Bar(panel, "Skills", {-160.0f, -30.0f}, {320.0f, 22.0f});
    ShowPercent(panel, "SkillsPercent", *details.Skills, {40.0f, -30.0f});
    for (int slot = 0; slot < 5; ++slot) details.pics.push_back("EmployeePic" + std::to_string(slot));

    Label(panel, "ProjectsCaption", "Projects", {250.0f, 200.0f}, {300.0f, 40.0f}, 26.0f);
    // Under the first row's place: seen only while there is no project to assign.
    Label(panel, "NoProjects", "No projects yet: take one with New Project", {250.0f, 130.0f},
          {420.0f, 60.0f}, 20.0f)
        .color = palette::kCaption;
    df::SceneNode& content = Box(panel, "ProjectsContent", {250.0f, -10.0f}, {440.0f, 360.0f});
    for (int i = 0; i < kProjectRows; ++i) {
        df::SceneNode& row =
            Box(content, "Row" + std::to_string(i), RowAt(i, 140.0f, 70.0f), {420.0f, 62.0f});
        df::SceneNode& body = Backed(row, "Body", {0.0f, 0.0f}, {420.0f, 62.0f}, "row", palette::kRow);
        Control(body, "AssignProject", "Assign", {140.0f, 0.0f}, {120.0f, 48.0f}, [&details, &ui] {
            ui.ActForPanelDesk(ui.EmployeeDetailPanel, [&details] { details.AssignProject(); });
        });
        Label(body, "Name", "", {-70.0f, 0.0f}, {260.0f, 48.0f});
        row.SetActive(false);
    }
    details.ProjectsContent = &content;

    // Every control acts on the employee the panel was opened for.
    Control(panel, "GiveBonus", "Bonus", {-380.0f, -180.0f}, {160.0f, 64.0f}, [&details, &ui] {
        ui.ActForPanelDesk(ui.EmployeeDetailPanel, [&details] { details.GiveBonus(); });
    });
    Control(panel, "GiveIncrement", "Increment", {-200.0f, -180.0f}, {160.0f, 64.0f}, [&details, &ui] {
        ui.ActForPanelDesk(ui.EmployeeDetailPanel, [&details] { details.GiveIncrement(); });
    });
    // One dismissal is two halves: the panel's (projects, notice, last salary), then the desk's.
    Control(panel, "Dismiss", "Dismiss", {-20.0f, -180.0f}, {160.0f, 64.0f}, [&details, &ui] {
        ui.ActForPanelDesk(ui.EmployeeDetailPanel, [&details, &ui] {
            details.DismissEmpployee();
            ui.DismissEmployee();
        });
    });
    ui.EmployeeDetailPanel = &panel;
}

}  // namespace officeui
