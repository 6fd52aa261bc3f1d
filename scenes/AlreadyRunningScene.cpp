/*
 * Registers a small scene with a camera, a canvas and one message card, and loads it at once. Both
 * ways out shown here, the Quit control and the component that watches for Escape, end in the same
 * call on the current process.
 */
#include "scenes/AlreadyRunningScene.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/physics/Camera.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "scenes/OfficeUiKit.h"
#include "scenes/art/UiPalette.h"

namespace df::game {

using namespace officeui;

namespace {

// Sits on the canvas and asks the world's input at every update, so Escape works without any
// control being chosen first.
class QuitOnEscape : public df::Behaviour {
public:
    void Update() override {
        if (GetWorld().GetInput().GetKeyDown(df::Key::Escape)) df::Process::Current().Quit();
    }
};

void BuildAlreadyRunning(df::Scene& scene) {
    df::SceneNode& root = *scene.root;
    root.AddChild("MainCamera").AddComponent<df::Camera>();
    df::SceneNode& canvas = UiCanvas(root);
    canvas.AddComponent<QuitOnEscape>();
    df::SceneNode& card =
        Backed(canvas, "AlreadyRunningPanel", {640.0f, 360.0f}, {760.0f, 300.0f}, "panel", palette::kPanel);
    Label(card, "Message", "Deskforge is already running with this save", {0.0f, 60.0f}, {700.0f, 80.0f},
          30.0f);
    Label(card, "Hint", "Close the other copy first, or give this one another --data-dir.", {0.0f, 0.0f},
          {700.0f, 50.0f}, 22.0f)
        .color = palette::kCaption;
    // Positions are centres measured from the card's own centre, so this control spans -125 to
    // -55: below the hint, which ends at -25, and above the card's edge at -150.
    Control(card, "QuitAlreadyRunning", "Quit", {0.0f, -90.0f}, {200.0f, 70.0f},
            [] { df::Process::Current().Quit(); });
}

}  // namespace

void ShowAlreadyRunning(df::World& world) {
    // Registered first, because the load finds the scene by this name.
    world.RegisterScene("AlreadyRunning", BuildAlreadyRunning);
    world.LoadSceneNow("AlreadyRunning");
}

}  // namespace df::game
