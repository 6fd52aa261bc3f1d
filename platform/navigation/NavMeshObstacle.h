#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace df {

// A box that the floor's paths keep clear of without being a collider: a chair in front of its
// desk must not catch the pointer meant for the desk, yet nobody may walk through it. A seat is an
// obstacle that an agent whose destination lies on it may step into, straight from the floor
// beside it, and out of again the same way.
class NavMeshObstacle : public Component {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool seat = false;
    // The side a seat is sat down into from, in the node's own axes (behind a chair, say); a seat
    // is entered from elsewhere only when that side is closed. Zero: any side.
    glm::vec3 wayIn{0.0f};
};

}  // namespace df
