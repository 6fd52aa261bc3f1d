#include "app/GameInput.h"

#include "app/SessionRecord.h"

namespace app {

df::InputFrame GameInput::Poll() {
    df::InputFrame frame;
    const bool scripted = script_ && !script_->Empty();
    if (scripted || replay_.Engaged()) {
        // What the player did meanwhile is dropped, not saved for later.
        if (player_) player_->Poll();
        frame = scripted ? script_->Poll() : replay_.Poll();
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
