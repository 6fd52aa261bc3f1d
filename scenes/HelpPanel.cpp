/*
 * Builds a how-to-play window from a constant table and the control that shows it. BuildHelp lays
 * out the window once, giving each table entry a wide and an upright place, so a change of screen
 * shape needs no rebuild here. Afterwards only Open runs, called by both the show and the close
 * control. The panel's active flag is the only state they share.
 */
#include "scenes/HelpPanel.h"

#include <string>

#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "scenes/OfficeUiKit.h"
#include "scenes/art/UiPalette.h"
#include "shell/SoundSettings.h"

namespace df::game {

using namespace officeui;

namespace {

// One entry of the help text. Its position in kSections decides its place: the first three fill
// the left column on a wide screen, and upright they run from top to bottom.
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
    // Raised only when shown, after it is active; hiding leaves the order of the UI alone. The
    // beep below sounds either way.
    if (open) df::World::Current().Ui().Raise(&panel);
    SoundSettings::Play(SoundSettings::BeepSound);
}

}  // namespace

df::SceneNode& BuildHelp(df::SceneNode& canvas, df::SceneNode& buttonParent, glm::vec2 buttonAt,
                         glm::vec2 buttonSize) {
    const glm::vec2 wide{1000.0f, 520.0f}, upright{700.0f, 960.0f};
    df::SceneNode& panel = RestingWindow(canvas, "HelpPanel", wide);
    Shape(panel, Resting(wide), RestingUpright(upright));
    df::SceneNode& title =
        Label(panel, "Title", "How to play", {0.0f, 220.0f}, {500.0f, 50.0f}, 34.0f).Node();
    Shape(title, Pin({0.5f, 1}, {0, -10}, {500, 50}));
    CloseControl(panel, "HideHelp", [&panel] { Open(panel, false); });
    // Both shapes are 128 high, so the 138 step below leaves a gap of 10 between sections in
    // either layout.
    const glm::vec2 size{480.0f, 128.0f}, tall{660.0f, 128.0f};
    for (size_t i = 0; i < std::size(kSections); ++i) {
        const Section& s = kSections[i];
        // Two columns of three, or one column of six.
        const glm::vec2 at{i < 3 ? -245.0f : 245.0f, 120.0f - 138.0f * static_cast<float>(i % 3)};
        // Entry 4 stands at (245, -18) when wide and at (0, -207) upright. Six entries run from
        // 345 down to -345, centred on the panel; a seventh would need new numbers.
        const glm::vec2 upAt{0.0f, 345.0f - 138.0f * static_cast<float>(i)};
        df::SceneNode& section = Backed(panel, s.name, at, size, "row", palette::kRow);
        Shape(section, Pin({0.5f, 0.5f}, at, size), Pin({0.5f, 0.5f}, upAt, tall));
        df::SceneNode& icon = Picture(section, "Icon", s.icon, {-210.0f, 38.0f}, {36.0f, 36.0f}).Node();
        Shape(icon, Pin({0, 1}, {14, -14}, {36, 36}));
        df::Text& heading = Label(section, "Title", s.title, {25.0f, 38.0f}, {410.0f, 34.0f}, 22.0f);
        heading.alignment = df::Text::Align::Left;
        // Starts 64 from the section's left edge, clear of the icon, which ends at 50.
        Shape(heading.Node(), Stretch({0, 1}, {1, 1}, {0.5f, 1}, {26, -15}, {-76, 34}));
        df::Text& text = Label(section, "Text", s.text, {0.0f, -20.0f}, {456.0f, 76.0f}, 18.0f);
        text.alignment = df::Text::Align::Left;
        text.color = palette::kCaption;
        Shape(text.Node(), Stretch({0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-24, 76}));
    }
    // The lambda outlives this call: panel refers to the node itself, not to a local, so the
    // capture holds as long as that node does.
    Control(buttonParent, "ShowHelp", "Help", buttonAt, buttonSize, [&panel] { Open(panel, true); });
    return panel;
}

}  // namespace df::game
