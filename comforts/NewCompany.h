#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace df {
class SceneNode;
}

namespace df::game {

// "New company" on the home screen: after a confirmation the current save is moved aside under a
// time-stamped name in the data folder, never deleted, and the game goes on with a fresh one. The
// player's settings (the sound switch included) are theirs, not the company's: they carry over.
class NewCompany : public df::Behaviour {
public:
    static constexpr const char* kStartedNotice = "A new company has started; the old one is kept";
    static constexpr const char* kRefusedNotice = "The old company could not be kept, so nothing changed";

    df::SceneNode* ConfirmPanel = nullptr;

    void ShowNewCompanyPanel();
    void HideNewCompanyPanel();
    // The confirmation's yes.
    void ConfirmNewCompany();

    // Moves the save aside and starts afresh; where the old save went, or empty with the reason
    // in error when it could not (then nothing changed). Only for when no office is open.
    static std::string StartFresh(std::string& error);
    // The name the old save is kept under: company-YYYY-MM-DD-HHMMSS from the local time.
    static std::string ArchiveName();
};

}  // namespace df::game
