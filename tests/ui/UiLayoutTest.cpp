#include <gtest/gtest.h>

#include "platform/core/SceneNode.h"
#include "platform/ui/Input.h"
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

TEST(UiScaling, TheShorterSideHolds720UnitsAndTheCanvasCoversTheScreen) {
    const struct {
        glm::vec2 screen;
        float player;
        float factor;
    } cases[] = {
        {{1280, 720}, 1.0f, 1.0f},
        {{1920, 1080}, 1.0f, 1.5f},
        {{960, 540}, 1.0f, 0.75f},
        // Other shapes: no bars; the canvas is as wide (or as high) as the screen's shape makes it.
        {{2560, 720}, 1.0f, 1.0f},
        {{720, 1280}, 1.0f, 1.0f},
        {{412, 915}, 1.0f, 412.0f / 720.0f},
        // The player's UI scale makes the units larger, so fewer of them fit.
        {{1280, 720}, 1.5f, 1.5f},
        {{1280, 720}, 0.75f, 0.75f},
    };
    CanvasScaler scaler;
    for (const auto& c : cases) {
        const UiScale s = ScaleFor(&scaler, c.screen, c.player);
        EXPECT_NEAR(s.factor, c.factor, 1e-5f) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(s.offset, glm::vec2(0.0f)) << c.screen.x << "x" << c.screen.y;
    }
    // No scaler, or a degenerate window: canvas units are pixels, times the player's scale.
    EXPECT_EQ(ScaleFor(nullptr, {1920, 1080}).factor, 1.0f);
    EXPECT_EQ(ScaleFor(&scaler, {0, 0}).factor, 1.0f);
}

// Anchored nodes keep to their parent's edges and corners at every shape; ShapedLayout switches
// a node's placement when the canvas turns upright, and ApplyAnchors writes the positions the
// children and markers follow.
TEST(UiRects, AnchoredNodesKeepToTheirEdgesAndSwitchPlacementWhenTheScreenTurnsUpright) {
    SceneNode root("root");
    SceneNode& canvas = ScaledCanvas(root);
    SceneNode& bar = Element(canvas, "Bar", {0, 0}, {0, 100});
    auto* barLayout = bar.GetComponent<RectTransform>();
    barLayout->anchored = true;
    barLayout->anchorMin = {0, 1};
    barLayout->anchorMax = {1, 1};
    barLayout->pivot = {0.5f, 1};
    SceneNode& caption = Element(bar, "Caption", {-100, -50}, {80, 40});  // follows the bar's pivot
    SceneNode& corner = Element(canvas, "Corner", {0, 0}, {100, 80});
    auto& shaped = corner.AddComponent<ShapedLayout>();
    shaped.wide.anchorMin = shaped.wide.anchorMax = {1, 0};  // bottom right, 10 in
    shaped.wide.anchoredPosition = {-60, 50};
    shaped.wide.sizeDelta = {100, 80};
    shaped.upright.anchorMin = shaped.upright.anchorMax = {0.5f, 0};  // bottom centre, wider
    shaped.upright.anchoredPosition = {0, 50};
    shaped.upright.sizeDelta = {300, 80};
    shaped.upright.maxSize = {200, 0};
    const struct {
        glm::vec2 screen;
        Rect bar, caption, corner;  // in screen pixels
    } cases[] = {
        {{1280, 720}, {{0, 620}, {1280, 100}}, {{500, 650}, {80, 40}}, {{1170, 10}, {100, 80}}},
        {{1920, 720}, {{0, 620}, {1920, 100}}, {{820, 650}, {80, 40}}, {{1810, 10}, {100, 80}}},
        // Upright: 720 units wide, twice as many high; half a pixel a unit.
        {{360, 720}, {{0, 670}, {360, 50}}, {{110, 685}, {40, 20}}, {{130, 5}, {100, 40}}},
    };
    for (const auto& c : cases) {
        ApplyAnchors({&root}, c.screen);
        for (auto [node, want] :
             {std::pair<SceneNode*, Rect>{&bar, c.bar}, {&caption, c.caption}, {&corner, c.corner}}) {
            const Rect r = ScreenRect(*node, c.screen);
            EXPECT_NEAR(glm::distance(r.min, want.min), 0.0f, 1e-2f) << node->Name() << " at " << c.screen.x;
            EXPECT_NEAR(glm::distance(r.size, want.size), 0.0f, 1e-2f)
                << node->Name() << " at " << c.screen.x;
        }
    }
}

// A canvas child too large for the screen shrinks about its pivot to fit, with what it holds;
// so does a node that asks to fit its parent, inside its own parent's fit.
TEST(UiRects, WhatDoesNotFitShrinksToFitAndDrawingAndHitsAgree) {
    HeadlessWorld h;
    int presses = 0;
    h.world.RegisterScene("A", [&](Scene& s) {
        SceneNode& canvas = ScaledCanvas(*s.root);
        SceneNode& panel = Element(canvas, "Panel", {640, 360}, {1000, 500});
        panel.GetComponent<RectTransform>()->anchored = true;  // in the middle of any screen
        panel.AddComponent<Image>("panel");
        Control(panel, "Go", {400, 0}, {100, 100}, &presses);
        SceneNode& slot = Element(canvas, "Slot", {360, 100}, {200, 100});
        SceneNode& inner = Element(slot, "Inner", {0, 0}, {400, 100});
        inner.GetComponent<RectTransform>()->fit = true;
        // Too tall for the screen itself, and for the screen less the 200 units of a bar at the
        // top: it shrinks, and comes to rest below the bar.
        SceneNode& tall = Element(canvas, "Tall", {0, 0}, {600, 800});
        auto* rect = tall.GetComponent<RectTransform>();
        rect->anchored = true;
        rect->fitInsets = {0, 0, 0, 200};
    });
    h.world.LoadSceneNow("A");
    h.world.SetScreenSize({405, 720});  // upright: 720 units wide, 0.5625 px each
    h.Frames(1);                        // the frame anchors the panel for this screen
    const SceneNode& panel = *h.world.FindNode("Panel");
    const float k = 405.0f / 720.0f;
    const Rect p = ScreenRect(panel, h.world.ScreenSize());
    EXPECT_NEAR(p.size.x, 405.0f, 1e-2f);  // 1000 units shrunk to the 720 there are
    EXPECT_NEAR(p.size.y, 500.0f * 0.72f * k, 1e-2f);
    EXPECT_NEAR(p.min.x + p.size.x * 0.5f, 360.0f * k, 1e-2f);
    const Rect go = ScreenRect(*h.world.FindNode("Go"), h.world.ScreenSize());
    EXPECT_NEAR(go.size.x, 72.0f * k, 1e-2f);
    EXPECT_LE(go.min.x + go.size.x, 405.0f + 1e-2f);
    h.world.Script().Tap(go.min + go.size * 0.5f);
    h.Frames(2);
    EXPECT_EQ(presses, 1);
    // The slot's child is twice the slot's width: it shrinks to half, inside the slot.
    const Rect inner = ScreenRect(*h.world.FindNode("Inner"), h.world.ScreenSize());
    const Rect slot = ScreenRect(*h.world.FindNode("Slot"), h.world.ScreenSize());
    EXPECT_NEAR(inner.size.x, slot.size.x, 1e-2f);
    EXPECT_NEAR(inner.size.y, slot.size.y * 0.5f, 1e-2f);

    h.world.SetScreenSize({1280, 720});
    h.Frames(1);
    const Rect tall = ScreenRect(*h.world.FindNode("Tall"), h.world.ScreenSize());
    EXPECT_NEAR(tall.size.y, 520.0f, 1e-2f);
    EXPECT_LE(tall.min.y + tall.size.y, 520.0f + 1e-2f);
    EXPECT_GE(tall.min.y, -1e-2f);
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
    // A stretched backdrop anchored to the canvas covers the whole window, whatever its shape.
    SceneNode& backdrop = Element(canvas, "Backdrop", {640, 360}, {0, 0});
    backdrop.GetComponent<RectTransform>()->anchorMin = {0, 0};
    backdrop.GetComponent<RectTransform>()->anchorMax = {1, 1};
    backdrop.GetComponent<RectTransform>()->anchored = true;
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
