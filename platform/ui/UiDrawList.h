#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/ui/UiAtlas.h"

namespace df {

// One vertex of the UI's quads. A quad either samples the atlas (shape.x == 0: glyphs, pictures,
// the solid block) or draws a rounded box by its distance: then uv is the point relative to the
// box's centre and shape holds the half size, the corner radius and the edge's softness, all in
// the units of the positions.
struct UiVertex {
    glm::vec3 position;
    glm::vec2 uv;
    uint32_t colour;  // RGBA8, sRGB, straight alpha
    glm::vec4 shape;
};

uint32_t PackColour(glm::vec4 colour);

// The quads of one frame, in draw order, for one draw call: one atlas, one program.
class UiDrawList {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
    // A quad from corner a (uv a) spanned by the edges u and v, with one colour at the bottom (a)
    // and another at the top.
    void AddQuad(glm::vec3 a, glm::vec3 u, glm::vec3 v, glm::vec2 uvA, glm::vec2 uvU, glm::vec2 uvV,
                 uint32_t bottom, uint32_t top, glm::vec4 shape);
    // An axis-aligned rectangle of the screen sampling an atlas cell.
    void AddCell(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 colour);
    // A rounded box by distance; softness widens the edge into a blur (shadows).
    void AddRoundedBox(glm::vec2 min, glm::vec2 max, float radius, float softness, glm::vec4 bottom,
                       glm::vec4 top);
    // A rounded box of the given size about a centre, turned counter-clockwise by degrees.
    void AddTurnedBox(glm::vec2 centre, glm::vec2 size, float degrees, float radius, glm::vec4 colour);

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
};

}  // namespace df
