#include <gtest/gtest.h>

#include "platform/core/SceneNode.h"
#include "platform/ui/Ui.h"
#include "support/Headless.h"

using namespace df;

namespace {

SceneNode& Element(SceneNode& parent, const char* name, glm::vec2 at, glm::vec2 size) {
    SceneNode& n = parent.AddChild(name);
    n.SetLocalPosition({at, 0.0f});
    n.AddComponent<RectTransform>().sizeDelta = size;
    return n;
}

Button& Control(SceneNode& parent, const char* name, glm::vec2 at, glm::vec2 size, int* presses) {
    SceneNode& n = Element(parent, name, at, size);
    n.AddComponent<Image>("button");
    Button& b = n.AddComponent<Button>();
    if (presses) b.onClick = [presses] { ++*presses; };
    return b;
}

SceneNode& ScaledCanvas(SceneNode& root, const char* name = "Canvas", int sortOrder = 0) {
    SceneNode& canvas = root.AddChild(name);
    canvas.AddComponent<Canvas>().sortOrder = sortOrder;
    canvas.AddComponent<CanvasScaler>();
    return canvas;
}

}  // namespace

TEST(UiScaling, MatchesWidthAndHeightHalfwayKeepsTheReferenceInsideAndCentresIt) {
    const struct {
        glm::vec2 screen;
        float factor;
        glm::vec2 offset;
    } cases[] = {
        {{1280, 720}, 1.0f, {0, 0}},
        {{1920, 1080}, 1.5f, {0, 0}},
        {{960, 540}, 0.75f, {0, 0}},
        // Other shapes: the mean of the two ratios would push the layout past two edges, so the
        // smaller ratio holds and the layout is centred.
        {{1800, 900}, 1.25f, {100, 0}},
        {{2560, 720}, 1.0f, {640, 0}},
        {{1280, 1440}, 1.0f, {0, 360}},
    };
    CanvasScaler scaler;
    for (const auto& c : cases) {
        const UiScale s = ScaleFor(&scaler, c.screen);
        EXPECT_NEAR(s.factor, c.factor, 1e-5f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(s.offset.x, c.offset.x, 1e-3f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(s.offset.y, c.offset.y, 1e-3f) << c.screen.x << "x" << c.screen.y;
        const glm::vec2 p{123.0f, 456.0f};
        EXPECT_NEAR(glm::distance(s.ToCanvas(s.ToScreen(p)), p), 0.0f, 1e-3f);
    }
    // No scaler, or a degenerate window: canvas units are pixels.
    EXPECT_EQ(ScaleFor(nullptr, {1920, 1080}).factor, 1.0f);
    EXPECT_EQ(ScaleFor(&scaler, {0, 0}).factor, 1.0f);
}

TEST(UiRects, NestedRectsStretchAndScaleWithTheWindow) {
    SceneNode root("root");
    SceneNode& canvas = ScaledCanvas(root);
    SceneNode& panel = Element(canvas, "Panel", {640, 360}, {400, 200});
    panel.GetComponent<RectTransform>()->pivot = {0.0f, 1.0f};  // pivot at its top left
    SceneNode& fill = Element(panel, "Fill", {100, -50}, {-20, -20});
    fill.GetComponent<RectTransform>()->anchorMin = {0.0f, 0.0f};
    fill.GetComponent<RectTransform>()->anchorMax = {1.0f, 0.5f};  // all the width, half the height, less 20

    const Rect layout = LayoutRect(fill, {1920, 1080});
    EXPECT_EQ(layout.size, glm::vec2(380, 80));
    EXPECT_EQ(layout.min, glm::vec2(740 - 190, 310 - 40));
    const struct {
        glm::vec2 screen;
        Rect panel;
    } cases[] = {
        {{1280, 720}, {{640, 160}, {400, 200}}},
        {{1920, 1080}, {{960, 240}, {600, 300}}},
        {{960, 540}, {{480, 120}, {300, 150}}},
    };
    for (const auto& c : cases) {
        const Rect r = ScreenRect(panel, c.screen);
        EXPECT_EQ(r.min, c.panel.min) << c.screen.x;
        EXPECT_EQ(r.size, c.panel.size) << c.screen.x;
    }
    // A stretched backdrop covers the whole window, whatever its shape.
    SceneNode& backdrop = Element(canvas, "Backdrop", {640, 360}, {0, 0});
    backdrop.GetComponent<RectTransform>()->anchorMin = {0, 0};
    backdrop.GetComponent<RectTransform>()->anchorMax = {1, 1};
    for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(2000, 720), glm::vec2(800, 1200)}) {
        const Rect r = ScreenRect(backdrop, screen);
        EXPECT_NEAR(r.min.x, 0.0f, 1e-3f);
        EXPECT_NEAR(r.min.y, 0.0f, 1e-3f);
        EXPECT_NEAR(r.size.x, screen.x, 1e-2f);
        EXPECT_NEAR(r.size.y, screen.y, 1e-2f);
    }
}

TEST(UiHitTest, TheTopmostDrawnElementDecidesAndItsControlTakesThePress) {
    SceneNode root("root");
    SceneNode& canvas = ScaledCanvas(root);
    Button& under = Control(canvas, "Under", {300, 300}, {200, 100}, nullptr);
    SceneNode& panel = Element(canvas, "Panel", {500, 300}, {300, 300});  // covers Under's right part
    panel.AddComponent<Image>("panel");
    Button& onPanel = Control(panel, "OnPanel", {0, 100}, {100, 50}, nullptr);
    Element(onPanel.Node(), "Caption", {0, 0}, {100, 50}).AddComponent<Text>("OK");
    Element(onPanel.Node(), "Icon", {-30, 0}, {30, 30}).AddComponent<Image>("icon_rate");
    Button& dimmed = Control(panel, "Dimmed", {0, -100}, {100, 50}, nullptr);
    dimmed.interactable = false;
    SceneNode& overlay = ScaledCanvas(root, "Overlay", 5);
    SceneNode& hidden = Element(overlay, "Hidden", {640, 360}, {1280, 720});
    hidden.AddComponent<Image>();
    hidden.AddComponent<CanvasGroup>().alpha = 0.0f;  // a hidden notice stops nothing
    const std::vector<SceneNode*> roots{&root};

    const struct {
        glm::vec2 at;  // at 1280x720
        const Button* control;
        bool onUi;
    } cases[] = {
        {{220, 300}, &under, true},    // the part of Under no panel covers
        {{380, 300}, nullptr, true},   // Under's part below the panel: the panel is on top
        {{500, 400}, &onPanel, true},  // the caption and the icon belong to the button
        {{475, 400}, &onPanel, true},
        {{500, 200}, nullptr, true},    // not interactable: drawn, but takes no press
        {{1000, 600}, nullptr, false},  // nothing but the hidden overlay
    };
    for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(960, 540)}) {
        const float k = screen.x / 1280.0f;
        for (const auto& c : cases) {
            const UiHit hit = UiHitAt(roots, c.at * k, screen);
            EXPECT_EQ(hit.control, c.control) << c.at.x << "," << c.at.y << " at " << screen.x;
            EXPECT_EQ(hit.onUi, c.onUi) << c.at.x << "," << c.at.y << " at " << screen.x;
        }
    }
}

TEST(UiHitTest, ALaterCanvasInSortOrderIsOnTop) {
    SceneNode root("root");
    SceneNode& top = ScaledCanvas(root, "Top", 3);
    Button& upper = Control(top, "Upper", {640, 360}, {100, 100}, nullptr);
    SceneNode& bottom = ScaledCanvas(root, "Bottom", 0);
    Control(bottom, "Lower", {640, 360}, {300, 300}, nullptr);
    EXPECT_EQ(CanvasesInOrder({&root}), (std::vector<SceneNode*>{&bottom, &top}));
    EXPECT_EQ(UiHitAt({&root}, {640, 360}, {1280, 720}).control, &upper);
}

TEST(UiPointer, HoverFollowsThePointerAndPressedLastsWhileHeldOnTheControl) {
    HeadlessWorld h;
    int presses = 0;
    h.world.RegisterScene("A", [&](Scene& s) {
        SceneNode& canvas = ScaledCanvas(*s.root);
        Control(canvas, "Go", {640, 360}, {200, 100}, &presses);
    });
    h.world.LoadSceneNow("A");
    h.world.SetScreenSize({1920, 1080});
    SceneNode* go = h.world.FindNode("Go");
    const EventSystem& ui = h.world.Ui();

    InputFrame over;
    over.pointer = {960, 540};
    h.world.Script().Push(over);
    h.Frames(1);
    EXPECT_EQ(ui.Hovered(), go);
    EXPECT_FALSE(ui.IsPressed(go));

    InputFrame down = over;
    down.pointerDown = down.pointerHeld = true;
    h.world.Script().Push(down);
    h.Frames(1);
    EXPECT_EQ(presses, 0);  // a control fires on its release
    EXPECT_TRUE(ui.IsPressed(go));
    EXPECT_TRUE(ui.PressStartedOnUi());

    InputFrame away;
    away.pointerHeld = true;
    away.pointer = {100, 100};  // still held, slid off: no longer pressed, nor hovered
    h.world.Script().Push(away);
    h.Frames(1);
    EXPECT_EQ(ui.Hovered(), nullptr);
    EXPECT_FALSE(ui.IsPressed(go));
    EXPECT_TRUE(ui.PressStartedOnUi());

    h.Frames(1);  // released off the control: nothing fires
    EXPECT_FALSE(ui.PressStartedOnUi());
    EXPECT_EQ(presses, 0);
    // At 1920x1080 the control is drawn 1.5 times larger: a press at its drawn edge lands on it.
    h.world.Script().Tap({960 + 149, 540 + 74});
    h.Frames(2);
    EXPECT_EQ(presses, 1);
    h.world.Script().Tap({960 + 151, 540});
    h.Frames(2);
    EXPECT_EQ(presses, 1);
}
