#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/World.h"
#include "platform/core/WorldPart.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"

namespace df {

class Panel;

// The UI's share of a world: the frame's input and where it comes from, the stack of panels and
// the focus, and what the layout and the hit test keep between frames. It takes the frame's steps
// that World.h names for the UI: the layout before the input is read, the pointer's and the keys'
// presses, the focus and the layout again at the frame's end.
class UiWorldPart : public WorldPart {
public:
    explicit UiWorldPart(World& world) : world_(world) {}
    static UiWorldPart& Of(const World& world);

    void FrameBegins(bool starting) override;
    void InputStep() override;
    void FrameEnds(bool drawn, bool seen) override;
    void SceneLoaded() override;
    void Present() override;
    void NodeDestroyed(SceneNode& node) override;
    void LaidOutNodeMoved(const SceneNode& node) override;

    Input& GetInput() { return input_; }
    void SetInputSource(InputSource* source) { inputSource_ = source; }
    ScriptedInput& Script() { return scripted_; }
    EventSystem& Ui() { return ui_; }
    void QueuePress(Button& button) { pendingPresses_.push_back(button.NodePtr()); }
    const std::vector<SceneNode*>& Canvases();

private:
    glm::vec2 Screen() const { return world_.ScreenSize(); }
    // The UI placed where the screen's shape puts it (ApplyAnchors).
    void PlaceUi();
    // Whether the UI stands as the last placement left it.
    bool UiPlaced();
    void RunInput();
    // The keyboard's and the gamepad's part of the input: going back, the focus and its presses.
    void RunKeys();
    // The focus follows the stack (into a panel that opened, back to where it was when one
    // closes) and the ring follows what has it.
    void KeepFocus();

    World& world_;
    std::vector<SceneNode*> pendingPresses_;
    Input input_;
    ScriptedInput scripted_;
    InputSource* inputSource_ = &scripted_;
    EventSystem ui_;
    // The end of the last frame did not place the UI, because nobody looked.
    bool anchorsOwed_ = false;
    // Where the pointer last hovered, on what screen, over which stack, and the UI's version then:
    // a control that opened, closed or moved under a resting pointer is hit tested again.
    struct HoverKey {
        glm::vec2 at;
        glm::vec2 screen;
        size_t panels;
        const Panel* top;
        uint64_t ui;
        bool operator==(const HoverKey& o) const {
            return at == o.at && screen == o.screen && panels == o.panels && top == o.top && ui == o.ui;
        }
    };
    std::optional<HoverKey> lastHover_;
    // The UI's version, the screen and the canvases' scales when the UI was last placed: while
    // they stand, placing it again changes nothing.
    struct Placed {
        uint64_t ui = 0;
        glm::vec2 screen{0.0f};
        std::vector<float> scales;
    };
    std::optional<Placed> placed_;
    uint64_t canvasesVersion_ = UINT64_MAX;
    std::vector<SceneNode*> canvasesFound_;  // in tree order
    std::vector<SceneNode*> canvases_;       // in draw order
};

}  // namespace df
