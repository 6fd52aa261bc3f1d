#include "scenes/NoticeNode.h"

#include "platform/core/SceneNode.h"
#include "platform/ui/Ui.h"
#include "scenes/OfficeUiKit.h"
#include "scenes/art/UiPalette.h"
#include "ui/Toast.h"

namespace df::game {

using namespace officeui;

// The notice survives scene changes, so it carries a canvas of its own, drawn over every scene's UI.
void BuildNoticeNode(df::SceneNode& parent) {
    if (Toast::current) return;
    df::SceneNode& canvas = parent.AddChild("Toast");
    canvas.AddComponent<df::Canvas>().sortOrder = kNoticeSortOrder;
    canvas.AddComponent<df::CanvasScaler>();
    df::SceneNode& toast =
        Backed(canvas, "Notice", {640.0f, 590.0f}, {760.0f, 64.0f}, "notice", palette::kNotice);
    // Under the office's top bar and side controls, clear of the panels' titles as far as it can.
    Shape(toast, Pin({0.5f, 1}, {0, -kTopBarHeight - 12.0f}, {760, 64}),
          Pin({0.5f, 1}, {0, -kUprightTopBarHeight - 12.0f}, {700, 64}));
    toast.AddComponent<df::CanvasGroup>();
    Label(toast, "Text", "", {0.0f, 0.0f}, {660.0f, 56.0f}, 26.0f);
    canvas.AddComponent<Toast>();
}

}  // namespace df::game
