#include "scenes/OfficeListPanels.h"

#include <functional>
#include <string>

#include "comforts/FillPercent.h"
#include "comforts/ShopNeeds.h"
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

namespace df::game {

namespace officeui {

namespace {

// The three sliding panels share one place and rest at the HidePanel marker until shown. The
// project list and the shop are narrow enough for a phone held upright, so they keep one layout
// on every screen; a screen too small for a panel shrinks it whole.
constexpr glm::vec2 kSlidingSize{700.0f, 520.0f};
constexpr glm::vec2 kEmployeesSize{1000.0f, 520.0f};
constexpr glm::vec2 kRowSize{660.0f, 72.0f};

df::SceneNode& SlidingPanel(df::SceneNode& canvas, UIManager& ui, const std::string& name,
                            const std::string& title, glm::vec2 size = kSlidingSize,
                            glm::vec2 uprightSize = glm::vec2(0.0f)) {
    df::SceneNode& panel = Window(canvas, name, {0.0f, 0.0f}, size);
    if (ui.HidePanel) panel.SetPosition(ui.HidePanel->Position());
    // Its place is the slide's; it shrinks below the top bar as the panels that rest do.
    Shape(panel, Resting(size), RestingUpright(uprightSize.x > 0.0f ? uprightSize : size));
    panel.GetComponent<df::ShapedLayout>()->sizeOnly = true;
    Label(panel, "Title", title, {0.0f, size.y * 0.5f - 40.0f}, {500.0f, 50.0f}, 32.0f);
    return panel;
}

// A bar's level as a percentage beside it; the caller places it.
df::SceneNode& ShowPercent(df::SceneNode& parent, const std::string& name, const df::Image& bar) {
    df::Text& text = Label(parent, name, "", {0.0f, 0.0f}, {72.0f, 30.0f}, kSmallText);
    auto& percent = text.Node().AddComponent<FillPercent>();
    percent.bar = &bar;
    percent.text = &text;
    return text.Node();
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
          {640.0f, 60.0f}, 24.0f)
        .color = palette::kCaption;
    df::SceneNode& content = Box(panel, "ProjectsContent", {0.0f, -30.0f}, {680.0f, 420.0f});
    for (int i = 0; i < kProjectRows; ++i) {
        df::SceneNode& row = Backed(content, "Row" + std::to_string(i), RowAt(i, 165.0f, 78.0f), kRowSize,
                                    "row", palette::kRow);
        Picture(row, "Icon", "icon_project", {-295.0f, 0.0f}, {56.0f, 56.0f});
        Label(row, "Name", "", {-150.0f, 0.0f}, {220.0f, 60.0f});
        df::SceneNode& price = Box(row, "Price", {85.0f, 0.0f}, {170.0f, 60.0f});
        Picture(price, "Icon", "icon_coin", {-62.0f, 0.0f}, {40.0f, 40.0f});
        Label(price, "Text", "", {22.0f, 0.0f}, {120.0f, 60.0f});
        df::SceneNode& hours = Box(row, "Hours", {250.0f, 0.0f}, {160.0f, 60.0f});
        Picture(hours, "Icon", "icon_clock", {-57.0f, 0.0f}, {40.0f, 40.0f});
        Label(hours, "Text", "", {22.0f, 0.0f}, {116.0f, 60.0f});
        // How far it has come, under the name.
        Bar(row, "Progress", {-150.0f, -26.0f}, {220.0f, 10.0f});
        row.SetActive(false);
    }
    panel.AddComponent<ShowProjects>().ProjectsContent = &content;
    ui.ProjectSlidingPanel = &panel;
}

// Card i of EmployeesContent is desk i's employee; EmployeesList shows the cards of the staff and
// closes them up into a row. The empty state stands beside the list, not in it.
void BuildEmployeesPanel(df::SceneNode& canvas, UIManager& ui, int slots) {
    // Upright, the cards stand in rows of three.
    const glm::vec2 upright{700.0f, 790.0f};
    df::SceneNode& panel =
        SlidingPanel(canvas, ui, "EmployeesSlidingPanel", "Employees", kEmployeesSize, upright);
    Shape(*panel.FindDescendant("Title"), Pin({0.5f, 1}, {0, -15}, {500, 50}));
    CloseControl(panel, "HideEmployees", [&ui] { ui.HideEmployees(); });
    EmployeesList& list = panel.AddComponent<EmployeesList>();
    df::Text& empty = Label(panel, "NoEmployees",
                            "Nobody works here yet. Equip a desk from the Shop with a chair, a keyboard "
                            "and a computer, then click the desk to hire.",
                            {0.0f, -20.0f}, {760.0f, 120.0f}, 24.0f);
    empty.color = palette::kCaption;
    ShapeAt(empty.Node(), {0, -20}, {760, 120}, {0, 0}, {620, 160});
    df::SceneNode& content = Box(panel, "EmployeesContent", {0.0f, -30.0f}, {940.0f, 420.0f});
    ShapeAt(content, {0, -30}, {940, 420}, {0, -32}, {620, 700});
    list.NoEmployees = &empty.Node();
    list.CardSpacing = 184.0f;
    list.UprightColumns = 3;
    list.RowSpacing = 348.0f;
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
    df::SceneNode& content = Box(panel, "InventoryContent", {0.0f, -2.0f}, {680.0f, 360.0f});
    // Where the desk row stands in the shop that sells desks: what this desk still lacks.
    df::Text& needs = Label(panel, "ShopNeeds", "", {0.0f, 130.0f}, {640.0f, 40.0f}, 24.0f);
    needs.color = palette::kCaption;
    auto& shopNeeds = needs.Node().AddComponent<ShopNeeds>();
    shopNeeds.ui = &ui;
    shopNeeds.text = &needs;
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
            Backed(content, offer.row, RowAt(i, 132.0f, 88.0f), {660.0f, 84.0f}, "row", palette::kRow);
        Picture(row, "Icon", std::string("icon_") + offer.name, {-295.0f, 0.0f}, {56.0f, 56.0f});
        Label(row, "Name", offer.name, {-150.0f, 0.0f}, {220.0f, 60.0f});
        Label(row, "Price", offer.price, {40.0f, 0.0f}, {150.0f, 60.0f});
        Control(row, offer.control, "Buy", {200.0f, 0.0f}, {140.0f, kControlSide},
                [&ui, purchase = offer.purchase] { ui.BuyForShopDesk(purchase); });
    }
    df::SceneNode& upgrade = Box(panel, "UpgradeOfficeButton", {0.0f, -216.0f}, {660.0f, kControlSide});
    Control(
        upgrade, "UpgradeOffice", "Upgrade Office", {-190.0f, 0.0f}, {280.0f, kControlSide},
        [&ui] { ui.UpgradeOffice(); }, "icon_upgrade");
    // The upgrade asks for the money but does not take it: say so around the price.
    Label(upgrade, "UpgradeNeeds", "Needs $", {10.0f, 0.0f}, {110.0f, 64.0f}).alignment =
        df::Text::Align::Right;
    ui.UpgradeOfficePrice = &Label(upgrade, "UpgradeOfficePrice", "", {105.0f, 0.0f}, {70.0f, 64.0f});
    Label(upgrade, "UpgradeKept", "(you keep it)", {235.0f, 0.0f}, {180.0f, 64.0f}, kSmallText).color =
        palette::kCaption;
    upgrade.SetActive(false);
    shopNeeds.deskRow = content.Child(0);
    ui.InventorySlidingPanel = &panel;
    ui.InventoryContent = &content;
    ui.UpgradeOfficeButton = &upgrade;
}

// Offer row i: 0 the body, whose 0 is the label; 1 the take control.
void BuildOffers(df::SceneNode& canvas, UIManager& ui) {
    df::SceneNode& panel = RestingWindow(canvas, "AddProjectPanel", {700.0f, 480.0f});
    Label(panel, "Title", "Project Offers", {0.0f, 195.0f}, {500.0f, 50.0f}, 32.0f);
    CloseControl(panel, "HideAddProjectPanel", [&ui] { ui.HideAddProjectPanel(); });
    df::SceneNode& content = Box(panel, "ProjectsContent", {0.0f, -30.0f}, {680.0f, 340.0f});
    AddProjects& offers = panel.AddComponent<AddProjects>();
    for (int i = 0; i < kOfferRows; ++i) {
        df::SceneNode& row = Backed(content, "Offer" + std::to_string(i), RowAt(i, 110.0f, 110.0f),
                                    {660.0f, 96.0f}, "row", palette::kRow);
        df::SceneNode& body = Box(row, "Body", {-90.0f, 0.0f}, {440.0f, 90.0f});
        Label(body, "Label", "", {0.0f, 12.0f}, {420.0f, 44.0f}, 26.0f);
        // A project's pay and length are drawn when it is taken: the offer tells their ranges.
        Label(body, "Price",
              "Pays " + Range("$ ", PrefsManager::kMinProjectPrice, PrefsManager::kMaxProjectPrice),
              {-110.0f, -24.0f}, {210.0f, 30.0f}, kSmallText)
            .color = palette::kCaption;
        Label(body, "Hours",
              Range("", PrefsManager::kMinProjectTimeline, PrefsManager::kMaxProjectTimeline) + " hours",
              {110.0f, -24.0f}, {210.0f, 30.0f}, kSmallText)
            .color = palette::kCaption;
        Control(row, "AddProject", "Take", {235.0f, 0.0f}, {150.0f, kControlSide},
                [&offers] { offers.AddProject(); });
    }
    offers.ProjectsContent = &content;
    ui.AddProjectPanel = &panel;
}

// Project row i: 0 the body, whose 0 is the assign control and 1 the project name. Two columns
// side by side on a landscape screen; upright, the employee above the actions above the projects.
void BuildEmployeeDetails(df::SceneNode& canvas, UIManager& ui) {
    df::SceneNode& panel = RestingWindow(canvas, "EmployeeDetailPanel", {1000.0f, 520.0f});
    Shape(panel, Resting({1000, 520}), RestingUpright({700, 950}));
    EmployeeDetails& details = panel.AddComponent<EmployeeDetails>();
    CloseControl(panel, "HideEmployeeDetailsPanel", [&ui] { ui.HideEmployeeDetailsPanel(); });
    details.Pic = &Picture(panel, "Pic", "", {-370.0f, 130.0f}, {180.0f, 180.0f});
    ShapeAt(details.Pic->Node(), {-370, 130}, {180, 180}, {-230, 320}, {160, 160});
    details.EmployeeName = &Label(panel, "EmployeeName", "", {-120.0f, 190.0f}, {300.0f, 50.0f}, 32.0f);
    ShapeAt(details.EmployeeName->Node(), {-120, 190}, {300, 50}, {90, 370}, {340, 50});
    details.Salary = &Label(panel, "Salary", "", {-120.0f, 140.0f}, {300.0f, 40.0f});
    ShapeAt(details.Salary->Node(), {-120, 140}, {300, 40}, {90, 320}, {340, 40});
    // A payday comes every 90 staff ticks of 4 s.
    df::Text& note = Label(panel, "SalaryNote", "per payday, every 6 minutes", {-120.0f, 112.0f},
                           {320.0f, 26.0f}, kSmallText);
    note.color = palette::kCaption;
    ShapeAt(note.Node(), {-120, 112}, {320, 26}, {90, 290}, {340, 26});
    df::Text& motivation =
        Label(panel, "MotivationCaption", "Motivation", {-160.0f, 80.0f}, {180.0f, 30.0f}, kSmallText);
    ShapeAt(motivation.Node(), {-160, 80}, {180, 30}, {-170, 210}, {300, 30});
    details.Motivation = &Bar(panel, "Motivation", {-160.0f, 50.0f}, {320.0f, 22.0f});
    df::Text& skills = Label(panel, "SkillsCaption", "Skills", {-160.0f, 0.0f}, {180.0f, 30.0f}, kSmallText);
    ShapeAt(skills.Node(), {-160, 0}, {180, 30}, {170, 210}, {300, 30});
    details.Skills = &Bar(panel, "Skills", {-160.0f, -30.0f}, {320.0f, 22.0f});
    for (const char* bar : {"MotivationBack", "Motivation"})
        ShapeAt(*panel.FindDescendant(bar), {-160, 50}, {320, 22}, {-170, 175}, {300, 22});
    for (const char* bar : {"SkillsBack", "Skills"})
        ShapeAt(*panel.FindDescendant(bar), {-160, -30}, {320, 22}, {170, 175}, {300, 22});
    ShapeAt(ShowPercent(panel, "MotivationPercent", *details.Motivation), {40, 50}, {72, 30}, {-170, 145},
            {72, 30});
    ShapeAt(ShowPercent(panel, "SkillsPercent", *details.Skills), {40, -30}, {72, 30}, {170, 145}, {72, 30});
    for (int slot = 0; slot < 5; ++slot) details.pics.push_back("EmployeePic" + std::to_string(slot));

    df::Text& caption = Label(panel, "ProjectsCaption", "Projects", {250.0f, 205.0f}, {300.0f, 40.0f}, 26.0f);
    ShapeAt(caption.Node(), {250, 205}, {300, 40}, {0, 0}, {300, 40});
    // Under the first row's place: seen only while there is no project to assign.
    df::Text& none = Label(panel, "NoProjects", "No projects yet: take one with New Project",
                           {250.0f, 130.0f}, {420.0f, 60.0f}, kSmallText);
    none.color = palette::kCaption;
    ShapeAt(none.Node(), {250, 130}, {420, 60}, {0, -60}, {640, 60});
    df::SceneNode& content = Box(panel, "ProjectsContent", {250.0f, -10.0f}, {440.0f, 420.0f});
    ShapeAt(content, {250, -10}, {440, 420}, {0, -230}, {660, 420});
    for (int i = 0; i < kProjectRows; ++i) {
        const glm::vec2 at = RowAt(i, 136.0f, 84.0f);
        df::SceneNode& row = Box(content, "Row" + std::to_string(i), at, {420.0f, kControlSide});
        ShapeAt(row, at, {420, kControlSide}, at, {640, kControlSide});
        df::SceneNode& body = Backed(row, "Body", {0.0f, 0.0f}, {420.0f, kControlSide}, "row", palette::kRow);
        ShapeAt(body, {0, 0}, {420, kControlSide}, {0, 0}, {640, kControlSide});
        df::Button& assign =
            Control(body, "AssignProject", "Assign", {140.0f, 0.0f}, {130.0f, kControlSide}, [&details, &ui] {
                ui.ActForPanelDesk(ui.EmployeeDetailPanel, [&details] { details.AssignProject(); });
            });
        ShapeAt(assign.Node(), {140, 0}, {130, kControlSide}, {240, 0}, {130, kControlSide});
        df::Text& name = Label(body, "Name", "", {-70.0f, 0.0f}, {260.0f, 48.0f});
        ShapeAt(name.Node(), {-70, 0}, {260, 48}, {-90, 0}, {400, 48});
        row.SetActive(false);
    }
    details.ProjectsContent = &content;

    struct Action {
        const char* name;
        const char* caption;
        std::function<void()> press;
    };
    const Action actions[] = {
        {"GiveBonus", "Bonus", [&details] { details.GiveBonus(); }},
        {"GiveIncrement", "Increment", [&details] { details.GiveIncrement(); }},
        // One dismissal is two halves: the panel's (projects, notice, last salary), then the desk's.
        {"Dismiss", "Dismiss",
         [&details, &ui] {
             details.DismissEmpployee();
             ui.DismissEmployee();
         }},
    };
    // Every control acts on the employee the panel was opened for.
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 wide{-380.0f + 180.0f * static_cast<float>(i), -180.0f};
        df::Button& b =
            Control(panel, actions[i].name, actions[i].caption, wide, {160.0f, kControlSide},
                    [&ui, press = actions[i].press] { ui.ActForPanelDesk(ui.EmployeeDetailPanel, press); });
        ShapeAt(b.Node(), wide, {160, kControlSide}, {-220.0f + 220.0f * static_cast<float>(i), 80},
                {200, kControlSide});
    }
    ui.EmployeeDetailPanel = &panel;
}

}  // namespace officeui

}  // namespace df::game
