/*
 * Builds the time controls, settings, history, help and new company panels as scene nodes, for the
 * office and for the home screen. In the office BuildOfficeSideControls runs first: it adds the
 * components with their controls and hands back pointers, from which BuildOfficeComforts builds
 * the remaining panels and tells the UIManager of them. The home screen does all its work in one
 * call. The controls' lambdas keep references to the components, so a component must live as long
 * as the controls that call it.
 */
#include "scenes/ComfortPanels.h"

#include <functional>
#include <string>

#include "comforts/CompanyHistory.h"
#include "comforts/GameSpeed.h"
#include "comforts/HistoryPanel.h"
#include "comforts/LineChart.h"
#include "comforts/NewCompany.h"
#include "comforts/Settings.h"
#include "comforts/SettingsPanel.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Ui.h"
#include "scenes/HelpPanel.h"
#include "scenes/OfficeUiKit.h"
#include "scenes/art/UiPalette.h"
#include "ui/UIManager.h"

namespace df::game {

using namespace officeui;

namespace {

const glm::vec4 kMoneyColour{0.35f, 0.85f, 0.45f, 1.0f};
const glm::vec4 kValueColour{0.40f, 0.70f, 1.00f, 1.0f};
const glm::vec4 kAxisColour{0.85f, 0.87f, 0.90f, 1.0f};
const glm::vec4 kPlotColour{0.15f, 0.17f, 0.22f, 1.0f};
const glm::vec4 kHandleColour{0.95f, 0.95f, 0.97f, 1.0f};

// The slider takes presses over a whole control's height; its track is drawn thinner inside.
df::Slider& SliderControl(df::SceneNode& parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                          float min, float max, float step, std::function<void(float)> onChange) {
    df::SceneNode& node = Box(parent, name, at, {size.x, kControlSide});
    auto& slider = node.AddComponent<df::Slider>();
    slider.minValue = min;
    slider.maxValue = max;
    slider.step = step;
    Backed(node, "Track", {0.0f, 0.0f}, size, "bar_back", palette::kRow);
    slider.fill = &Picture(node, "Fill", "bar_fill", {0.0f, 0.0f}, size);
    slider.fill->filled = true;
    slider.fill->color = palette::kButton;
    // The handle stands out 10 above and below the track: a track 26 high gets a handle 46 high.
    slider.handle =
        &Backed(node, "Handle", {0.0f, 0.0f}, {22.0f, size.y + 20.0f}, "button_round", kHandleColour);
    // Attached last, so nothing done while the slider is being built can reach the caller's
    // function.
    slider.onValueChanged = std::move(onChange);
    return slider;
}

// Made hidden and returned, so that the caller can hand it to its GameSpeed. The placement set
// here is the office's, and the home screen replaces it.
df::SceneNode& PausedIndicator(df::SceneNode& canvas) {
    df::SceneNode& badge = Backed(canvas, "PausedIndicator", {130.0f, 585.0f}, {220.0f, 54.0f}, "notice",
                                  {0.75f, 0.20f, 0.18f, 0.9f});
    // In the top left corner, under the office's top bar.
    Shape(badge, Pin({0, 1}, {10, -kTopBarHeight - 10.0f}, {220, 54}),
          Pin({0, 1}, {10, -kUprightTopBarHeight - 10.0f}, {220, 54}));
    Label(badge, "Text", "PAUSED", {0.0f, 0.0f}, {210.0f, 50.0f}, 32.0f);
    badge.SetActive(false);
    return badge;
}

// As high as the room between the office's top bar and its controls below.
constexpr glm::vec2 kSettingsSize{700.0f, 520.0f};

// Ties a window to a SettingsPanel that already exists on a node of its own: the component gets
// pointers to the window, sliders and texts, and the controls call back into its methods. The
// reference returned is the one passed in.
SettingsPanel& BuildSettingsPanel(df::SceneNode& canvas, SettingsPanel& settings) {
    df::SceneNode& panel = RestingWindow(canvas, "SettingsPanel", kSettingsSize);
    settings.Panel = &panel;
    Label(panel, "Title", "Settings", {0.0f, 215.0f}, {500.0f, 50.0f}, 36.0f);
    CloseControl(panel, "HideSettings", [&settings] { settings.HideSettings(); });

    const glm::vec2 sliderSize{320.0f, 26.0f};
    // One slider's row as data. The pointers to members say which fields of SettingsPanel receive
    // the slider and its value text, and which method hears of a change, so one loop can build
    // every row. The name is also the stem of the caption's and value's node names.
    struct Row {
        const char* name;
        const char* caption;
        float y;
        float min, max, step;
        df::Slider* SettingsPanel::*slider;
        df::Text* SettingsPanel::*value;
        void (SettingsPanel::*changed)(float);
    };
    // The rows go down in steps of 84, and the first pair of toggles below takes the next step, at
    // -112. A further slider needs room made for it there.
    const Row rows[] = {
        {"MusicVolume", "Music", 140.0f, 0.0f, 1.0f, 0.0f, &SettingsPanel::Music, &SettingsPanel::MusicValue,
         &SettingsPanel::MusicChanged},
        {"EffectsVolume", "Effects", 56.0f, 0.0f, 1.0f, 0.0f, &SettingsPanel::Effects,
         &SettingsPanel::EffectsValue, &SettingsPanel::EffectsChanged},
        {"UiScale", "UI scale", -28.0f, static_cast<float>(Settings::kMinUiScale),
         static_cast<float>(Settings::kMaxUiScale), 5.0f, &SettingsPanel::UiScale,
         &SettingsPanel::UiScaleValue, &SettingsPanel::UiScaleChanged},
    };
    for (const Row& row : rows) {
        Label(panel, std::string(row.name) + "Caption", row.caption, {-250.0f, row.y}, {180.0f, 40.0f},
              26.0f);
        // The slider keeps its lambda after this function returns, while rows is a local array. So
        // the method pointer is copied out of the row instead of capturing the row by reference.
        auto changed = row.changed;
        settings.*row.slider =
            &SliderControl(panel, row.name, {30.0f, row.y}, sliderSize, row.min, row.max, row.step,
                           [&settings, changed](float v) { (settings.*changed)(v); });
        (settings.*row.slider)->Node().AddComponent<df::SpokenName>(row.caption);
        settings.*row.value =
            &Label(panel, std::string(row.name) + "Value", "", {270.0f, row.y}, {120.0f, 40.0f}, 24.0f);
    }
    const glm::vec2 toggleSize{320.0f, kControlSide};
    // This and the next two toggles are made with an empty caption, and the text component inside
    // each is handed to settings, because the wording depends on the setting's state.
    df::Button& fullscreen = Control(panel, "ToggleFullscreen", "", {-170.0f, -112.0f}, toggleSize,
                                     [&settings] { settings.ToggleFullscreen(); });
    settings.FullscreenCaption = fullscreen.Node().GetComponentInChildren<df::Text>();
    df::Button& motion = Control(panel, "ToggleReducedMotion", "", {170.0f, -112.0f}, toggleSize,
                                 [&settings] { settings.ToggleReducedMotion(); });
    settings.ReducedMotionCaption = motion.Node().GetComponentInChildren<df::Text>();
    df::Button& quality = Control(panel, "ToggleQuality", "", {-170.0f, -200.0f}, toggleSize,
                                  [&settings] { settings.ToggleQuality(); });
    settings.QualityCaption = quality.Node().GetComponentInChildren<df::Text>();
    Control(panel, "ReportProblem", "Report a problem", {170.0f, -200.0f}, toggleSize,
            [&settings] { settings.ReportProblem(); });
    return settings;
}

// One chart of the History panel: a title, a plot area with the line, the axes and their labels.
LineChart& Chart(df::SceneNode& charts, const std::string& name, const std::string& title, float y,
                 glm::vec4 colour) {
    // Positions are centres, so half the size is taken off to find the left and bottom edges. With
    // y = 95 the plot runs from -220 to 300 across and from 20 to 170 upwards.
    const glm::vec2 plotAt{40.0f, y};
    const glm::vec2 plotSize{520.0f, 150.0f};
    const float left = plotAt.x - plotSize.x * 0.5f;
    const float bottom = plotAt.y - plotSize.y * 0.5f;
    Label(charts, name + "Title", title, {-180.0f, y + 95.0f}, {300.0f, 30.0f}, kSmallText);
    df::SceneNode& area = Backed(charts, name, plotAt, plotSize, "row", kPlotColour);
    auto& chart = area.AddComponent<LineChart>();
    // A line through n points has n - 1 segments, hence i + 1. They are all made now and hidden,
    // so that the chart has a node ready for each piece of the longest line.
    for (int i = 0; i + 1 < CompanyHistory::kHourMinutes; ++i) {
        df::SceneNode& segment = Backed(area, "Segment" + std::to_string(i), {0.0f, 0.0f},
                                        {1.0f, LineChart::kThickness}, "", colour);
        segment.SetActive(false);
        chart.segments.push_back(&segment);
    }
    Backed(charts, name + "YAxis", {left, plotAt.y}, {2.0f, plotSize.y}, "", kAxisColour);
    Backed(charts, name + "XAxis", {plotAt.x, bottom}, {plotSize.x, 2.0f}, "", kAxisColour);
    // The label is 120 wide and its centre is 60 left of the axis, so its box ends just at the
    // axis and stays off the plot.
    chart.yMax = &Label(charts, name + "YMax", "", {left - 60.0f, bottom + plotSize.y - 8.0f},
                        {120.0f, 30.0f}, kSmallText);
    chart.yMin =
        &Label(charts, name + "YMin", "", {left - 60.0f, bottom + 8.0f}, {120.0f, 30.0f}, kSmallText);
    chart.xFirst =
        &Label(charts, name + "XFirst", "", {left + 40.0f, bottom - 18.0f}, {120.0f, 30.0f}, kSmallText);
    chart.xLast = &Label(charts, name + "XLast", "", {left + plotSize.x - 40.0f, bottom - 18.0f},
                         {120.0f, 30.0f}, kSmallText);
    // The labels at both ends are 120 wide and this one is 300, which leaves a gap of 10 on either
    // side of it. A wider title would run into them.
    Label(charts, name + "XTitle", "minutes in the office", {plotAt.x, bottom - 18.0f}, {300.0f, 30.0f},
          kSmallText);
    return chart;
}

// Fills in the pointers of a HistoryPanel that already exists on its own node, in the same way as
// BuildSettingsPanel does for the settings.
HistoryPanel& BuildHistoryPanel(df::SceneNode& canvas, HistoryPanel& history) {
    // Clear of the top bar, so the money and the value of now stay in sight beside their history.
    df::SceneNode& panel = RestingWindow(canvas, "HistoryPanel", {700.0f, 520.0f});
    history.Panel = &panel;
    Label(panel, "Title", "Company history: the last hour", {0.0f, 220.0f}, {520.0f, 50.0f}, 30.0f);
    CloseControl(panel, "HideHistory", [&history] { history.HideHistory(); });
    // The note takes up the same room as the charts, so it is a node of its own that can be shown
    // without them.
    history.Empty = &Label(panel, "HistoryEmpty",
                           "No history yet: the first record is kept after a minute in the office.",
                           {0.0f, 0.0f}, {620.0f, 90.0f}, 26.0f)
                         .Node();
    // Everything the two charts draw hangs under this one box, so a single switch hides the plots,
    // axes and labels together.
    df::SceneNode& charts = Box(panel, "Charts", {0.0f, -12.0f}, {680.0f, 480.0f});
    // The labels under the money plot reach down to -13 and the title of the value chart starts at
    // -25, so the two charts do not touch. Moving either means checking this again.
    history.Money = &Chart(charts, "MoneyChart", "Money ($)", 95.0f, kMoneyColour);
    history.Value = &Chart(charts, "ValueChart", "Value", -135.0f, kValueColour);
    history.Charts = &charts;
    return history;
}

// Cell i of the side controls on a wide screen: a column of pairs in the top right corner.
glm::vec2 WideCell(int i) {
    // The integer division gives the row and the remainder the column: cell 3 is at (74, 0), and
    // cell 4 opens the third row at (-74, -84). Columns are 148 apart, which leaves 8 between
    // controls 140 wide.
    return {i % 2 == 0 ? -74.0f : 74.0f, 84.0f - 84.0f * static_cast<float>(i / 2)};
}

// The x of cell i of five in the upright row.
float UprightCell(int i) {
    // Cell 0 is at -284, cell 2 at 0 and cell 4 at 284. Controls 132 wide then have 10 between
    // them and reach exactly to the ends of the 700 wide row.
    return -284.0f + 142.0f * static_cast<float>(i);
}

}  // namespace

// The components are added before the controls, whose lambdas refer to them. The history and
// settings windows do not exist yet: their Panel pointers are set only by BuildOfficeComforts,
// which must run before those controls are used. The help panel, however, is built here.
OfficeSideControls BuildOfficeSideControls(df::SceneNode& root, df::SceneNode& canvas) {
    root.AddChild("CompanyHistory").AddComponent<CompanyHistory>();
    OfficeSideControls side;
    side.speed = &canvas.AddChild("GameSpeed").AddComponent<GameSpeed>();
    // The home screen has a GameSpeed too, but leaves this flag at its default.
    side.speed->officeControls = true;
    side.history = &canvas.AddChild("History").AddComponent<HistoryPanel>();
    side.settings = &canvas.AddChild("Settings").AddComponent<SettingsPanel>();
    // A column of pairs in the top right corner under the top bar, or a row over the office's
    // controls upright.
    df::SceneNode& block = Box(canvas, "SideControls", {1130.0f, 498.0f}, {288.0f, 252.0f});
    // The first placement is for a wide screen, the second for an upright one. Wide, the block
    // holds two columns of 140 with 8 between them and three rows of 84, so 288 by 252; upright it
    // is a single row.
    Shape(block, Pin({1, 1}, {-10, -kTopBarHeight - 10.0f}, {288, 252}), Pin({0.5f, 0}, {0, 200}, {700, 84}));
    const glm::vec2 size{140.0f, 84.0f}, upright{132.0f, 84.0f};
    GameSpeed& speed = *side.speed;
    HistoryPanel& history = *side.history;
    SettingsPanel& settings = *side.settings;
    struct Entry {
        const char* name;
        const char* caption;
        std::function<void()> press;
    };
    const Entry entries[] = {
        {"TogglePause", "Pause", [&speed] { speed.TogglePause(); }},
        {"CycleSpeed", "1x", [&speed] { speed.CycleSpeed(); }},
        {"ShowHistory", "History", [&history] { history.ShowHistory(); }},
        {"ShowSettings", "Settings", [&settings] { settings.ShowSettings(); }},
    };
    // The count must match the entries above, and the index also picks the cell. Cell 4 belongs to
    // the help control, so a further entry needs a new place in both layouts.
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 cell = WideCell(i);
        df::Button& b = Control(block, entries[i].name, entries[i].caption, cell, size, entries[i].press);
        Shape(b.Node(), Pin({0.5f, 0.5f}, cell, size), Pin({0.5f, 0.5f}, {UprightCell(i), 0}, upright));
    }
    // How to play: the fifth cell, or at the end of the row upright.
    side.help = &BuildHelp(canvas, block, WideCell(4), size);
    // BuildHelp returns the panel and not the control that opens it, so the control is looked up
    // by name to get its upright place too.
    Shape(*block.FindDescendant("ShowHelp"), Pin({0.5f, 0.5f}, WideCell(4), size),
          Pin({0.5f, 0.5f}, {UprightCell(4), 0}, upright));
    // Children 0 and 1 are TogglePause and CycleSpeed, because the loop adds them to the block
    // first. Reordering the entries, or adding anything to the block before them, would give
    // GameSpeed the wrong captions.
    speed.PauseCaption = block.Child(0)->GetComponentInChildren<df::Text>();
    speed.SpeedCaption = block.Child(1)->GetComponentInChildren<df::Text>();
    return side;
}

// Every pointer in side must already be set, as BuildOfficeSideControls leaves it. The two windows
// are built before the UIManager is told of them, since building them is what sets the Panel
// pointers read here.
void BuildOfficeComforts(df::SceneNode& canvas, UIManager& ui, const OfficeSideControls& side) {
    BuildHistoryPanel(canvas, *side.history);
    BuildSettingsPanel(canvas, *side.settings);
    ui.HistoryPanel = side.history->Panel;
    ui.SettingsPanel = side.settings->Panel;
    ui.HelpPanel = side.help;
    side.speed->PausedIndicator = &PausedIndicator(canvas);
}

// Shares the settings, help and paused badge with the office and adds the new company dialog. It
// makes no history and has no UIManager to fill in.
void BuildHomeComforts(df::SceneNode& canvas) {
    auto& speed = canvas.AddChild("GameSpeed").AddComponent<GameSpeed>();
    // The controls first, so the panels show over them.
    SettingsPanel& settings = canvas.AddChild("Settings").AddComponent<SettingsPanel>();
    // Beside the music toggle in the top right corner.
    df::Button& show = Control(canvas, "ShowSettings", "Settings", {1060.0f, 650.0f}, {170.0f, 96.0f},
                               [&settings] { settings.ShowSettings(); });
    Shape(show.Node(), Pin({1, 1}, {-120, -12}, {170, 96}));
    // How to play, beside it.
    BuildHelp(canvas, canvas, {880.0f, 650.0f}, {170.0f, 96.0f});
    // The settings control ends 120 from the right edge and is 170 wide, so it begins 290 from it;
    // placing this one at 300 leaves 10 between them.
    Shape(*canvas.FindDescendant("ShowHelp"), Pin({1, 1}, {-300, -12}, {170, 96}));

    auto& fresh = canvas.AddChild("NewCompany").AddComponent<NewCompany>();
    df::Button& start = Control(canvas, "ShowNewCompanyPanel", "New Company", {640.0f, 90.0f},
                                {320.0f, kControlSide}, [&fresh] { fresh.ShowNewCompanyPanel(); });
    // As far from the bottom edge as the controls along the top are from the top edge.
    constexpr float kEdge = 12.0f;
    Shape(start.Node(), Pin({0.5f, 0}, {0, kEdge}, {320, kControlSide}));
    // This sets settings.Panel, which the home screen's own placement below needs.
    BuildSettingsPanel(canvas, settings);
    // Between the row of controls along the top (the music toggle's and these, 96 high) and New
    // Company, at its full size on any landscape screen.
    const float top = kEdge + 96.0f, bottom = kEdge + kControlSide;
    // Half the difference of the two strips moves the window to the middle of the room between
    // them. The top strip is 108; were the bottom one 100, the window would sit 4 below the
    // screen's centre.
    df::Placement resting = Pin({0.5f, 0.5f}, {0, (bottom - top) * 0.5f}, kSettingsSize);
    // The same two strips again, so that fitting the window to a screen keeps clear of both rows
    // of controls.
    resting.fitInsets = {0, bottom, 0, top};
    Shape(*settings.Panel, resting);
    df::SceneNode& confirm = DialogWindow(canvas, "NewCompanyPanel", {640.0f, 360.0f}, {640.0f, 300.0f});
    Shape(confirm, Pin({0.5f, 0.5f}, {0, 0}, {640, 300}));
    Label(confirm, "Message", "Start a new company? The current one is kept in the data folder.",
          {0.0f, 50.0f}, {580.0f, 120.0f}, 26.0f);
    Control(confirm, "ConfirmNewCompany", "Start", {-110.0f, -85.0f}, {180.0f, kControlSide},
            [&fresh] { fresh.ConfirmNewCompany(); });
    // Cancel is given as the answer to Escape, so leaving the dialog by key does not start a new
    // company.
    SetEscapeAnswer(confirm, Control(confirm, "HideNewCompanyPanel", "Cancel", {110.0f, -85.0f},
                                     {180.0f, kControlSide}, [&fresh] { fresh.HideNewCompanyPanel(); }));
    fresh.ConfirmPanel = &confirm;
    speed.PausedIndicator = &PausedIndicator(canvas);
    // The badge arrives placed for the office, below its top bar; here it goes right into the
    // corner.
    Shape(*speed.PausedIndicator, Pin({0, 1}, {12, -12}, {220, 54}));
}

}  // namespace df::game
