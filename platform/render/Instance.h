#pragma once
#include <cstdint>
#include <glm/glm.hpp>

namespace df::render {

// What the GPU gets for one drawn node: the rows of its 3 x 4 world matrix, its linear colour and
// how its material takes the light, so that nodes of one mesh are drawn together whatever their
// materials.
struct Instance {
    glm::vec4 rows[3];
    glm::vec4 colour;
    // The highlight's exponent and strength, the share of the colour that glows, and 1 for
    // scrolling code plus 2 for a surface the light does not reach.
    glm::vec4 surface;
};

// Consecutive instances of one mesh drawn with one instanced call; material is the first one's.
struct DrawGroup {
    int mesh = 0;
    int material = 0;
    uint32_t first = 0;
    uint32_t count = 0;
    bool receivesOnly = false;  // every instance's material ReceivesOnly
};

}  // namespace df::render
