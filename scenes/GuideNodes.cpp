#include "scenes/GuideNodes.h"

#include "comforts/Guide.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"
#include "scenes/OfficeUiKit.h"
#include "scenes/art/UiPalette.h"

using namespace officeui;

void BuildGuide(df::SceneNode& canvas, UIManager& ui, int slots) {
    auto& guide = canvas.AddChild("FirstSession").AddComponent<Guide>();
    guide.ui = &ui;
    guide.slots = slots;
    // Just above the bottom bar, over the front of the floor where no desk stands.
    df::SceneNode& card =
        Backed(canvas, "Guide", {640.0f, 135.0f}, {760.0f, 84.0f}, "panel", palette::kGuide);
    guide.Card = &card;
    guide.Text = &Label(card, "Text", "", {-55.0f, 0.0f}, {610.0f, 76.0f}, 22.0f);
    guide.Text->alignment = df::Text::Align::Left;
    Control(card, "Skip", "Skip", {315.0f, 0.0f}, {100.0f, 56.0f}, [&guide] { guide.Skip(); });
    card.SetActive(false);

    df::SceneNode& ring = Picture(canvas, "GuidePointer", "guide_ring", {0.0f, 0.0f}, {96.0f, 96.0f}).Node();
    ring.GetComponent<df::Image>()->color = palette::kCoin;
    // Drawn over whatever panel holds the control it marks.
    ring.AddComponent<df::Overlay>();
    ring.SetActive(false);
    guide.Pointer = &ring;
}
