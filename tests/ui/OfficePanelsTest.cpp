/*
 * Checks the built office scene against what the game code and scripts expect of it: node names,
 * bound buttons, component fields and the order of children. The fixture opens a fresh level 1
 * office for each test, and the tests inspect its node tree without clicking anything. Names are
 * resolved with Find, while rows are reached by child index, so renaming a node or reordering its
 * children shows up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Ui.h"
#include "staff/EmployeeDetails.h"
#include "support/Office.h"
#include "ui/AddProjects.h"
#include "ui/ShowProjects.h"

using namespace df::game;

namespace {

// Looks at direct children only and returns the first match. A null parent ends the loop at once
// and gives null, so a missing panel turns into a failed expectation at the caller.
df::SceneNode* ChildNamed(const df::SceneNode* parent, const std::string& name) {
    for (size_t i = 0; parent && i < parent->ChildCount(); ++i)
        if (parent->Child(i)->Name() == name) return parent->Child(i);
    return nullptr;
}

// Accepts null, so a missing last node and a node without text both read as null. Nodes earlier in
// a Child chain are not covered by this.
const df::Text* TextOf(const df::SceneNode* node) {
    return node ? node->GetComponent<df::Text>() : nullptr;
}

// Level 1 is the office with five desk slots, which the card count below relies on.
struct OfficePanels : ::testing::Test {
    Office o;
    void SetUp() override { o.Open(1); }
};

}  // namespace

// Scripts drive every flow by these names.
TEST_F(OfficePanels, EveryNamedControlIsABoundButton) {
    // No panel is open at this point, so Find has to reach controls inside closed panels too. A
    // missing node or button ends the test because the next step dereferences it; an unbound
    // handler is recorded and the loop goes on.
    for (const char* name : {"Rate",
                             "ShowProjects",
                             "ShowEmployees",
                             "ShowInventory",
                             "ShowAddProjectPanel",
                             "HideAddProjectPanel",
                             "AddProject",
                             "HideProjectCompletionPanel",
                             "BackButton",
                             "HideWarningPanel",
                             "WarningPanelYes",
                             "RatePanelOff",
                             "HireEmployee",
                             "hideHirePanel",
                             "ConfirmResign",
                             "AssignProject",
                             "GiveBonus",
                             "GiveIncrement",
                             "HideEmployeeDetailsPanel",
                             "PurchaseDeskButton",
                             "PurchaseChairButton",
                             "PurchaseKeyboardButton",
                             "PurchaseComputerButton",
                             "UpgradeOffice",
                             "HideProjects",
                             "HideEmployees",
                             "HideInventory",
                             "Dismiss"}) {
        const df::SceneNode* node = o.Find(name);
        ASSERT_NE(node, nullptr) << name;
        const auto* button = node->GetComponent<df::Button>();
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->onClick) << name;
    }
}

// Compares pointers, not just names: a second node with the same name that Find met first would
// fail even though the field itself is set.
TEST_F(OfficePanels, PanelNodesAreNamedAfterTheFieldsThatHoldThem) {
    UIManager& ui = o.ui();
    // UpgradeOfficePrice holds a text component, so its node is compared. The null test lets an
    // unset field fail the assertion below instead of being dereferenced here.
    const std::pair<const char*, df::SceneNode*> fields[] = {
        {"ShowPanel", ui.ShowPanel},
        {"HidePanel", ui.HidePanel},
        {"ProjectSlidingPanel", ui.ProjectSlidingPanel},
        {"EmployeesSlidingPanel", ui.EmployeesSlidingPanel},
        {"InventorySlidingPanel", ui.InventorySlidingPanel},
        {"InventoryContent", ui.InventoryContent},
        {"HirePanel", ui.HirePanel},
        {"EmployeeDetailPanel", ui.EmployeeDetailPanel},
        {"WarningPanel", ui.WarningPanel},
        {"AddProjectPanel", ui.AddProjectPanel},
        {"ProjectCompletionPanel", ui.ProjectCompletionPanel},
        {"UpgradeOfficeButton", ui.UpgradeOfficeButton},
        {"ResignPanel", ui.ResignPanel},
        {"RatePanel", ui.RatePanel},
        {"UpgradeOfficePrice", ui.UpgradeOfficePrice ? &ui.UpgradeOfficePrice->Node() : nullptr},
    };
    for (const auto& [name, node] : fields) {
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(o.Find(name), node) << name;
    }
    // A freshly opened office must start with its panels closed.
    EXPECT_FALSE(ui.IsAnyPanelActive());

    // The detail panel's fields are components, so each is compared through the node it sits on.
    // Its ProjectsContent is searched among the panel's own children, since another node shares
    // that name.
    const auto* details = ui.EmployeeDetailPanel->GetComponent<EmployeeDetails>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->ProjectsContent, ChildNamed(ui.EmployeeDetailPanel, "ProjectsContent"));
    EXPECT_EQ(&details->Motivation->Node(), o.Find("Motivation"));
    EXPECT_EQ(&details->Skills->Node(), o.Find("Skills"));
    EXPECT_EQ(&details->EmployeeName->Node(), o.Find("EmployeeName"));
    EXPECT_EQ(&details->Salary->Node(), o.Find("Salary"));
    EXPECT_EQ(&details->Pic->Node(), o.Find("Pic"));
    EXPECT_EQ(details->pics.size(), 5u);
    // A bare name reaches the project list's rows; the details' rows are reached through their panel.
    const auto* list = ui.ProjectSlidingPanel->GetComponent<ShowProjects>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(o.Find("ProjectsContent"), list->ProjectsContent);
    EXPECT_NE(ui.AddProjectPanel->GetComponent<AddProjects>(), nullptr);
}

// Row children are addressed by position, so their order is a contract: inserting a child ahead of
// a text shifts every index after it. The counts are asserted before any indexing. Offers and
// project lists have minimum sizes, while the shop has exactly four rows.
TEST_F(OfficePanels, RowsHaveTheChildrenTheOperationsAddress) {
    const df::SceneNode* offers = o.ui().AddProjectPanel->GetComponent<AddProjects>()->ProjectsContent;
    ASSERT_GE(offers->ChildCount(), 3u);
    for (size_t i = 0; i < offers->ChildCount(); ++i)
        EXPECT_NE(TextOf(offers->Child(i)->Child(0)->Child(0)), nullptr);

    const df::SceneNode* list = o.ui().ProjectSlidingPanel->GetComponent<ShowProjects>()->ProjectsContent;
    ASSERT_GE(list->ChildCount(), 5u);
    // In a project row, child 1 is itself a text, whereas children 2 and 3 are groups whose second
    // child holds the text.
    for (size_t i = 0; i < list->ChildCount(); ++i) {
        const df::SceneNode* row = list->Child(i);
        EXPECT_NE(TextOf(row->Child(1)), nullptr);
        EXPECT_NE(TextOf(row->Child(2)->Child(1)), nullptr);
        EXPECT_NE(TextOf(row->Child(3)->Child(1)), nullptr);
    }

    const df::SceneNode* projects = ChildNamed(o.ui().EmployeeDetailPanel, "ProjectsContent");
    ASSERT_GE(projects->ChildCount(), 5u);
    // Each project in the detail panel wraps its content in one body node, with the assign control
    // first and a text second.
    for (size_t i = 0; i < projects->ChildCount(); ++i) {
        const df::SceneNode* body = projects->Child(i)->Child(0);
        EXPECT_EQ(body->Child(0)->Name(), "AssignProject");
        EXPECT_NE(TextOf(body->Child(1)), nullptr);
    }

    const df::SceneNode* inventory = o.ui().InventoryContent;
    ASSERT_EQ(inventory->ChildCount(), 4u);
    const char* const purchases[] = {"PurchaseDeskButton", "PurchaseChairButton", "PurchaseKeyboardButton",
                                     "PurchaseComputerButton"};
    // The row order matters beyond the names: the shop shows row 0 for a desk and rows 1 to 3 for
    // equipment.
    for (size_t i = 0; i < 4; ++i) EXPECT_NE(ChildNamed(inventory->Child(i), purchases[i]), nullptr) << i;

    EXPECT_NE(TextOf(o.ui().ProjectCompletionPanel->Child(0)), nullptr);
    // Card i is desk i's employee, one card per slot of the office.
    const df::SceneNode* cards = o.Find("EmployeesSlidingPanel")->FindDescendant("EmployeesContent");
    // Five matches the desk slots of level 1, so the fixture's level and this number must change
    // together.
    ASSERT_EQ(cards->ChildCount(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(cards->Child(i)->Name(), "Card" + std::to_string(i));
}

// Every control lies on the 1280x720 screen where its panel rests when open.
TEST_F(OfficePanels, ControlsAreOnScreenWhenTheirPanelIsOpen) {
    UIManager& ui = o.ui();
    // Sliding panels rest off their open place, so they are put directly at ShowPanel's position.
    // That avoids waiting for the slide to finish.
    for (df::SceneNode* panel : {ui.ProjectSlidingPanel, ui.EmployeesSlidingPanel, ui.InventorySlidingPanel})
        panel->SetPosition(ui.ShowPanel->Position());
    const glm::vec2 screen{1280.0f, 720.0f};
    // Walks the tree with an explicit stack, starting at the Canvas node or, without one, at the
    // UI manager's node. Activity is not tested, so buttons of closed dialogs are measured as
    // well.
    std::vector<df::SceneNode*> open{o.Find("Canvas") ? o.Find("Canvas") : &ui.Node()};
    int checked = 0;
    while (!open.empty()) {
        df::SceneNode* node = open.back();
        open.pop_back();
        for (size_t i = 0; i < node->ChildCount(); ++i) open.push_back(node->Child(i));
        // The children are already pushed by now, so skipping a node that is no button does not
        // cut off the buttons below it.
        if (!node->GetComponent<df::Button>()) continue;
        // The rectangle is worked out for a 1280x720 screen. Touching an edge is allowed, for
        // example a right side at exactly 1280, but there is no tolerance beyond it.
        const df::Rect rect = df::ScreenRect(*node, screen);
        EXPECT_GE(rect.min.x, 0.0f) << node->Name();
        EXPECT_GE(rect.min.y, 0.0f) << node->Name();
        EXPECT_LE(rect.min.x + rect.size.x, screen.x) << node->Name();
        EXPECT_LE(rect.min.y + rect.size.y, screen.y) << node->Name();
        ++checked;
    }
    // Guards against an empty success: a walk that reached few or no buttons would otherwise pass
    // without having checked much.
    EXPECT_GT(checked, 30);
}
