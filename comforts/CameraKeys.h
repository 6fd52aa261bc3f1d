#pragma once
#include "platform/core/Behaviour.h"

namespace df::game {

class UIManager;
class ZoomCamera;

// The office camera for a player without a pointer: the arrow keys and a gamepad's left stick
// slide it sideways within the pan's bounds, + and - zoom it. It keeps the pan's rule: while a
// blocking panel is open it does not move. The camera glides to where the keys send it, unless
// the player asked for reduced motion: then it is there at once.
class CameraKeys : public df::Behaviour {
public:
    // World units of one press of an arrow, and per second while one is held past kHoldDelay.
    static constexpr float kStep = 0.5f;
    static constexpr float kHoldSpeed = 3.0f;
    static constexpr float kHoldDelay = 0.3f;
    // World units per second with the stick tilted all the way.
    static constexpr float kStickSpeed = 4.0f;
    // The factor one press of + multiplies the zoom by (- divides by it).
    static constexpr float kZoomStep = 1.25f;
    // How quickly the glide closes in: the time it takes to cover about two thirds of the way.
    static constexpr float kGlideSeconds = 0.08f;

    void Start() override;
    void Update() override;

private:
    // Someone else (a drag, the wheel) moved the camera: the keys start from where it is.
    void Resync();

    UIManager* manager = nullptr;
    ZoomCamera* zoom = nullptr;
    float targetX_ = 0.0f, placedX_ = 0.0f;
    float targetZoom_ = 1.0f, placedZoom_ = 1.0f;
    float held_ = 0.0f;  // seconds an arrow has been held
};

}  // namespace df::game
