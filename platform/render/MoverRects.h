#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace df::render {

// A box of the world: lo and hi corners.
struct Box {
    glm::vec3 lo, hi;
};

// The parts of the 3D picture that the moving casters' shadows can fall on, as rectangles of a
// picture of size pixels (x0, y0 first, x1, y1 past the last, origin bottom left): each caster's
// box, grown by grow metres each way for the shadow's soft edge, swept away from the sun down to
// floorY and projected through viewProjection. Overlapping rectangles are merged, and then the closest pairs
// until at most mostRects are left, so the picture is drawn again in a few pieces. A box that reaches behind
// the eye takes the whole picture.
std::vector<glm::ivec4> MoverRects(const std::vector<Box>& movers, const glm::mat4& viewProjection,
                                   const glm::vec3& toSun, float floorY, glm::ivec2 size, float grow = 0.0f,
                                   size_t mostRects = 6);

}  // namespace df::render
