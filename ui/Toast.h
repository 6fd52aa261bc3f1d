#pragma once
#include <cstddef>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Context.h"

namespace df {
class Text;
class CanvasGroup;
}  // namespace df

namespace df::game {

// The one transient notice of the game: a line of text over the UI that hides itself a moment after
// the last Show. Its node survives scene loads, so one notice serves every scene.
//
// It also tells the player, once a run and as soon as the store reports it, that progress is not
// being saved (a save folder that cannot be written, a browser that refuses to store), and what the
// store found wrong with the save as it opened.
class Toast : public df::Behaviour {
public:
    static constexpr const char* kSavesFailNotice =
        "Progress cannot be saved: changes last only until the game closes";
    static constexpr float kSavesFailNoticeSeconds = 6.0f;
    static constexpr float kSaveRepairedNoticeSeconds = 6.0f;

    // The notice in use: the most recently created one.
    static df::PerWorld<Toast*> current;

    df::Text* toast_Text = nullptr;
    df::CanvasGroup* _canvasGroup = nullptr;
    // How often Show ran: the same text shown twice is two notices to whoever reads them out.
    unsigned shows = 0;

    Toast();
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Show(const std::string& message, float hideDelay);
    void Hide();

    // Shows a notice on the current Toast, if there is one (there always is once the home scene ran).
    static void ShowNotice(const std::string& message, float hideDelay = 1.5f);
    // Shows the notice that progress is not being saved, once a run, when the store says so.
    static void TellIfSavesFail();
    // Shows where the report of a failed save went, with the notice that saves fail when that is
    // on screen.
    static void TellProblemReport();
    // Shows what the store has to tell of the save as it opened (values reset, changes an earlier
    // session lost), once.
    static void TellStoreNotice();
    // Shows what opening the save had to mend: how much of a damaged save was recovered (once a
    // run), and how many stored values could not be read and were reset (once their count has
    // settled for a frame, again only if more turn up).
    static void TellIfSaveRepaired();
    // The notice's text for the repairs, empty when there is nothing to tell.
    static std::string RepairedNotice(bool salvaged, size_t kept, size_t lost, bool lostCounted,
                                      size_t reset);
};

}  // namespace df::game
