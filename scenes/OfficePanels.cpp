#include "scenes/OfficePanels.h"

#include <functional>
#include <string>

#include "platform/core/SceneNode.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"
#include "scenes/OfficeListPanels.h"
#include "scenes/OfficeUiKit.h"
#include "scenes/art/UiPalette.h"
#include "ui/SlidingPanelDock.h"
#include "ui/UIManager.h"

namespace df::game {

using namespace officeui;

namespace {

constexpr glm::vec2 kDialogSize{580.0f, 300.0f};
constexpr glm::vec2 kAnswerSize{180.0f, kControlSide};

void BuildHud(df::SceneNode& canvas, UIManager& ui) {
    df::Button& back = Control(
        canvas, "BackButton", "Back", {70.0f, 670.0f}, {130.0f, kControlSide}, [&ui] { ui.BackButton(); },
        "icon_back");
    Shape(back.Node(), Pin({0, 1}, {10, -8}, {130, kControlSide}));
    // The office's four controls: a row centred under the office, or a 2 x 2 grid upright.
    df::SceneNode& bar = Box(canvas, "OfficeControls", {640.0f, 52.0f}, {916.0f, 84.0f});
    Shape(bar, Pin({0.5f, 0}, {0, 10}, {916, 84}), Pin({0.5f, 0}, {0, 10}, {700, 180}));
    struct Entry {
        const char* name;
        const char* caption;
        const char* icon;
        std::function<void()> press;
    };
    const Entry entries[] = {
        {"ShowProjects", "Projects", "icon_project", [&ui] { ui.ShowProjects(); }},
        {"ShowEmployees", "Employees", "icon_staff", [&ui] { ui.ShowEmployees(); }},
        // The shop button offers desks alone; a click on a desk offers its equipment.
        {"ShowInventory", "Shop", "icon_inventory", [&ui] { ui.ShowInventory(true); }},
        {"ShowAddProjectPanel", "New Project", "icon_add", [&ui] { ui.ShowAddProjectPanel(); }},
    };
    const glm::vec2 wide{220.0f, 84.0f}, upright{344.0f, 84.0f};
    for (int i = 0; i < 4; ++i) {
        const float x = -348.0f + 232.0f * static_cast<float>(i);
        const glm::vec2 cell{i % 2 == 0 ? -178.0f : 178.0f, i < 2 ? 46.0f : -46.0f};
        df::Button& b = Control(bar, entries[i].name, entries[i].caption, {x, 0}, wide, entries[i].press,
                                entries[i].icon);
        Shape(b.Node(), Pin({0.5f, 0.5f}, {x, 0}, wide), Pin({0.5f, 0.5f}, cell, upright));
    }
}

// The sliding panels rest between the top bar and the bottom controls, and hide below the screen.
void BuildMarkers(df::SceneNode& canvas, UIManager& ui) {
    ui.ShowPanel = &Box(canvas, "ShowPanel", {640.0f, 380.0f}, {0, 0});
    Shape(*ui.ShowPanel, Resting({0, 0}), RestingUpright({0, 0}));
    ui.HidePanel = &Box(canvas, "HidePanel", {640.0f, -400.0f}, {0, 0});
    Shape(*ui.HidePanel, Pin({0.5f, 0}, {0, -700}, {0, 0}));
}

// A dialog with a message and one or two answers, left to right.
df::SceneNode& Dialog(df::SceneNode& canvas, const std::string& name, const std::string& message) {
    df::SceneNode& dialog = AsDialog(RestingWindow(canvas, name, kDialogSize));
    Label(dialog, "Message", message, {0.0f, 50.0f}, {520.0f, 120.0f}, 28.0f);
    return dialog;
}

glm::vec2 AnswerAt(int i, int count) {
    return {count == 1 ? 0.0f : (i == 0 ? -110.0f : 110.0f), -85.0f};
}

void BuildDialogs(df::SceneNode& canvas, UIManager& ui) {
    df::SceneNode& hire = Dialog(canvas, "HirePanel", "Hire an employee for this desk?");
    Control(hire, "HireEmployee", "Hire", AnswerAt(0, 2), kAnswerSize,
            [&ui] { ui.ActForPanelDesk(ui.HirePanel, [&ui] { ui.HireEmployee(); }); });
    SetEscapeAnswer(hire, Control(hire, "hideHirePanel", "Cancel", AnswerAt(1, 2), kAnswerSize,
                                  [&ui] { ui.hideHirePanel(); }));
    ui.HirePanel = &hire;

    df::SceneNode& resign =
        Dialog(canvas, "ResignPanel", "Motivation is too low: an employee asks to resign.");
    // Confirming does not close the panel by itself, and an open panel blocks the desks: the answer
    // closes it once no other employee waits for one. There is no harmless answer for Escape.
    Control(resign, "ConfirmResign", "Accept", AnswerAt(0, 1), kAnswerSize,
            [&ui] { ui.AnswerResignation(); });
    ui.ResignMessage = resign.FindDescendant("Message")->GetComponent<df::Text>();
    ui.ResignPanel = &resign;

    df::SceneNode& warning = Dialog(canvas, "WarningPanel", "Leave the office?");
    Control(warning, "WarningPanelYes", "Leave", AnswerAt(0, 2), kAnswerSize,
            [&ui] { ui.WarningPanelYes(); });
    SetEscapeAnswer(warning, Control(warning, "HideWarningPanel", "Stay", AnswerAt(1, 2), kAnswerSize,
                                     [&ui] { ui.HideWarningPanel(); }));
    // The office stays live under the question: desks still answer and the camera still pans.
    warning.GetComponent<df::Panel>()->blocksWorld = false;
    ui.WarningPanel = &warning;

    // The completion panel's first child carries the project's name; what it pays stands under it.
    df::SceneNode& completion =
        AsDialog(RestingWindow(canvas, "ProjectCompletionPanel", kDialogSize + glm::vec2(0.0f, 40.0f)));
    Label(completion, "ProjectName", "", {0.0f, 100.0f}, {520.0f, 60.0f}, 32.0f);
    Label(completion, "Message", "is complete!", {0.0f, 48.0f}, {520.0f, 44.0f}, 26.0f);
    Picture(completion, "PayoutIcon", "icon_coin", {-50.0f, -6.0f}, {40.0f, 40.0f});
    df::Text& payout = Label(completion, "Payout", "", {62.0f, -6.0f}, {176.0f, 48.0f}, 32.0f);
    payout.alignment = df::Text::Align::Left;
    payout.color = palette::kCoin;
    ui.Payout = &payout;
    SetEscapeAnswer(completion, Control(completion, "HideProjectCompletionPanel", "OK",
                                        AnswerAt(0, 1) - glm::vec2(0.0f, 20.0f), kAnswerSize,
                                        [&ui] { ui.HideProjectCompletionPanel(); }));
    ui.ProjectCompletionPanel = &completion;

    df::SceneNode& rate = Dialog(canvas, "RatePanel", "Enjoying Deskforge? Rate us in the store!");
    Control(rate, "Rate", "Rate", AnswerAt(0, 2), kAnswerSize, [&ui] { ui.Rate(); });
    SetEscapeAnswer(rate, Control(rate, "RatePanelOff", "Later", AnswerAt(1, 2), kAnswerSize,
                                  [&ui] { ui.RatePanelOff(); }));
    ui.RatePanel = &rate;
}

}  // namespace

// Console paths reach these nodes by name from the canvas, breadth-first, and each node is named
// after the behaviour field that refers to it. Three nodes are named ProjectsContent: the project
// list's (found first by a bare name, as the list comes first), the offers' (reached as
// AddProjectPanel/ProjectsContent) and the details panel's (EmployeeDetailPanel/ProjectsContent).
// Open panels and dialogs draw over the rest in the order they opened (the UI's stack): the newest
// is on top, and a dialog dims what is behind it.
void BuildOfficePanels(df::SceneNode& canvas, UIManager& ui, int slots) {
    BuildHud(canvas, ui);
    BuildMarkers(canvas, ui);
    canvas.AddChild("SlidingPanelDock").AddComponent<SlidingPanelDock>().manager = &ui;
    BuildProjectList(canvas, ui);
    BuildEmployeesPanel(canvas, ui, slots);
    BuildInventory(canvas, ui);
    BuildOffers(canvas, ui);
    BuildEmployeeDetails(canvas, ui);
    BuildDialogs(canvas, ui);
    StackLayer(canvas);
}

}  // namespace df::game
