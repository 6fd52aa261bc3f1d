// The pointer's contract with the UI (controls fire on release over themselves) and the stack of
// panels and dialogs: the newest on top, only it reachable, a dimmed backdrop under a dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneNode.h"
#include "platform/physics/ColliderRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Input.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"
#include "support/Headless.h"
#include "support/UiStage.h"

using namespace df;

namespace {

// A 1280 x 720 canvas over a clickable box in front of the camera, with a HUD control, two
// panels and two dialogs, each with a control in its middle; every press is counted by name.
struct Stage {
    // Each case builds its own world here, so stacks, click counts and recorded presses start out
    // empty. The scene and control callbacks capture this, so a Stage has to stay where it was
    // constructed and must not be copied or moved.
    HeadlessWorld h;
    std::vector<std::string> pressed;
    Clickable* office = nullptr;

    Stage() {
        h.world.RegisterScene("A", [this](Scene& s) {
            s.root->AddChild("Camera").AddComponent<Camera>();
            SceneNode& box = s.root->AddChild("Box");
            // The box lies behind the whole canvas, so a press the UI lets through lands on it
            // wherever the tap is; office->clicks then tells whether the world heard the press.
            box.SetLocalPosition({0, 0, 5});
            box.AddComponent<BoxCollider>().size = {20, 20, 1};
            office = &box.AddComponent<Clickable>();

            SceneNode& canvas = s.root->AddChild("Canvas");
            canvas.AddComponent<Canvas>();
            canvas.AddComponent<CanvasScaler>();
            Control(canvas, "Hud", {100, 50}, {150, 60});
            // Centred on the 1280 x 720 canvas at its full size, so no point of the screen is
            // outside the backdrop once it is shown. It starts inactive, as do the mark and the
            // panels, because the view is expected to switch it on when a dialog opens.
            SceneNode& backdrop = Element(canvas, "Backdrop", {640, 360}, {1280, 720});
            backdrop.AddComponent<Image>();
            backdrop.AddComponent<Backdrop>();
            backdrop.SetActive(false);
            SceneNode& mark = Element(canvas, "StackMark", {0, 0}, {100, 40});
            mark.AddComponent<StackMark>();
            mark.SetActive(false);
            auto& view = canvas.AddComponent<PanelStackView>();
            view.backdrop = &backdrop;
            view.mark = mark.GetComponent<StackMark>();
            for (const char* name : {"PanelA", "PanelB", "DialogA", "DialogB"}) {
                SceneNode& panel = Element(canvas, name, {640, 360}, {600, 400});
                panel.AddComponent<Image>();
                auto& p = panel.AddComponent<Panel>();
                // rfind with position 0 can only match at the start of the name, which makes it a
                // prefix test: "DialogA" gives 0 and becomes a dialog, "PanelA" gives npos and
                // stays a plain panel.
                p.dialog = std::string(name).rfind("Dialog", 0) == 0;
                // Positions inside a panel count from its middle, so the Go control at {0, 0} is
                // what a tap at {640, 360} hits. The close control spans 220 to 280 across, clear
                // of Go, which ends at 100.
                p.closeControl = &Control(panel, (std::string(name) + "Close").c_str(), {250, 150}, {60, 60});
                Control(panel, (std::string(name) + "Go").c_str(), {0, 0}, {200, 80});
                panel.SetActive(false);
            }
        });
        h.world.LoadSceneNow("A");
    }

    SceneNode& Element(SceneNode& parent, const char* name, glm::vec2 at, glm::vec2 size) {
        return UiElement(parent, name, at, size);
    }
    Button& Control(SceneNode& parent, const char* name, glm::vec2 at, glm::vec2 size) {
        return UiControl(parent, name, at, size, [this](const std::string& n) { pressed.push_back(n); });
    }
    // Finds inactive nodes as well, which is how a closed panel can be opened by name. The result
    // is dereferenced at once, so the name must exist in the loaded scene.
    SceneNode& Node(const char* name) { return *h.world.FindNode(name); }
    // The frame after activation lets the UI take the change in before a test looks at it. Opening
    // panels through separate calls also gives them a definite order of age.
    void Open(const char* name) {
        Node(name).SetActive(true);
        h.Frames(1);
    }
    // A scripted tap takes two frames, the press and the release. Controls fire on the release, so
    // running only one frame would leave the press hanging.
    void Tap(glm::vec2 at) {
        h.world.Script().Tap(at);
        h.Frames(2);
    }
    // Lists the open panels from the bottom up: the last name is the one on top.
    std::vector<std::string> Stack() {
        std::vector<std::string> names;
        for (const Panel* p : h.world.Ui().Stack()) names.push_back(p->Node().Name());
        return names;
    }
    // DrawOrder also returns inactive nodes, so they are filtered out here. Later names are
    // painted over earlier ones.
    std::vector<std::string> Drawn() {
        std::vector<std::string> names;
        for (const SceneNode* n : DrawOrder(Node("Canvas"), &h.world.Ui()))
            if (n->ActiveInHierarchy()) names.push_back(n->Name());
        return names;
    }
};

// The two flags spell the phase of a gesture: down and held is the frame of the press, held alone
// is a continued hold, and neither is the release or an idle pointer.
InputFrame At(glm::vec2 p, bool down, bool held) {
    InputFrame f;
    f.pointer = p;
    f.pointerDown = down;
    f.pointerHeld = held;
    return f;
}

}  // namespace

TEST(PointerPress, AControlFiresOnlyOnReleaseOverItself) {
    const glm::vec2 on{100, 50}, off{600, 600};
    struct Case {
        const char* gesture;
        std::vector<InputFrame> frames;
        int fires;
    };
    // Apart from the flag this frame equals a release over the control, so the case proves that
    // the flag alone keeps it from firing.
    InputFrame cancel = At(on, false, false);
    cancel.pointerCancelled = true;
    // The pointer is still held over the control when the pinch starts. The plain release that
    // follows must not fire either, so the pinch has to end the press for good.
    InputFrame pinch = At(on, false, true);
    pinch.pinching = true;
    const Case cases[] = {
        {"tap", {At(on, true, true), At(on, false, false)}, 1},
        {"slid off", {At(on, true, true), At(off, false, true), At(off, false, false)}, 0},
        {"slid off and back",
         {At(on, true, true), At(off, false, true), At(on, false, true), At(on, false, false)},
         1},
        {"cancelled", {At(on, true, true), At(on, false, true), cancel}, 0},
        {"became a pinch", {At(on, true, true), pinch, At(on, false, false)}, 0},
        {"began elsewhere", {At(off, true, true), At(on, false, true), At(on, false, false)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        Stage s;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // One frame is pushed and run at a time so that the list of presses can be checked
            // between the steps; before the last frame, the release, it must still be empty.
            s.h.world.Script().Push(c.frames[i]);
            s.h.Frames(1);
            if (i + 1 < c.frames.size()) {
                EXPECT_TRUE(s.pressed.empty()) << "fired before the release";
            }
        }
        EXPECT_EQ(s.pressed.size(), static_cast<size_t>(c.fires));
        // Only the press that began off the UI reaches the office.
        EXPECT_EQ(s.office->clicks, std::string(c.gesture) == "began elsewhere" ? 1 : 0);
    }
}

TEST(PointerPress, AControlThatClosesWhileHeldFiresNothingEvenIfItComesBack) {
    Stage s;
    s.Open("PanelA");
    const glm::vec2 go{640, 360};
    s.h.world.Script().Push(At(go, true, true));
    s.h.Frames(1);
    // The panel goes away between the press and the next held frame, so the UI gets one frame in
    // which the pressed control is not there.
    s.Node("PanelA").SetActive(false);
    s.h.world.Script().Push(At(go, false, true));
    s.h.Frames(1);
    // The control is back under the pointer in time for the release. Judging by the position at
    // press and release alone would fire it here; the press must have been dropped when the panel
    // closed.
    s.Node("PanelA").SetActive(true);
    s.h.world.Script().Push(At(go, false, false));
    s.h.Frames(1);
    EXPECT_TRUE(s.pressed.empty());
    // What lay under the closed panel never hears of that press either.
    EXPECT_EQ(s.office->clicks, 0);
}

TEST(PointerPress, AFingerThatLiftedHoversNothingWhileAMouseStillDoes) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        Stage s;
        // The frames are taken by value because the elements of an initializer list are const and
        // the touch flag still has to be set.
        for (InputFrame f : {At({100, 50}, true, true), At({100, 50}, false, false)}) {
            f.touch = touch;
            s.h.world.Script().Push(f);
        }
        s.h.Frames(2);
        EXPECT_EQ(s.pressed, std::vector<std::string>{"Hud"});
        // After the release the pointer still reports {100, 50}, over the HUD control. Only a
        // mouse is really there, so only a mouse may hover.
        EXPECT_EQ(s.h.world.Ui().Hovered() != nullptr, !touch);
    }
}

TEST(PanelStack, TheNewestIsOnTopDrawnLastAndAloneReachable) {
    Stage s;
    s.Open("PanelA");
    s.Open("PanelB");
    EXPECT_EQ(s.Stack(), (std::vector<std::string>{"PanelA", "PanelB"}));
    EXPECT_EQ(s.Drawn(), (std::vector<std::string>{"Hud", "PanelA", "PanelB"}));
    // Both panels have the same place and size, so the Go control that answers a tap in the middle
    // shows which of them is on top.
    s.Tap({640, 360});
    EXPECT_EQ(s.pressed, std::vector<std::string>{"PanelBGo"});
    // Under a panel the HUD stays live: it is how the player switches panels.
    s.Tap({100, 50});
    EXPECT_EQ(s.pressed.back(), "Hud");

    // A panel asked for again while open comes back to the top.
    s.h.world.Ui().Raise(&s.Node("PanelA"));
    s.Tap({640, 360});
    EXPECT_EQ(s.pressed.back(), "PanelAGo");

    // A dialog opens over both, dims everything behind it and takes every press.
    s.Open("DialogA");
    EXPECT_EQ(s.Drawn(), (std::vector<std::string>{"Hud", "PanelB", "PanelA", "Backdrop", "DialogA"}));
    s.Open("DialogB");
    // The single backdrop moves up to just below the newest dialog, so DialogA is now dimmed too.
    // The mark appears with the second dialog and is drawn above everything.
    EXPECT_EQ(s.Drawn(), (std::vector<std::string>{"Hud", "PanelB", "PanelA", "DialogA", "Backdrop",
                                                   "DialogB", "StackMark"}));
    EXPECT_TRUE(s.Node("StackMark").ActiveInHierarchy());
    s.pressed.clear();
    // This is the spot where the HUD answered while only panels were open; under a dialog it must
    // stay silent.
    s.Tap({100, 50});
    s.Tap({640, 360});
    EXPECT_EQ(s.pressed, std::vector<std::string>{"DialogBGo"});
    EXPECT_EQ(s.office->clicks, 0);

    // Closing the top brings the one under it back within reach; the last dialog takes the dim along.
    s.Node("DialogB").SetActive(false);
    s.h.Frames(1);
    EXPECT_FALSE(s.Node("StackMark").ActiveInHierarchy());
    s.Tap({640, 360});
    EXPECT_EQ(s.pressed.back(), "DialogAGo");
    s.Node("DialogA").SetActive(false);
    s.h.Frames(1);
    EXPECT_FALSE(s.Node("Backdrop").ActiveInHierarchy());
    // The earlier Raise outlasts the dialogs: PanelA stays above PanelB although it was opened
    // first.
    EXPECT_EQ(s.Stack(), (std::vector<std::string>{"PanelB", "PanelA"}));
}

TEST(PanelStack, ADialogThatLeavesTheWorldLiveLetsAPressThroughItsBackdropOnly) {
    for (bool blocks : {true, false}) {
        SCOPED_TRACE(blocks ? "blocks" : "lets through");
        Stage s;
        // Set before the dialog opens, so that it applies from its first frame.
        s.Node("DialogA").GetComponent<Panel>()->blocksWorld = blocks;
        s.Open("DialogA");
        s.Tap({100, 50});  // the HUD under the backdrop
        // The dialog covers 340 to 940 across and 160 to 560 up, so this tap meets only the
        // backdrop. With the tap on the HUD's spot that makes two clicks for the office when the
        // world is left live, and the HUD gets neither.
        s.Tap({1000, 600});
        EXPECT_TRUE(s.pressed.empty());
        EXPECT_EQ(s.office->clicks, blocks ? 0 : 2);
    }
}

TEST(PanelStack, EscapeClosesTheTopThroughItsCloseControlAndOnlyThenReachesTheGame) {
    Stage s;
    // The stage's own callback only records the name. This one really closes the panel, so Escape
    // has a visible effect when it goes through the close control.
    s.Node("PanelA").GetComponent<Panel>()->closeControl->onClick = [&s] {
        s.Node("PanelA").SetActive(false);
    };
    s.Node("DialogA").GetComponent<Panel>()->closeControl = nullptr;  // no harmless answer
    s.Open("PanelA");
    s.Open("DialogA");
    // Returns whether the game still sees the key after the UI had its turn in that frame; false
    // means the UI kept it.
    const auto escape = [&s] {
        s.h.world.Script().PressKey(Key::Escape);
        s.h.Frames(1);
        return s.h.world.GetInput().GetKeyDown(Key::Escape);
    };
    // A dialog without a close control swallows Escape and stays open, so the key neither
    // dismisses it nor falls through to the panel or the game beneath.
    EXPECT_FALSE(escape());
    EXPECT_TRUE(s.Node("DialogA").ActiveInHierarchy());
    s.Node("DialogA").SetActive(false);
    EXPECT_FALSE(escape());
    EXPECT_FALSE(s.Node("PanelA").ActiveInHierarchy());
    EXPECT_TRUE(escape());  // nothing open: the key is the game's
}
