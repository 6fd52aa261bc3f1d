#include "app/GameInput.h"

#include "app/SessionRecord.h"

namespace app {

df::InputFrame GameInput::Poll() {
    df::InputFrame frame;
    const bool queued = script_ && !script_->Empty();
    if (queued && player_ && playerReadsScript_) {
        frame = player_->Poll();
    } else if (queued || replay_.Engaged()) {
        // What the player did meanwhile is dropped, not saved for later.
        if (player_) player_->Poll();
        frame = queued ? script_->Poll() : replay_.Poll();
    } else if (player_) {
        frame = player_->Poll();
        frame.pointer *= pointerScale;
    } else if (script_) {
        frame = script_->Poll();
    }
    if (record_) record_->Input(frame);
    return frame;
}

}  // namespace app
