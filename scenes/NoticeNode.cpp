#include "scenes/NoticeNode.h"

#include "platform/core/SceneNode.h"
#include "platform/ui/Ui.h"
#include "scenes/OfficeUiKit.h"
#include "ui/Toast.h"

using namespace officeui;

void BuildNoticeNode(df::SceneNode& canvas) {
    if (Toast::current) return;
    df::SceneNode& toast =
        Backed(canvas, "Toast", {640.0f, 590.0f}, {760.0f, 64.0f}, "notice", {0.0f, 0.0f, 0.0f, 0.75f});
    toast.AddComponent<df::CanvasGroup>();
    Label(toast, "Text", "", {0.0f, 0.0f}, {740.0f, 56.0f}, 26.0f);
    toast.AddComponent<Toast>();
}
