#include "ui/Toast.h"

#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"
#include "state/PrefsManager.h"

Toast* Toast::current = nullptr;

namespace {
df::ResetAtProcessStart resetToast([] { Toast::current = nullptr; });

bool toldSavesFail = false;
df::ResetAtProcessStart resetToldSavesFail([] { toldSavesFail = false; });
}  // namespace

Toast::Toast() {
    DefineOperation("Hide", [this] { Hide(); });
}

void Toast::Awake() {
    current = this;
    _canvasGroup = Node().GetComponentInChildren<df::CanvasGroup>();
    toast_Text = Node().GetComponentInChildren<df::Text>();
    if (_canvasGroup) _canvasGroup->alpha = 0.0f;
    GetWorld().DontDestroyOnLoad(Node());
}

void Toast::OnDestroy() {
    if (current == this) current = nullptr;
}

void Toast::Update() {
    if (current != this) return;
    TellStoreNotice();
    TellIfSavesFail();
}

void Toast::TellStoreNotice() {
    if (!current) return;
    if (const std::string notice = PrefsManager::Store().TakeNotice(); !notice.empty())
        current->Show(notice, kSavesFailNoticeSeconds);
}

void Toast::TellIfSavesFail() {
    if (toldSavesFail || !current || PrefsManager::Store().SaveProblem().empty()) return;
    toldSavesFail = true;
    current->Show(kSavesFailNotice, kSavesFailNoticeSeconds);
}

void Toast::Show(const std::string& message, float hideDelay) {
    if (toast_Text) toast_Text->text = message;
    if (_canvasGroup) _canvasGroup->alpha = 1.0f;
    CancelInvoke("Hide");
    Invoke("Hide", hideDelay);
}

void Toast::Hide() {
    if (_canvasGroup) _canvasGroup->alpha = 0.0f;
}

void Toast::ShowNotice(const std::string& message, float hideDelay) {
    if (current) current->Show(message, hideDelay);
}
