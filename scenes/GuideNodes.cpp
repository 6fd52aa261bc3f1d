#include "scenes/GuideNodes.h"

#include "comforts/Guide.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"
#include "scenes/OfficeUiKit.h"
#include "scenes/art/UiPalette.h"

namespace df::game {

using namespace officeui;

void BuildGuide(df::SceneNode& canvas, UIManager& ui, int slots) {
    auto& guide = canvas.AddChild("FirstSession").AddComponent<Guide>();
    guide.ui = &ui;
    guide.slots = slots;
    // Just above the office's controls, over the front of the floor where no desk stands.
    df::SceneNode& card =
        Backed(canvas, "Guide", {330.0f, 158.0f}, {640.0f, 92.0f}, "panel", palette::kGuide);
    // Wide, at the left, clear of the side controls' column (288 wide) at any UI scale.
    df::Placement wide = Stretch({0, 0}, {1, 0}, {0, 0}, {10, kBottomHud + 8.0f}, {-318, 92});
    wide.maxSize = {640, 92};
    Shape(card, wide, Pin({0.5f, 0}, {0, kUprightBottomHud + 8.0f}, {700, 92}));
    guide.Card = &card;
    guide.Text = &Label(card, "Text", "", {-60.0f, 0.0f}, {480.0f, 84.0f}, kSmallText);
    guide.Text->alignment = df::Text::Align::Left;
    Shape(guide.Text->Node(), Stretch({0, 0}, {1, 1}, {0, 0.5f}, {16, 0}, {-160, -8}));
    df::Button& skip =
        Control(card, "Skip", "Skip", {310.0f, 0.0f}, {120.0f, kControlSide}, [&guide] { guide.Skip(); });
    Shape(skip.Node(), Pin({1, 0.5f}, {-10, 0}, {120, kControlSide}));
    card.SetActive(false);

    df::SceneNode& ring = Picture(canvas, "GuidePointer", "guide_ring", {0.0f, 0.0f}, {96.0f, 96.0f}).Node();
    ring.GetComponent<df::Image>()->color = palette::kCoin;
    // Drawn over whatever panel holds the control it marks.
    ring.AddComponent<df::Overlay>();
    ring.SetActive(false);
    guide.Pointer = &ring;
}

}  // namespace df::game
