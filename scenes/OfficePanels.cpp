#include "scenes/OfficePanels.h"

#include <string>

#include "platform/core/SceneNode.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"
#include "scenes/OfficeListPanels.h"
#include "scenes/OfficeUiKit.h"
#include "scenes/art/UiPalette.h"
#include "ui/UIManager.h"

using namespace officeui;

namespace {

constexpr glm::vec2 kDialogAt{640.0f, 380.0f};
constexpr glm::vec2 kDialogSize{580.0f, 300.0f};
constexpr glm::vec2 kAnswerSize{180.0f, 64.0f};

void BuildHud(df::SceneNode& canvas, UIManager& ui) {
    Control(
        canvas, "BackButton", "Back", {70.0f, 670.0f}, {120.0f, 60.0f}, [&ui] { ui.BackButton(); },
        "icon_back");
    // Centred under the office, wide enough for their captions on one line.
    const glm::vec2 size{210.0f, 64.0f};
    Control(
        canvas, "ShowProjects", "Projects", {310.0f, 50.0f}, size, [&ui] { ui.ShowProjects(); },
        "icon_project");
    Control(
        canvas, "ShowEmployees", "Employees", {530.0f, 50.0f}, size, [&ui] { ui.ShowEmployees(); },
        "icon_staff");
    // The shop button offers desks alone; a click on a desk offers its equipment.
    Control(
        canvas, "ShowInventory", "Shop", {750.0f, 50.0f}, size, [&ui] { ui.ShowInventory(true); },
        "icon_inventory");
    Control(
        canvas, "ShowAddProjectPanel", "New Project", {970.0f, 50.0f}, size,
        [&ui] { ui.ShowAddProjectPanel(); }, "icon_add");
}

void BuildMarkers(df::SceneNode& canvas, UIManager& ui) {
    ui.ShowPanel = &canvas.AddChild("ShowPanel");
    ui.ShowPanel->SetLocalPosition({640.0f, 380.0f, 0.0f});
    ui.HidePanel = &canvas.AddChild("HidePanel");
    ui.HidePanel->SetLocalPosition({640.0f, -400.0f, 0.0f});
}

// A dialog with a message and one or two answers, left to right.
df::SceneNode& Dialog(df::SceneNode& canvas, const std::string& name, const std::string& message) {
    df::SceneNode& dialog = DialogWindow(canvas, name, kDialogAt, kDialogSize);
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
        DialogWindow(canvas, "ProjectCompletionPanel", kDialogAt, kDialogSize + glm::vec2(0.0f, 40.0f));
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
    BuildProjectList(canvas, ui);
    BuildEmployeesPanel(canvas, ui, slots);
    BuildInventory(canvas, ui);
    BuildOffers(canvas, ui);
    BuildEmployeeDetails(canvas, ui);
    BuildDialogs(canvas, ui);
    StackLayer(canvas);
}
