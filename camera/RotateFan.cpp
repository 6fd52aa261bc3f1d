#include "camera/RotateFan.h"

#include "platform/SceneNode.h"
#include "platform/World.h"

void RotateFan::Update() {
    const float dt = GetWorld().Time().deltaTime;
    Node().Rotate({xSpeed * dt, ySpeed * dt, zSpeed * dt});
}
