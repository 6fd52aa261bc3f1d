#include "camera/RotateFan.h"

#include "platform/core/SceneNode.h"
#include "platform/core/World.h"

void RotateFan::Update() {
    const float dt = GetWorld().Time().deltaTime;
    Node().Rotate({xSpeed * dt, ySpeed * dt, zSpeed * dt});
}
