#pragma once
#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"

namespace df::game {

class UIManager;

// Brings the office camera nearer to the office or takes it further back, along the way it looks,
// when the player turns the mouse wheel or pinches with two fingers. It sits beside the sideways pan
// and leaves it alone: the camera looks straight ahead, so moving along its view never changes its
// x, and the pan keeps its speed and bounds. Every office scene opens at the pose the scene gives
// the camera; the zoom is not stored.
class ZoomCamera : public df::Behaviour {
public:
    // The zoom factor: how many times larger the floor at the centre of the view looks than from
    // the scene's pose (1). Out at 0.8 the whole room is in the picture; in at 2 a desk fills a
    // third of it and the camera stays above the employees' heads.
    static constexpr float kMinZoom = 0.8f;
    static constexpr float kMaxZoom = 2.0f;
    // The factor one notch of the wheel multiplies the zoom by (or divides it by, turned back).
    static constexpr float kWheelStep = 1.1f;

    float Zoom() const { return zoom_; }
    // Moves the camera to the factor, clamped into [kMinZoom, kMaxZoom].
    void SetZoom(float factor);

    void Start() override;
    void Update() override;
    // The camera's pose changed under the zoom (the screen turned upright): the zoom now starts
    // from there, at the factor it had.
    void Reframed();

private:
    // The camera's pose as it stands, without a zoom: where factor 1 is.
    void TakePose();
    // Along the view, from the scene's pose, to where the camera is at the factor.
    glm::vec3 Offset(float factor) const;

    UIManager* manager = nullptr;
    glm::vec3 pose_{0.0f};
    glm::vec3 forward_{0.0f, 0.0f, 1.0f};
    float focus_ = 0.0f;  // from the pose to the floor, along the view
    float zoom_ = 1.0f;
};

}  // namespace df::game
