#include "scenes/NoticeNode.h"

#include "platform/core/SceneNode.h"
#include "platform/ui/Ui.h"
#include "scenes/OfficeUiKit.h"
#include "scenes/art/UiPalette.h"
#include "ui/Toast.h"

using namespace officeui;

// The notice survives scene changes, so it carries a canvas of its own, drawn over every scene's UI.
void BuildNoticeNode(df::SceneNode& parent) {
    if (Toast::current) return;
    df::SceneNode& canvas = parent.AddChild("Toast");
    canvas.AddComponent<df::Canvas>().sortOrder = kNoticeSortOrder;
    canvas.AddComponent<df::CanvasScaler>();
    df::SceneNode& toast =
        Backed(canvas, "Notice", {640.0f, 590.0f}, {760.0f, 64.0f}, "notice", palette::kNotice);
    toast.AddComponent<df::CanvasGroup>();
    Label(toast, "Text", "", {0.0f, 0.0f}, {720.0f, 56.0f}, 26.0f);
    canvas.AddComponent<Toast>();
}
