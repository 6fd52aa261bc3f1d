#include "ui/Toast.h"

#include "platform/core/Process.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/services/ProblemReporter.h"
#include "platform/ui/Ui.h"
#include "state/PrefsManager.h"

namespace df::game {

df::PerWorld<Toast*> Toast::current{nullptr};

namespace {
df::PerWorld<bool> toldSavesFail{false};

// What of the store's repairs the player has been told, and the reset count of the last frame.
struct ToldRepairs {
    bool salvage = false;
    size_t reset = 0;
    size_t resetLastFrame = 0;
};
df::PerWorld<ToldRepairs> toldRepairs;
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
    TellIfSaveRepaired();
    TellIfSavesFail();
    TellProblemReport();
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

void Toast::TellProblemReport() {
    if (!current) return;
    const std::string notice = df::ProblemReporter::TakeNotice();
    if (notice.empty()) return;
    // A failed save writes its report as the player is told that saves fail: one notice for both.
    const bool savesFailShown = current->toast_Text && current->toast_Text->text == kSavesFailNotice &&
                                current->_canvasGroup && current->_canvasGroup->alpha > 0.0f;
    current->Show(savesFailShown ? std::string(kSavesFailNotice) + ". " + notice : notice,
                  kSavesFailNoticeSeconds);
}

std::string Toast::RepairedNotice(bool salvaged, size_t kept, size_t lost, bool lostCounted, size_t reset) {
    std::string notice;
    if (salvaged) {
        notice = "The save was damaged: " + std::to_string(kept) + (kept == 1 ? " entry" : " entries") +
                 " recovered, ";
        // Pages that are gone may have held entries nothing else names.
        if (!lostCounted && lost == 0)
            notice += "some may be lost";
        else
            notice += (lostCounted ? "" : "at least ") + std::to_string(lost) + " lost";
    }
    if (reset > 0) {
        if (!notice.empty()) notice += "; ";
        notice += std::to_string(reset) + (reset == 1 ? " saved value could not be read and was reset"
                                                      : " saved values could not be read and were reset");
    }
    return notice;
}

void Toast::TellIfSaveRepaired() {
    if (!current) return;
    const df::PreferenceStore::Repairs repairs = PrefsManager::Store().Repaired();
    ToldRepairs& told = toldRepairs;
    const bool salvage = repairs.salvaged && !told.salvage;
    // Values turn up as the game reads them, most in the frame a scene starts: one notice for them all.
    const bool reset = repairs.reset > told.reset && repairs.reset == told.resetLastFrame;
    told.resetLastFrame = repairs.reset;
    if (!salvage && !reset) return;
    told.salvage = told.salvage || repairs.salvaged;
    if (reset) told.reset = repairs.reset;
    current->Show(
        RepairedNotice(salvage, repairs.kept, repairs.lost, repairs.lostCounted, reset ? repairs.reset : 0),
        kSaveRepairedNoticeSeconds);
}

void Toast::Show(const std::string& message, float hideDelay) {
    if (toast_Text) toast_Text->text = message;
    if (_canvasGroup) _canvasGroup->alpha = 1.0f;
    // What the pointer is over changes with the notice.
    GetWorld().UiChanged();
    ++shows;
    CancelInvoke("Hide");
    Invoke("Hide", hideDelay);
}

void Toast::Hide() {
    if (_canvasGroup) _canvasGroup->alpha = 0.0f;
    GetWorld().UiChanged();
}

void Toast::ShowNotice(const std::string& message, float hideDelay) {
    if (current) current->Show(message, hideDelay);
}

}  // namespace df::game
