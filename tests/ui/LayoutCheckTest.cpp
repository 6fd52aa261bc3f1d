// The layout checker: every panel and dialog of the home screen and the office, opened in turn
// through the game's own operations, at every screen shape we ship on and at the smallest, the
// default and the largest UI scale. It fails on two controls overlapping, a control or text
// outside the screen or its panel, a text wider than its box, and a control or text below the
// size floor, and prints the table of what it saw.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "comforts/HistoryPanel.h"
#include "comforts/NewCompany.h"
#include "comforts/Settings.h"
#include "comforts/SettingsPanel.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Ui.h"
#include "scenes/art/UiPictures.h"
#include "support/GameWorld.h"
#include "ui/Toast.h"
#include "ui/UIManager.h"

using namespace df::game;

namespace {

const df::FontFace& Face() {
    static const std::unique_ptr<df::FontFace> face = df::LoadFontFace(df::UiFontData());
    return *face;
}

// A screen as the game lays it out: the desktop window's layout is 720 units high (a window
// pixel is height / 720 units), the page's is counted in CSS pixels.
struct Shape {
    const char* name;
    glm::vec2 layout;
    float pixelsPerUnit;  // window pixels or CSS pixels per layout unit
    float controlFloor;   // in those pixels, at 100 %; 0 where no floor is promised
    float textFloor;
};

Shape Window(const char* name, float w, float h, float control = 0.0f, float text = 0.0f) {
    return {name, {720.0f * w / h, 720.0f}, h / 720.0f, control, text};
}

const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = {
        Window("1280x720", 1280, 720, 32, 14),
        Window("1920x1080", 1920, 1080),
        Window("800x600", 800, 600),
        Window("1000x800", 1000, 800),
        Window("720x1280", 720, 1280),
        {"page 412x915", {412, 915}, 1.0f, 44, 12},
        {"page 915x412", {915, 412}, 1.0f, 44, 12},
    };
    return shapes;
}

// The longest words a renderer reports for the quality it chose (the page adds its own share).
const char* const kLongestQuality = "High (4x MSAA, 3D at 100 %, page at 100 %)";

// Long values in the texts operations fill later, so a text that fits these fits the game's.
std::string SampleFor(const df::SceneNode& node) {
    const std::string& name = node.Name();
    if (name == "Revenue") return "$ 1234567$";
    if (name == "date") return "28 September 2026";
    if (name == "Ranking" || name == "Value" || name == "NoofPrjectstext") return "88888";
    if (name == "Salary") return "$ 12345";
    if (name == "EmployeeName") return "Cleo Hart";
    if (name == "UpgradeOfficePrice") return "$ 15000";
    if (name.find("ChartY") != std::string::npos) return "-1234567";
    if (name.find("ChartX") != std::string::npos) return "min 1000";
    if (node.Parent() && node.Parent()->Name() == "Notice")
        return "Eli Moreau Got Increment!. Motivation Increased";
    if (name == "Text" && node.Parent() && node.Parent()->Name() == "Hours") return "499 Hours";
    if (name == "Text") return "$ 349";
    return "Angry Fans 888";
}

void ActivateAll(df::SceneNode& n) {
    n.SetActive(true);
    for (size_t i = 0; i < n.ChildCount(); ++i) ActivateAll(*n.Child(i));
}

bool Visible(const df::SceneNode& n) {
    for (const df::SceneNode* p = &n; p; p = p->Parent()) {
        if (!p->ActiveSelf()) return false;
        if (const auto* g = p->GetComponent<df::CanvasGroup>(); g && g->alpha <= 0.0f) return false;
    }
    return true;
}

// The canvas child a node belongs to: the HUD group, panel or dialog it is part of.
const df::SceneNode* TopOf(const df::SceneNode& n) {
    const df::SceneNode* top = &n;
    while (top->Parent() && !top->Parent()->GetComponent<df::Canvas>()) top = top->Parent();
    return top;
}

bool Overlap(const df::Rect& a, const df::Rect& b) {
    const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.min + a.size, b.min + b.size);
    return hi.x - lo.x > 0.5f && hi.y - lo.y > 0.5f;
}

bool Inside(const df::Rect& inner, const df::Rect& outer) {
    const float e = 0.5f;
    return inner.min.x >= outer.min.x - e && inner.min.y >= outer.min.y - e &&
           inner.min.x + inner.size.x <= outer.min.x + outer.size.x + e &&
           inner.min.y + inner.size.y <= outer.min.y + outer.size.y + e;
}

struct Item {
    const df::SceneNode* node;
    const df::SceneNode* top;
    df::Rect rect;  // screen units
    int order;      // draw order
};

std::string Where(const df::SceneNode& n) {
    std::string path = n.Name();
    for (const df::SceneNode* p = n.Parent(); p && !p->GetComponent<df::Canvas>(); p = p->Parent())
        path = p->Name() + "/" + path;
    return path;
}

// Every fault of what the screen shows now; `opened` is the panel on top, whose controls may
// cover the HUD's.
std::vector<std::string> Faults(GameWorld& g, const Shape& shape, bool floors, const df::SceneNode* opened) {
    std::vector<std::string> faults;
    const glm::vec2 screen = shape.layout;
    const df::Rect whole{{0.0f, 0.0f}, screen};
    std::vector<Item> controls;
    int order = 0;
    for (df::SceneNode* canvas : df::CanvasesInOrder(g.world->Roots())) {
        std::function<void(df::SceneNode&)> walk = [&](df::SceneNode& n) {
            if (!Visible(n)) return;
            ++order;
            if (n.GetComponent<df::RectTransform>() && &n != canvas) {
                const df::Rect rect = df::ScreenRect(n, screen);
                const df::SceneNode* top = TopOf(n);
                const df::Rect topRect = df::ScreenRect(*top, screen);
                const bool control = n.GetComponent<df::Button>() || n.GetComponent<df::Slider>();
                auto* text = n.GetComponent<df::Text>();
                if (text && text->text.empty()) text->text = SampleFor(n);
                if (control || text) {
                    if (!Inside(rect, whole))
                        faults.push_back(Where(n) + " leaves the screen");
                    else if (top != &n && !Inside(rect, topRect))
                        faults.push_back(Where(n) + " leaves " + top->Name());
                }
                if (control) {
                    controls.push_back({&n, top, rect, order});
                    const glm::vec2 points = rect.size / shape.pixelsPerUnit;
                    if (floors &&
                        (points.x < shape.controlFloor - 0.01f || points.y < shape.controlFloor - 0.01f))
                        faults.push_back(Where(n) + " is " + std::to_string(static_cast<int>(points.x)) +
                                         "x" + std::to_string(static_cast<int>(points.y)) + " px");
                }
                if (text) {
                    const df::Rect box = df::LayoutRect(n, screen);
                    const df::TextBlock block = df::FitText(Face(), text->text, box.size, text->fontSize);
                    float widest = 0.0f;
                    for (const df::TextLine& line : block.lines)
                        widest = std::max(widest, line.width * block.size);
                    if (block.truncated || widest > box.size.x + 0.5f)
                        faults.push_back(Where(n) + " \"" + text->text + "\" is wider than its box");
                    const float points = block.size * df::NodeScale(n, screen).factor / shape.pixelsPerUnit;
                    if (floors && points < shape.textFloor - 0.01f)
                        faults.push_back(Where(n) + " text is " + std::to_string(points).substr(0, 4) +
                                         " px");
                }
            }
            for (size_t i = 0; i < n.ChildCount(); ++i) walk(*n.Child(i));
        };
        walk(*canvas);
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Item& a = controls[i];
            const Item& b = controls[j];  // drawn later
            if (!Overlap(a.rect, b.rect)) continue;
            // The open panel covers the HUD under it; nothing may cover the open panel.
            if (b.top == opened && a.top != opened) continue;
            faults.push_back(Where(*a.node) + " overlaps " + Where(*b.node));
        }
    return faults;
}

struct Panel {
    std::string name;
    int scene;  // -1 home, else the office level
    std::function<df::SceneNode*(GameWorld&)> open;
};

UIManager& Ui(GameWorld& g) {
    return *g.world->FindObjectOfType<UIManager>();
}
df::SceneNode* Shown(df::SceneNode* panel) {
    if (panel) ActivateAll(*panel);
    return panel;
}

const std::vector<Panel>& Panels() {
    static const std::vector<Panel> panels = {
        {"home", -1, [](GameWorld&) -> df::SceneNode* { return nullptr; }},
        {"NewCompanyPanel", -1,
         [](GameWorld& g) {
             g.world->FindObjectOfType<NewCompany>()->ShowNewCompanyPanel();
             return g.Find("NewCompanyPanel");
         }},
        {"SettingsPanel (home)", -1,
         [](GameWorld& g) {
             g.world->ReportQuality(kLongestQuality);
             g.world->FindObjectOfType<SettingsPanel>()->ShowSettings();
             return g.Find("SettingsPanel");
         }},
        {"office", 1, [](GameWorld&) -> df::SceneNode* { return nullptr; }},
        {"ProjectSlidingPanel", 1,
         [](GameWorld& g) {
             Ui(g).ShowProjects();
             return Shown(Ui(g).ProjectSlidingPanel);
         }},
        {"EmployeesSlidingPanel", 1,
         [](GameWorld& g) {
             Ui(g).ShowEmployees();
             return Shown(Ui(g).EmployeesSlidingPanel);
         }},
        {"InventorySlidingPanel", 1,
         [](GameWorld& g) {
             Ui(g).ShowInventory(false);
             return Shown(Ui(g).InventorySlidingPanel);
         }},
        {"AddProjectPanel", 1,
         [](GameWorld& g) {
             Ui(g).ShowAddProjectPanel();
             return Shown(Ui(g).AddProjectPanel);
         }},
        {"EmployeeDetailPanel", 1, [](GameWorld& g) { return Shown(Ui(g).EmployeeDetailPanel); }},
        {"HirePanel", 1, [](GameWorld& g) { return Shown(Ui(g).HirePanel); }},
        {"ResignPanel", 1, [](GameWorld& g) { return Shown(Ui(g).ResignPanel); }},
        {"WarningPanel", 1,
         [](GameWorld& g) {
             Ui(g).ShowWarningPanel();
             return Ui(g).WarningPanel;
         }},
        {"ProjectCompletionPanel", 1,
         [](GameWorld& g) {
             Ui(g).ShowProjectCompletionPanel("Angry Fan888");
             return Ui(g).ProjectCompletionPanel;
         }},
        {"RatePanel", 1, [](GameWorld& g) { return Shown(Ui(g).RatePanel); }},
        {"SettingsPanel", 1,
         [](GameWorld& g) {
             g.world->ReportQuality(kLongestQuality);
             g.world->FindObjectOfType<SettingsPanel>()->ShowSettings();
             return g.Find("SettingsPanel");
         }},
        {"HistoryPanel", 1,
         [](GameWorld& g) {
             g.world->FindObjectOfType<HistoryPanel>()->ShowHistory();
             return Shown(g.Find("HistoryPanel"));
         }},
        {"paused + notice", 1,
         [](GameWorld& g) -> df::SceneNode* {
             g.Click("TogglePause");
             Toast::current->Show("Eli Moreau Got Increment!. Motivation Increased", 1.5f);
             return nullptr;
         }},
    };
    return panels;
}

// Cases whose faults are known and not fixed yet: reported, not failed. A case listed here that
// passes fails the test, so the list only ever shrinks.
const std::set<std::string>& Known() {
    // The employees panel's row of five cards does not fit a phone held upright without
    // shrinking: its close control and empty-state text are drawn below the floors there.
    static const std::set<std::string> known = {};
    return known;
}

}  // namespace

TEST(LayoutCheck, EveryPanelAtEveryShapeAndUiScaleFitsWithoutOverlapAndAboveTheSizeFloors) {
    std::string table = "shape          scale panel                       faults\n";
    std::vector<std::string> unexpected;
    for (const Shape& shape : Shapes()) {
        for (int scale : {75, 100, 150}) {
            for (const Panel& panel : Panels()) {
                GameWorld g;
                g.world->SetScreenSize(shape.layout);
                if (panel.scene < 0)
                    g.Start();
                else
                    g.StartOffice(panel.scene);
                Settings::SetUiScalePercent(*g.world, scale);
                g.Frames(1);
                df::SceneNode* opened = panel.open(g);
                // Sliding panels take a second to arrive.
                g.Seconds(1.2);
                const std::vector<std::string> faults = Faults(g, shape, scale == 100, opened);
                const std::string key =
                    std::string(shape.name) + " " + std::to_string(scale) + " " + panel.name;
                char row[160];
                std::snprintf(row, sizeof row, "%-14s %4d%% %-27s %zu\n", shape.name, scale,
                              panel.name.c_str(), faults.size());
                table += row;
                for (size_t i = 0; i < faults.size() && i < 4; ++i) table += "      " + faults[i] + "\n";
                const bool known = Known().count(key) > 0;
                if (!faults.empty() && !known) unexpected.push_back(key + ": " + faults.front());
                if (faults.empty() && known)
                    unexpected.push_back(key + ": passes, take it off the known list");
            }
        }
    }
    std::printf("%s", table.c_str());
    for (const std::string& u : unexpected) ADD_FAILURE() << u;
}
