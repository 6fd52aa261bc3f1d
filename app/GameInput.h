#pragma once
#include "app/ReplayInput.h"
#include "platform/ui/Input.h"

namespace app {

class SessionRecord;

// The input a frame of the game polls: the console's queued taps and drags first; else a
// replayed record's, once a record's line has run; else the player's (a window's mouse and keys,
// in window units); else the console's rested pointer. Each polled frame is told to the session
// record, if there is one.
class GameInput final : public df::InputSource {
public:
    void SetScript(df::ScriptedInput* script) { script_ = script; }
    // readsScript: the player's source runs the console's queued input itself (the page's does).
    void SetPlayer(df::InputSource* player, bool readsScript = false) {
        player_ = player;
        playerReadsScript_ = readsScript;
    }
    void SetRecord(SessionRecord* record) { record_ = record; }
    SessionRecord* Record() const { return record_; }
    ReplayInput& Replay() { return replay_; }
    float pointerScale = 1.0f;  // layout units per window unit, for the player's pointer

    df::InputFrame Poll() override;

private:
    df::ScriptedInput* script_ = nullptr;
    df::InputSource* player_ = nullptr;
    bool playerReadsScript_ = false;
    SessionRecord* record_ = nullptr;
    ReplayInput replay_;
};

}  // namespace app
