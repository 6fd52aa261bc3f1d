/*
 * Scales each axis speed by the frame time, so turning does not depend on frame rate.
 */
#include "camera/RotateFan.h"

#include "platform/core/SceneNode.h"
#include "platform/core/World.h"

namespace df::game {

void RotateFan::Update() {
    const float dt = GetWorld().Time().deltaTime;
    Node().Rotate({xSpeed * dt, ySpeed * dt, zSpeed * dt});
}

}  // namespace df::game
