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
#include "platform/ui/Ui.h"
#include "scenes/HelpPanel.h"
#include "scenes/OfficeUiKit.h"
#include "scenes/art/UiPalette.h"
#include "ui/UIManager.h"

using namespace officeui;

namespace {

constexpr glm::vec2 kPanelAt{640.0f, 380.0f};
const glm::vec4 kMoneyColour{0.35f, 0.85f, 0.45f, 1.0f};
const glm::vec4 kValueColour{0.40f, 0.70f, 1.00f, 1.0f};
const glm::vec4 kAxisColour{0.85f, 0.87f, 0.90f, 1.0f};
const glm::vec4 kPlotColour{0.15f, 0.17f, 0.22f, 1.0f};
const glm::vec4 kHandleColour{0.95f, 0.95f, 0.97f, 1.0f};

df::Slider& SliderControl(df::SceneNode& parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                          float min, float max, float step, std::function<void(float)> onChange) {
    df::SceneNode& node = Backed(parent, name, at, size, "bar_back", palette::kRow);
    auto& slider = node.AddComponent<df::Slider>();
    slider.minValue = min;
    slider.maxValue = max;
    slider.step = step;
    slider.fill = &Picture(node, "Fill", "bar_fill", {0.0f, 0.0f}, size);
    slider.fill->filled = true;
    slider.fill->color = palette::kButton;
    slider.handle =
        &Backed(node, "Handle", {0.0f, 0.0f}, {18.0f, size.y + 16.0f}, "button_round", kHandleColour);
    slider.onValueChanged = std::move(onChange);
    return slider;
}

df::SceneNode& PausedIndicator(df::SceneNode& canvas) {
    df::SceneNode& badge = Backed(canvas, "PausedIndicator", {130.0f, 585.0f}, {220.0f, 54.0f}, "notice",
                                  {0.75f, 0.20f, 0.18f, 0.9f});
    Label(badge, "Text", "PAUSED", {0.0f, 0.0f}, {210.0f, 50.0f}, 32.0f);
    badge.SetActive(false);
    return badge;
}

SettingsPanel& BuildSettingsPanel(df::SceneNode& canvas) {
    auto& settings = canvas.AddChild("Settings").AddComponent<SettingsPanel>();
    df::SceneNode& panel = Window(canvas, "SettingsPanel", kPanelAt, {760.0f, 480.0f});
    settings.Panel = &panel;
    Label(panel, "Title", "Settings", {0.0f, 195.0f}, {500.0f, 50.0f}, 36.0f);
    CloseControl(panel, "HideSettings", [&settings] { settings.HideSettings(); });

    const glm::vec2 sliderSize{320.0f, 26.0f};
    struct Row {
        const char* name;
        const char* caption;
        float y;
        float min, max, step;
        df::Slider* SettingsPanel::*slider;
        df::Text* SettingsPanel::*value;
        void (SettingsPanel::*changed)(float);
    };
    const Row rows[] = {
        {"MusicVolume", "Music", 110.0f, 0.0f, 1.0f, 0.0f, &SettingsPanel::Music, &SettingsPanel::MusicValue,
         &SettingsPanel::MusicChanged},
        {"EffectsVolume", "Effects", 40.0f, 0.0f, 1.0f, 0.0f, &SettingsPanel::Effects,
         &SettingsPanel::EffectsValue, &SettingsPanel::EffectsChanged},
        {"UiScale", "UI scale", -30.0f, static_cast<float>(Settings::kMinUiScale),
         static_cast<float>(Settings::kMaxUiScale), 5.0f, &SettingsPanel::UiScale,
         &SettingsPanel::UiScaleValue, &SettingsPanel::UiScaleChanged},
    };
    for (const Row& row : rows) {
        Label(panel, std::string(row.name) + "Caption", row.caption, {-250.0f, row.y}, {180.0f, 40.0f},
              26.0f);
        auto changed = row.changed;
        settings.*row.slider =
            &SliderControl(panel, row.name, {30.0f, row.y}, sliderSize, row.min, row.max, row.step,
                           [&settings, changed](float v) { (settings.*changed)(v); });
        settings.*row.value =
            &Label(panel, std::string(row.name) + "Value", "", {270.0f, row.y}, {120.0f, 40.0f}, 24.0f);
    }
    const glm::vec2 toggleSize{300.0f, 64.0f};
    df::Button& fullscreen = Control(panel, "ToggleFullscreen", "", {-165.0f, -130.0f}, toggleSize,
                                     [&settings] { settings.ToggleFullscreen(); });
    settings.FullscreenCaption = fullscreen.Node().GetComponentInChildren<df::Text>();
    df::Button& motion = Control(panel, "ToggleReducedMotion", "", {165.0f, -130.0f}, toggleSize,
                                 [&settings] { settings.ToggleReducedMotion(); });
    settings.ReducedMotionCaption = motion.Node().GetComponentInChildren<df::Text>();
    return settings;
}

// One chart of the History panel: a title, a plot area with the line, the axes and their labels.
LineChart& Chart(df::SceneNode& charts, const std::string& name, const std::string& title, float y,
                 glm::vec4 colour) {
    const glm::vec2 plotAt{40.0f, y};
    const glm::vec2 plotSize{760.0f, 150.0f};
    const float left = plotAt.x - plotSize.x * 0.5f;
    const float bottom = plotAt.y - plotSize.y * 0.5f;
    Label(charts, name + "Title", title, {-330.0f, y + 95.0f}, {300.0f, 30.0f}, 22.0f);
    df::SceneNode& area = Backed(charts, name, plotAt, plotSize, "row", kPlotColour);
    auto& chart = area.AddComponent<LineChart>();
    for (int i = 0; i + 1 < CompanyHistory::kHourMinutes; ++i) {
        df::SceneNode& segment = Backed(area, "Segment" + std::to_string(i), {0.0f, 0.0f},
                                        {1.0f, LineChart::kThickness}, "", colour);
        segment.SetActive(false);
        chart.segments.push_back(&segment);
    }
    Backed(charts, name + "YAxis", {left, plotAt.y}, {2.0f, plotSize.y}, "", kAxisColour);
    Backed(charts, name + "XAxis", {plotAt.x, bottom}, {plotSize.x, 2.0f}, "", kAxisColour);
    chart.yMax =
        &Label(charts, name + "YMax", "", {left - 60.0f, bottom + plotSize.y - 8.0f}, {110.0f, 24.0f}, 18.0f);
    chart.yMin = &Label(charts, name + "YMin", "", {left - 60.0f, bottom + 8.0f}, {110.0f, 24.0f}, 18.0f);
    chart.xFirst =
        &Label(charts, name + "XFirst", "", {left + 40.0f, bottom - 18.0f}, {110.0f, 24.0f}, 18.0f);
    chart.xLast = &Label(charts, name + "XLast", "", {left + plotSize.x - 40.0f, bottom - 18.0f},
                         {110.0f, 24.0f}, 18.0f);
    Label(charts, name + "XTitle", "minutes in the office", {plotAt.x, bottom - 18.0f}, {300.0f, 24.0f},
          18.0f);
    return chart;
}

HistoryPanel& BuildHistoryPanel(df::SceneNode& canvas) {
    auto& history = canvas.AddChild("History").AddComponent<HistoryPanel>();
    // Clear of the top bar, so the money and the value of now stay in sight beside their history.
    df::SceneNode& panel = Window(canvas, "HistoryPanel", {640.0f, 368.0f}, {1000.0f, 536.0f});
    history.Panel = &panel;
    Label(panel, "Title", "Company history: the last hour", {0.0f, 232.0f}, {700.0f, 50.0f}, 32.0f);
    CloseControl(panel, "HideHistory", [&history] { history.HideHistory(); });
    history.Empty = &Label(panel, "HistoryEmpty",
                           "No history yet: the first record is kept after a minute in the office.",
                           {0.0f, 0.0f}, {900.0f, 60.0f}, 26.0f)
                         .Node();
    df::SceneNode& charts = Box(panel, "Charts", {0.0f, -20.0f}, {940.0f, 480.0f});
    history.Money = &Chart(charts, "MoneyChart", "Money ($)", 95.0f, kMoneyColour);
    history.Value = &Chart(charts, "ValueChart", "Value", -135.0f, kValueColour);
    history.Charts = &charts;
    return history;
}

}  // namespace

void BuildOfficeComforts(df::SceneNode& root, df::SceneNode& canvas, UIManager& ui) {
    root.AddChild("CompanyHistory").AddComponent<CompanyHistory>();

    auto& speed = canvas.AddChild("GameSpeed").AddComponent<GameSpeed>();
    speed.officeControls = true;
    const glm::vec2 size{130.0f, 56.0f};
    // A column at the right edge, low enough to stay clear of the top bar at the largest UI scale.
    const float x = 1205.0f;
    df::Button& pause =
        Control(canvas, "TogglePause", "Pause", {x, 490.0f}, size, [&speed] { speed.TogglePause(); });
    speed.PauseCaption = pause.Node().GetComponentInChildren<df::Text>();
    df::Button& cycle =
        Control(canvas, "CycleSpeed", "1x", {x, 425.0f}, size, [&speed] { speed.CycleSpeed(); });
    speed.SpeedCaption = cycle.Node().GetComponentInChildren<df::Text>();

    HistoryPanel& history = BuildHistoryPanel(canvas);
    SettingsPanel& settings = BuildSettingsPanel(canvas);
    Control(canvas, "ShowHistory", "History", {x, 360.0f}, size, [&history] { history.ShowHistory(); });
    Control(canvas, "ShowSettings", "Settings", {x, 295.0f}, size, [&settings] { settings.ShowSettings(); });
    ui.HelpPanel = &BuildHelp(canvas, {x, 230.0f}, size);
    ui.HistoryPanel = history.Panel;
    ui.SettingsPanel = settings.Panel;
    speed.PausedIndicator = &PausedIndicator(canvas);
}

void BuildHomeComforts(df::SceneNode& canvas) {
    auto& speed = canvas.AddChild("GameSpeed").AddComponent<GameSpeed>();
    SettingsPanel& settings = BuildSettingsPanel(canvas);
    Control(canvas, "ShowSettings", "Settings", {1060.0f, 650.0f}, {150.0f, 70.0f},
            [&settings] { settings.ShowSettings(); });
    BuildHelp(canvas, {900.0f, 650.0f}, {150.0f, 70.0f});

    auto& fresh = canvas.AddChild("NewCompany").AddComponent<NewCompany>();
    Control(canvas, "ShowNewCompanyPanel", "New Company", {640.0f, 90.0f}, {300.0f, 64.0f},
            [&fresh] { fresh.ShowNewCompanyPanel(); });
    df::SceneNode& confirm = DialogWindow(canvas, "NewCompanyPanel", kPanelAt, {640.0f, 300.0f});
    Label(confirm, "Message", "Start a new company? The current one is kept in the data folder.",
          {0.0f, 50.0f}, {580.0f, 120.0f}, 26.0f);
    Control(confirm, "ConfirmNewCompany", "Start", {-110.0f, -85.0f}, {180.0f, 64.0f},
            [&fresh] { fresh.ConfirmNewCompany(); });
    SetEscapeAnswer(confirm, Control(confirm, "HideNewCompanyPanel", "Cancel", {110.0f, -85.0f},
                                     {180.0f, 64.0f}, [&fresh] { fresh.HideNewCompanyPanel(); }));
    fresh.ConfirmPanel = &confirm;
    speed.PausedIndicator = &PausedIndicator(canvas);
}
