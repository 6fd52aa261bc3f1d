#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Input.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"
#include "support/Headless.h"

using namespace df;

namespace {

// A canvas with one slider from 0 to 10 in steps of 0.5: 400 px wide, its left edge at x = 200.
struct UiControls : ::testing::Test {
    HeadlessWorld h;
    Canvas* canvas = nullptr;
    Slider* slider = nullptr;
    std::vector<float> changes;
    void SetUp() override {
        h.world.RegisterScene("A", [this](Scene& s) {
            auto& root = s.root->AddChild("Canvas");
            canvas = &root.AddComponent<Canvas>();
            auto& n = root.AddChild("Slider");
            n.SetLocalPosition({400.0f, 300.0f, 0.0f});
            n.AddComponent<RectTransform>().sizeDelta = {400.0f, 30.0f};
            slider = &n.AddComponent<Slider>();
            slider->maxValue = 10.0f;
            slider->step = 0.5f;
            slider->fill = &n.AddComponent<Image>();
            slider->handle = &n.AddChild("Handle");
            slider->onValueChanged = [this](float v) { changes.push_back(v); };
            // Anchored: a control 10 in from the top right corner, a panel waiting below the
            // screen, a panel nearly as tall as the screen in its middle.
            const auto anchored = [&root](const char* name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
                auto& node = root.AddChild(name);
                auto& r = node.AddComponent<RectTransform>();
                r.anchored = true;
                r.anchorMin = r.anchorMax = r.pivot = anchor;
                r.anchoredPosition = at;
                r.sizeDelta = size;
                return &node;
            };
            anchored("Corner", {1, 1}, {-10, -20}, {100, 60})->AddComponent<Button>();
            anchored("Parked", {0.5f, 0}, {0, -400}, {400, 300});
            anchored("Wide", {0.5f, 0.5f}, {0, 0}, {800, 600});
        });
        h.world.LoadSceneNow("A");
    }
};

}  // namespace

TEST_F(UiControls, ASliderFollowsThePointerFromItsPressUntilRelease) {
    InputFrame down;
    down.pointerDown = down.pointerHeld = true;
    down.pointer = {300.0f, 300.0f};
    h.world.Script().Push(down);
    for (float x : {305.0f, 900.0f, 100.0f}) {  // past either end, the value stays at the end
        InputFrame held;
        held.pointerHeld = true;
        held.pointer = {x, 300.0f};
        h.world.Script().Push(held);
    }
    InputFrame up;
    up.pointer = {500.0f, 300.0f};
    h.world.Script().Push(up);
    InputFrame moved;  // no longer held: the slider lets go
    moved.pointer = {600.0f, 300.0f};
    h.world.Script().Push(moved);
    h.Frames(7);
    // 300 px is a quarter: 2.5; 305 px snaps to 2.5 again and changes nothing.
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 10.0f, 0.0f}));
    EXPECT_EQ(slider->Value(), 0.0f);
    EXPECT_EQ(slider->fill->fillAmount, 0.0f);
    EXPECT_EQ(h.world.Ui().CurrentSelected(), &slider->Node());

    slider->SetValueWithoutNotify(7.3f);  // a stored setting: snapped, shown, not announced
    EXPECT_EQ(slider->Value(), 7.5f);
    EXPECT_FLOAT_EQ(slider->fill->fillAmount, 0.75f);
    EXPECT_FLOAT_EQ(slider->handle->LocalPosition().x, 100.0f);
    EXPECT_EQ(changes.size(), 3u);

    slider->interactable = false;
    h.world.Script().Tap({500.0f, 300.0f});
    h.Frames(2);
    EXPECT_EQ(slider->Value(), 7.5f);
}

TEST_F(UiControls, TheUiScaleKeepsControlsInPlaceWithinTheScreenAndPointerHitsFollow) {
    const glm::vec2 screen = h.world.ScreenSize();
    const SceneNode& corner = *h.world.FindNode("Corner");
    const SceneNode& wide = *h.world.FindNode("Wide");
    canvas->scaleFactor = 1.5f;
    h.Frames(1);  // the frame puts the anchored nodes in place for the new scale
    const Rect c = ScreenRect(corner, screen);
    EXPECT_FLOAT_EQ(c.size.x, 150.0f);
    // Grown, it stays in its corner, as far in as before in the larger units.
    EXPECT_FLOAT_EQ(c.min.x + c.size.x, screen.x - 15.0f);
    EXPECT_FLOAT_EQ(c.min.y + c.size.y, screen.y - 30.0f);
    // The panel grows only as far as the screen lets it, and stays centred.
    const Rect w = ScreenRect(wide, screen);
    EXPECT_FLOAT_EQ(w.size.y, 720.0f);
    EXPECT_FLOAT_EQ(w.min.x + w.size.x * 0.5f, 640.0f);
    EXPECT_FLOAT_EQ(NodeScale(wide, screen).factor, 1.2f);
    EXPECT_FLOAT_EQ(NodeScale(corner, screen).factor, 1.5f);
    EXPECT_LE(ScreenRect(*h.world.FindNode("Parked"), screen).min.y + 450.0f, 0.0f);

    // A press where the grown slider now reaches, but the slider at 100 % did not.
    const Rect s = ScreenRect(slider->Node(), screen);
    ASSERT_GT(s.min.x + s.size.x, 700.0f);
    h.world.Script().Tap({s.min.x + s.size.x - 1.0f, s.min.y + s.size.y * 0.5f});
    h.Frames(2);
    EXPECT_EQ(h.world.Ui().CurrentSelected(), &slider->Node());

    canvas->scaleFactor = 0.8f;
    h.Frames(1);
    EXPECT_FLOAT_EQ(ScreenRect(corner, screen).size.y, 48.0f);
    EXPECT_FLOAT_EQ(NodeScale(wide, screen).factor, 0.8f);
}

// Quitting with a slider held and a panel open: the event system lets go of both as their nodes
// go, before the components it holds are freed (the sanitizer build catches a late read).
TEST_F(UiControls, ASceneThatClosesUnderAHeldSliderAndAnOpenPanelLeavesNothingBehind) {
    h.world.RegisterScene("B", [](Scene&) {});
    h.world.FindNode("Wide")->AddComponent<Panel>();
    InputFrame down;
    down.pointerDown = down.pointerHeld = true;
    down.pointer = {300.0f, 300.0f};
    h.world.Script().Push(down);
    h.Frames(1);
    ASSERT_EQ(h.world.Ui().Grabbed(), slider);
    ASSERT_EQ(h.world.Ui().Stack().size(), 1u);

    ASSERT_TRUE(h.world.LoadSceneNow("B"));
    EXPECT_EQ(h.world.Ui().Grabbed(), nullptr);
    EXPECT_EQ(h.world.Ui().CurrentSelected(), nullptr);
    EXPECT_TRUE(h.world.Ui().Stack().empty());
    h.Frames(1);
}
