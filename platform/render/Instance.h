#pragma once
#include <cstdint>
#include <glm/glm.hpp>

namespace df::render {

// What the GPU gets for one drawn node: the rows of its 3 x 4 world matrix and its linear colour.
struct Instance {
    glm::vec4 rows[3];
    glm::vec4 colour;
};

// Consecutive instances drawn with one instanced call.
struct DrawGroup {
    int mesh = 0;
    int material = 0;
    uint32_t first = 0;
    uint32_t count = 0;
};

}  // namespace df::render
