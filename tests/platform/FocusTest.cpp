// The keyboard's way through the UI: Tab's order, the focus following the stack of panels, and
// what Enter, Space, the arrows and a gamepad's buttons do to what has the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneNode.h"
#include "platform/physics/ColliderRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Input.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"
#include "support/Headless.h"
#include "support/UiStage.h"

using namespace df;

namespace {

// A 1280 x 720 HUD whose controls are built out of reading order (a row of three at the top, a
// fourth under them, one greyed and one hidden), a desk-like box in the middle of the picture, a
// slider, and a panel with two controls.
struct Stage {
    HeadlessWorld h;
    std::vector<std::string> pressed;
    Clickable* desk = nullptr;
    Slider* slider = nullptr;

    Stage() {
        h.world.RegisterScene("A", [this](Scene& s) {
            s.root->AddChild("Camera").AddComponent<Camera>();
            SceneNode& box = s.root->AddChild("Desk");
            box.SetLocalPosition({0, 0, 8});
            box.AddComponent<BoxCollider>().size = {1, 1, 1};
            box.AddComponent<KeyTarget>();
            desk = &box.AddComponent<Clickable>();

            SceneNode& canvas = s.root->AddChild("Canvas");
            canvas.AddComponent<Canvas>();
            canvas.AddComponent<CanvasScaler>();
            Control(canvas, "Below", {100, 80}, {150, 60});
            Control(canvas, "TopRight", {1100, 660}, {150, 60});
            Control(canvas, "TopLeft", {100, 650}, {150, 80});
            Control(canvas, "TopMiddle", {600, 670}, {150, 40});
            Control(canvas, "Greyed", {800, 80}, {150, 60}).interactable = false;
            Control(canvas, "Hidden", {1000, 80}, {150, 60}).Node().SetActive(false);
            SceneNode& bar = Element(canvas, "Volume", {600, 80}, {300, 30});
            slider = &bar.AddComponent<Slider>();
            slider->maxValue = 1.0f;
            slider->step = 0.1f;
            slider->SetValueWithoutNotify(0.5f);

            SceneNode& panel = Element(canvas, "Panel", {640, 360}, {600, 400});
            panel.AddComponent<Image>();
            auto& p = panel.AddComponent<Panel>();
            p.closeControl = &Control(panel, "PanelClose", {250, 150}, {60, 60});
            Control(panel, "PanelGo", {0, -100}, {200, 80});
            panel.SetActive(false);
        });
        h.world.LoadSceneNow("A");
        h.Frames(1);
    }

    SceneNode& Element(SceneNode& parent, const char* name, glm::vec2 at, glm::vec2 size) {
        return UiElement(parent, name, at, size);
    }
    Button& Control(SceneNode& parent, const char* name, glm::vec2 at, glm::vec2 size) {
        return UiControl(parent, name, at, size, [this](const std::string& n) {
            pressed.push_back(n);
            if (n == "PanelClose") h.world.FindNode("Panel")->SetActive(false);
        });
    }
    void Press(Key key) {
        h.world.Script().PressKey(key);
        h.Frames(1);
    }
    std::string Focused() {
        const SceneNode* n = h.world.Ui().Focused();
        return n ? n->Name() : "-";
    }
    // The names Tab (or Shift-Tab) passes over, one press each.
    std::vector<std::string> Walk(Key key, int presses) {
        std::vector<std::string> names;
        for (int i = 0; i < presses; ++i) {
            Press(key);
            names.push_back(Focused());
        }
        return names;
    }
};

}  // namespace

TEST(KeyboardFocus, TabReadsTheScreenRowByRowAndShiftTabGoesBack) {
    Stage s;
    EXPECT_EQ(s.Focused(), "-");
    EXPECT_FALSE(s.h.world.Ui().FocusRing());
    // The desk sits in the middle of the picture, between the top row and the bottom one; greyed
    // and hidden controls are passed by; past the end it comes round again.
    const std::vector<std::string> order{"TopLeft", "TopMiddle", "TopRight", "Desk", "Below", "Volume"};
    std::vector<std::string> twice = order;
    twice.push_back(order.front());
    EXPECT_EQ(s.Walk(Key::Tab, 7), twice);
    EXPECT_EQ(s.Walk(Key::BackTab, 2), (std::vector<std::string>{"Volume", "Below"}));
    // The gamepad's shoulders walk the same way.
    EXPECT_EQ(s.Walk(Key::PadNext, 1), std::vector<std::string>{"Volume"});
    EXPECT_EQ(s.Walk(Key::PadPrevious, 1), std::vector<std::string>{"Below"});
    // A fresh Shift-Tab starts from the end.
    s.h.world.Ui().ClearFocus();
    EXPECT_EQ(s.Walk(Key::BackTab, 1), std::vector<std::string>{"Volume"});
}

TEST(KeyboardFocus, TheRingSitsOnWhatHasTheFocusAndAPointerPressTakesItAway) {
    Stage s;
    s.Walk(Key::Tab, 1);
    ASSERT_TRUE(s.h.world.Ui().FocusRing());
    const Rect ring = *s.h.world.Ui().FocusRing();
    const glm::vec2 screen = s.h.world.ScreenSize();
    const Rect drawn = ScreenRect(*s.h.world.FindNode("TopLeft"), screen);
    EXPECT_LT(glm::distance(ring.min * screen, drawn.min), 1e-3f);
    EXPECT_LT(glm::distance(ring.size * screen, drawn.size), 1e-3f);
    // On the desk, the ring goes round its click area as the camera sees it, in the middle.
    s.Walk(Key::Tab, 3);
    ASSERT_EQ(s.Focused(), "Desk");
    const Rect desk = *s.h.world.Ui().FocusRing();
    EXPECT_TRUE(desk.Contains({0.5f, 0.5f}));
    EXPECT_LT(desk.size.x, 200.0f / screen.x);

    s.h.world.Script().Tap({1100, 660});
    s.h.Frames(2);
    EXPECT_EQ(s.pressed, std::vector<std::string>{"TopRight"});
    EXPECT_EQ(s.Focused(), "-");
    EXPECT_FALSE(s.h.world.Ui().FocusRing());
}

TEST(KeyboardFocus, EnterSpaceAndTheGamepadsAPressWhatHasTheFocusAndNothingElse) {
    Stage s;
    // With nothing focused, Enter presses nothing and Space is left to the game.
    s.h.world.Script().PressKey(Key::Space);
    s.h.Frames(1);
    EXPECT_TRUE(s.h.world.GetInput().GetKeyDown(Key::Space));
    s.Press(Key::Enter);
    EXPECT_TRUE(s.pressed.empty());

    s.Walk(Key::Tab, 2);
    for (Key key : {Key::Enter, Key::Space, Key::PadPress}) s.Press(key);
    EXPECT_EQ(s.pressed, (std::vector<std::string>{"TopMiddle", "TopMiddle", "TopMiddle"}));
    EXPECT_FALSE(s.h.world.GetInput().GetKeyDown(Key::PadPress));
    // On the desk, Enter is a press on its click area.
    s.Walk(Key::Tab, 2);
    s.Press(Key::Enter);
    EXPECT_EQ(s.desk->clicks, 1);
    EXPECT_EQ(s.pressed.size(), 3u);
}

TEST(KeyboardFocus, TheArrowsMoveAFocusedSliderByItsStepAndAreNotTheCamerasThen) {
    Stage s;
    std::vector<float> heard;
    s.slider->onValueChanged = [&heard](float v) { heard.push_back(v); };
    s.Walk(Key::BackTab, 1);
    ASSERT_EQ(s.Focused(), "Volume");
    EXPECT_EQ(AccessibleName(*s.h.world.FindNode("Volume")), "Volume: 50 %");
    s.Press(Key::Right);
    EXPECT_FALSE(s.h.world.GetInput().GetKey(Key::Right));
    s.Press(Key::Right);
    s.Press(Key::Left);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_NEAR(s.slider->Value(), 0.6f, 1e-5f);
    // Elsewhere the arrows go on to the game.
    s.Walk(Key::Tab, 1);
    s.h.world.Script().PressKey(Key::Left);
    s.h.Frames(1);
    EXPECT_TRUE(s.h.world.GetInput().GetKey(Key::Left));
}

TEST(KeyboardFocus, APanelThatOpensTakesTheFocusAndGivesItBackWhenItCloses) {
    Stage s;
    s.Walk(Key::Tab, 2);
    ASSERT_EQ(s.Focused(), "TopMiddle");
    s.h.world.FindNode("Panel")->SetActive(true);
    s.h.Frames(1);
    // Its first control in reading order, and Tab stays inside it.
    EXPECT_EQ(s.Focused(), "PanelClose");
    EXPECT_EQ(s.Walk(Key::Tab, 2), (std::vector<std::string>{"PanelGo", "PanelClose"}));
    // Escape, or the gamepad's B, closes it; the focus is back on what opened it.
    for (Key back : {Key::Escape, Key::Back}) {
        SCOPED_TRACE(back == Key::Escape ? "escape" : "pad back");
        s.h.world.FindNode("Panel")->SetActive(true);
        s.h.Frames(1);
        s.Press(back);
        EXPECT_FALSE(s.h.world.FindNode("Panel")->ActiveInHierarchy());
        EXPECT_EQ(s.Focused(), "TopMiddle");
    }
    // A focused control that goes away hands the focus to the first one left.
    s.h.world.FindNode("TopMiddle")->SetActive(false);
    s.h.Frames(1);
    EXPECT_EQ(s.Focused(), "TopLeft");
    // With no panel open, the gamepad's B is nobody's, as Escape is the game's.
    s.h.world.Script().PressKey(Key::Back);
    s.h.Frames(1);
    EXPECT_TRUE(s.h.world.GetInput().GetKeyDown(Key::Back));
}

TEST(KeyboardFocus, AControlIsToldByItsCaptionElseByItsName) {
    Stage s;
    SceneNode& go = *s.h.world.FindNode("PanelGo");
    EXPECT_EQ(AccessibleName(go), "PanelGo");
    go.AddComponent<SpokenName>("Go on");
    EXPECT_EQ(AccessibleName(go), "Go on");
    go.AddChild("Caption").AddComponent<Text>("Start Business");
    EXPECT_EQ(AccessibleName(go), "Start Business");
    // A caption switched off is not what the control says now.
    go.AddChild("Other").AddComponent<Text>("Stop");
    go.FindDescendant("Caption")->SetActive(false);
    EXPECT_EQ(AccessibleName(go), "Stop");
}
