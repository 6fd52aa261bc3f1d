/*
 * Runs small scenes through a headless world and compares the state it keeps between frames with
 * values worked out by hand or with a fresh search of the tree. The scene builders store raw node
 * pointers in locals of the test, so those pointers mean something only after LoadSceneNow has run
 * the builder. From there each test makes a change, advances by whole frames, and then reads
 * positions, canvases, the hovered node or the UI version. Changes add up within a test, so the
 * order of the steps is part of what is checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "support/Headless.h"

using namespace df;

// What the world keeps of its UI between frames: a world whose frames nobody draws puts off placing
// its UI at the frame's end, and whoever looks before the next frame places it finds the UI where a
// drawn world has it; the canvases it keeps are those a fresh find would give.
namespace {

// The optional stays empty until Start runs, so a Start that never came can't pass for a position
// of zero.
struct Reader : Behaviour {
    std::optional<glm::vec3> atStart;
    void Start() override { atStart = Node().Position(); }
};

struct Opener : Behaviour {
    SceneNode* panel = nullptr;
    bool watchTheEnd = false;
    std::optional<glm::vec3> atEnd;
    void Update() override {
        // Opening in the second frame leaves one full frame in which the panel is off and its
        // Start can't have run.
        if (GetWorld().Time().frameCount != 2) return;
        panel->SetActive(true);
        if (watchTheEnd) StartRoutine(Watch());
    }
    Routine Watch() {
        // Resumes at the end of the frame that opened the panel, before the third frame has had a
        // chance to place it.
        co_await WaitEndOfFrame();
        atEnd = panel->Position();
    }
};

struct Opened {
    std::optional<glm::vec3> atStart, atEnd, afterPresent;
};

// The panel opens in the second frame's Update; its Start runs in the third frame.
Opened OpenPanel(bool seen, bool watchTheEnd, bool presentAfterOpening) {
    HeadlessWorld h;
    h.world.SetEveryFrameSeen(seen);
    h.world.renderHook = [] {};
    Opener* opener = nullptr;
    Reader* reader = nullptr;
    h.world.RegisterScene("A", [&](Scene& s) {
        SceneNode& canvas = s.root->AddChild("Canvas");
        canvas.AddComponent<Canvas>();
        SceneNode& panel = canvas.AddChild("Panel");
        auto& rect = panel.AddComponent<RectTransform>();
        rect.anchored = true;
        rect.anchorMin = rect.anchorMax = rect.pivot = {1.0f, 1.0f};
        // With anchors and pivot all at the upper corner, the offset counts back from there: on a
        // 1280 by 720 canvas, 1280 - 10 = 1270 and 720 - 20 = 700.
        rect.anchoredPosition = {-10.0f, -20.0f};
        reader = &panel.AddComponent<Reader>();
        // Switched off while the scene is still being built, so that Reader's Start waits for
        // Opener.
        panel.SetActive(false);
        opener = &s.root->AddComponent<Opener>();
        opener->panel = &panel;
        opener->watchTheEnd = watchTheEnd;
    });
    h.world.LoadSceneNow("A");
    h.Frames(2);
    Opened o;
    // Must come before the third frame, which would place the panel anyway and hide whether
    // Present did.
    if (presentAfterOpening) {
        h.world.Present();
        o.afterPresent = reader->Node().Position();
    }
    h.Frames(1);
    // The results are copied out because the nodes and components go away with the world on
    // return.
    o.atStart = reader->atStart;
    o.atEnd = opener->atEnd;
    return o;
}

}  // namespace

TEST(UnseenFrames, PlaceTheUiForWhoeverLooksBeforeTheNextFrameDoes) {
    const glm::vec3 placed{1270.0f, 700.0f, 0.0f};
    for (int run = 0; run < 8; ++run) {
        // Each bit of run is one switch, so the eight runs cover all combinations: run 5 is seen,
        // with no routine, and with Present.
        const bool seen = run & 1, watchTheEnd = run & 2, present = run & 4;
        SCOPED_TRACE(testing::Message() << "seen " << seen << ", a routine at the end " << watchTheEnd
                                        << ", Present after opening " << present);
        const Opened o = OpenPanel(seen, watchTheEnd, present);
        EXPECT_EQ(o.atStart, placed);
        // Without the routine nothing writes atEnd, so it has to be empty.
        EXPECT_EQ(o.atEnd, watchTheEnd ? std::optional<glm::vec3>(placed) : std::nullopt);
        EXPECT_EQ(o.afterPresent, present ? std::optional<glm::vec3>(placed) : std::nullopt);
    }
}

TEST(WorldCanvases, FollowTheTreeAsAFreshFindWould) {
    HeadlessWorld h;
    SceneNode* a = nullptr;
    SceneNode* b = nullptr;
    SceneNode* holder = nullptr;
    h.world.RegisterScene("A", [&](Scene& s) {
        a = &s.root->AddChild("A");
        a->AddComponent<Canvas>();
        holder = &s.root->AddChild("Holder");
        b = &holder->AddChild("B");
        b->AddComponent<Canvas>();
    });
    h.world.LoadSceneNow("A");
    // The steps build on one another. Once b is destroyed its pointer dangles, and no step may use
    // it until the reload runs the builder again and sets a and b anew.
    const std::vector<std::function<void()>> changes = {
        [&] { b->GetComponent<Canvas>()->sortOrder = -1; },
        [&] { b->GetComponent<Canvas>()->sortOrder = 0; },
        [&] { holder->SetActive(false); },
        [&] { holder->SetActive(true); },
        [&] { b->SetParent(a); },  // a canvas inside a canvas is part of it
        [&] { b->SetParent(holder); },
        [&] { h.world.FindNode("Holder")->AddChild("C").AddComponent<Canvas>().sortOrder = -2; },
        [&] { a->AddChild("D").AddComponent<Canvas>(); },
        [&] { a->SetParent(holder); },
        [&] { h.world.FindNode("Holder")->AddComponent<Canvas>().sortOrder = 3; },
        [&] { h.world.Destroy(*b); },
        [&] { h.world.LoadSceneNow("A"); },
    };
    // Checked once before any change, so a wrong list at the start isn't blamed on the first step.
    EXPECT_EQ(h.world.Canvases(), CanvasesInOrder(h.world.Roots()));
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        h.Frames(1);
        EXPECT_EQ(h.world.Canvases(), CanvasesInOrder(h.world.Roots()));
    }
}

TEST(WorldHover, APointerAtRestHoversWhatOpensOrClosesUnderIt) {
    HeadlessWorld h;
    SceneNode* go = nullptr;
    SceneNode* holder = nullptr;
    h.world.RegisterScene("A", [&](Scene& s) {
        SceneNode& canvas = s.root->AddChild("Canvas");
        canvas.AddComponent<Canvas>();
        holder = &canvas.AddChild("Holder");
        go = &holder->AddChild("Go");
        go->SetPosition({640.0f, 360.0f, 0.0f});
        // Centred on the pointer, the button spans x 540 to 740 and y 310 to 410.
        go->AddComponent<RectTransform>().sizeDelta = {200.0f, 100.0f};
        go->AddComponent<Image>("button");
        go->AddComponent<Button>();
        go->SetActive(false);
    });
    h.world.LoadSceneNow("A");
    InputFrame over;
    over.pointer = {640, 360};
    // The only input pushed: the later hover changes must come from the tree, not from a pointer
    // that moves.
    h.world.Script().Push(over);
    h.Frames(2);
    EXPECT_EQ(h.world.Ui().Hovered(), nullptr);

    // The expected nodes are copied into the table as it is built, so it has to follow the load;
    // earlier, go would still be null.
    const std::vector<std::pair<std::function<void()>, SceneNode*>> changes = {
        {[&] { go->SetActive(true); }, go},
        {[&] { holder->SetActive(false); }, nullptr},
        {[&] { holder->SetActive(true); }, go},
        // Moves, as a tween makes them: the control itself, or the plain node that holds it.
        {[&] {
             // Now spans y 550 to 650, clear of the pointer at 360.
             go->SetPosition({640.0f, 600.0f, 0.0f});
         },
         nullptr},
        {[&] {
             go->SetPosition({640.0f, 360.0f, 0.0f});
         },
         go},
        {[&] {
             // Carries the button along to x 1140, so it spans 1040 to 1240 and misses the pointer
             // at 640.
             holder->SetLocalPosition({500.0f, 0.0f, 0.0f});
         },
         nullptr},
        {[&] {
             holder->SetLocalPosition({0.0f, 0.0f, 0.0f});
         },
         go},
        {[&] { h.world.Destroy(*go); }, nullptr},
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        changes[i].first();
        h.Frames(1);
        EXPECT_EQ(h.world.Ui().Hovered(), changes[i].second);
    }
}

// The UI is placed again only after it changed: a child anchored in a panel follows the panel's
// move and a told change of its own layout, and frames in which nothing changed leave it be.
TEST(WorldLayout, AnAnchoredChildFollowsItsPanelsMoveAndAToldChangeAndNothingElseChurns) {
    HeadlessWorld h;
    SceneNode* panel = nullptr;
    SceneNode* corner = nullptr;
    h.world.RegisterScene("A", [&](Scene& s) {
        SceneNode& canvas = s.root->AddChild("Canvas");
        canvas.AddComponent<Canvas>();
        panel = &canvas.AddChild("Panel");
        panel->SetPosition({640.0f, 360.0f, 0.0f});
        panel->AddComponent<RectTransform>().sizeDelta = {400.0f, 300.0f};
        corner = &panel->AddChild("Corner");
        auto& rect = corner->AddComponent<RectTransform>();
        rect.anchored = true;
        rect.anchorMin = rect.anchorMax = rect.pivot = {1.0f, 1.0f};
        rect.anchoredPosition = {-10.0f, -10.0f};
        rect.sizeDelta = {50.0f, 50.0f};
    });
    h.world.LoadSceneNow("A");
    h.Frames(1);
    // The panel's upper corner is at 640 + 200 = 840 and 360 + 150 = 510; the offset takes 10 off
    // each.
    EXPECT_EQ(glm::vec2(corner->Position()), glm::vec2(830.0f, 500.0f));

    panel->SetPosition({300.0f, 250.0f, 0.0f});
    h.Frames(1);
    EXPECT_EQ(glm::vec2(corner->Position()), glm::vec2(490.0f, 390.0f));

    corner->GetComponent<RectTransform>()->anchoredPosition = {-20.0f, -30.0f};
    // Writing the layout field is followed by this call to tell the world; the panel's SetPosition
    // above needed none.
    h.world.UiChanged();
    h.Frames(1);
    EXPECT_EQ(glm::vec2(corner->Position()), glm::vec2(480.0f, 370.0f));

    // Read after the frame that placed the last change, so only the idle frames could raise it.
    const uint64_t before = h.world.UiVersion();
    h.Frames(3);
    EXPECT_EQ(h.world.UiVersion(), before);
}
