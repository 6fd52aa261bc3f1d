#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/StaticBatch.h"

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

// The same places drawn closer: for each caster, the outline of its grown box swept down to
// floorY, widened by the rectangles' margin, as counter-clockwise triangles of pixel corners
// (origin bottom left, possibly past the picture's edges). A box reaching behind the eye gives
// the whole picture. Inside MoverRects' rectangles, these are what is drawn again.
std::vector<glm::vec2> MoverOutlines(const std::vector<Box>& movers, const glm::mat4& viewProjection,
                                     const glm::vec3& toSun, float floorY, glm::ivec2 size,
                                     float grow = 0.0f);

// A run of a mesh's indices: the first, and past the last.
struct IndexRun {
    size_t first = 0, last = 0;
};

// The pixels each piece of the static batch covers through viewProjection, as MoverRects gives
// them (the whole picture for one reaching behind the eye).
std::vector<glm::ivec4> PieceRects(const std::vector<BatchPiece>& pieces, const glm::mat4& viewProjection,
                                   glm::ivec2 size);

// The runs of indices within [from, to) that draw every piece whose pixels meet rect: pieces a
// short gap apart share a run, and the closest runs join until at most mostRuns are left.
std::vector<IndexRun> RunsMeeting(const std::vector<BatchPiece>& pieces,
                                  const std::vector<glm::ivec4>& pieceRects, const glm::ivec4& rect,
                                  size_t from, size_t to, size_t mostRuns = 4);

}  // namespace df::render
