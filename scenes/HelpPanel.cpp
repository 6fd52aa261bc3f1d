#include "scenes/HelpPanel.h"

#include <string>

#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "scenes/OfficeUiKit.h"
#include "scenes/art/UiPalette.h"
#include "shell/SoundSettings.h"

using namespace officeui;

namespace {

struct Section {
    const char* name;
    const char* icon;
    const char* title;
    const char* text;
};

// Short enough to read at a glance; the numbers are the game's own.
const Section kSections[] = {
    {"HelpBuild", "icon_inventory", "Build your studio",
     "Buy desks in the Shop. Press a desk to buy its chair, keyboard and computer, then press it again to "
     "hire."},
    {"HelpWork", "icon_add", "Take work",
     "New Project offers work. Press an employee's desk and Assign a project: it pays when it is done."},
    {"HelpTeam", "icon_staff", "Keep your team happy",
     "Motivation sinks as people work, twice as fast when idle. A bonus or a raise lifts it; at 20% they ask "
     "to resign. Salaries are paid every 6 minutes."},
    {"HelpGrow", "icon_upgrade", "Grow",
     "With every desk slot filled, the Shop offers a bigger office. It needs the money but you keep it."},
    {"HelpNumbers", "icon_coin", "The numbers",
     "Rank: 1 is the best, it climbs while your team works. Value: what the studio is worth."},
    {"HelpKeys", "icon_project", "Keys",
     "Drag to look around, wheel or pinch to zoom. 1 or 2: a break at the planner or the water. Space: "
     "pause. "
     "Escape: close or go back."},
};

void Open(df::SceneNode& panel, bool open) {
    panel.SetActive(open);
    if (open) df::World::Current().Ui().Raise(&panel);
    SoundSettings::Play(SoundSettings::BeepSound);
}

}  // namespace

df::SceneNode& BuildHelp(df::SceneNode& canvas, glm::vec2 buttonAt, glm::vec2 buttonSize) {
    df::SceneNode& panel = Window(canvas, "HelpPanel", {640.0f, 360.0f}, {1000.0f, 520.0f});
    Label(panel, "Title", "How to play", {0.0f, 220.0f}, {500.0f, 50.0f}, 34.0f);
    CloseControl(panel, "HideHelp", [&panel] { Open(panel, false); });
    // Two columns of three.
    const float rowStep = 138.0f;
    for (size_t i = 0; i < std::size(kSections); ++i) {
        const Section& s = kSections[i];
        const glm::vec2 at{i < 3 ? -245.0f : 245.0f, 120.0f - rowStep * static_cast<float>(i % 3)};
        df::SceneNode& section = Backed(panel, s.name, at, {480.0f, 128.0f}, "row", palette::kRow);
        Picture(section, "Icon", s.icon, {-210.0f, 38.0f}, {36.0f, 36.0f});
        Label(section, "Title", s.title, {25.0f, 38.0f}, {410.0f, 34.0f}, 22.0f).alignment =
            df::Text::Align::Left;
        df::Text& text = Label(section, "Text", s.text, {0.0f, -20.0f}, {456.0f, 76.0f}, 18.0f);
        text.alignment = df::Text::Align::Left;
        text.color = palette::kCaption;
    }
    Control(canvas, "ShowHelp", "Help", buttonAt, buttonSize, [&panel] { Open(panel, true); });
    return panel;
}
