#include "platform/render/MoverRects.h"

#include <algorithm>
#include <limits>

namespace df::render {

namespace {

// Pixels added round each rectangle: a triangle's edge may shade the pixel it only touches.
constexpr int kMargin = 2;

long Area(const glm::ivec4& r) {
    return static_cast<long>(r.z - r.x) * static_cast<long>(r.w - r.y);
}

glm::ivec4 Union(const glm::ivec4& a, const glm::ivec4& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

bool Overlap(const glm::ivec4& a, const glm::ivec4& b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

// Merges overlapping rectangles until none overlap. The casters come in the scene tree's order,
// so one body's parts are neighbours and mostly fold into each other in the first sweep.
void MergeOverlapping(std::vector<glm::ivec4>& rects) {
    std::vector<glm::ivec4> folded;
    for (const glm::ivec4& r : rects) {
        if (!folded.empty() && Overlap(folded.back(), r))
            folded.back() = Union(folded.back(), r);
        else
            folded.push_back(r);
    }
    rects.swap(folded);
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size();) {
                if (Overlap(rects[i], rects[j])) {
                    rects[i] = Union(rects[i], rects[j]);
                    rects[j] = rects.back();
                    rects.pop_back();
                    merged = true;
                } else {
                    ++j;
                }
            }
    }
}

}  // namespace

std::vector<glm::ivec4> MoverRects(const std::vector<Box>& movers, const glm::mat4& viewProjection,
                                   const glm::vec3& toSun, float floorY, glm::ivec2 size, float grow,
                                   size_t mostRects) {
    std::vector<glm::ivec4> rects;
    const glm::ivec4 whole(0, 0, size.x, size.y);
    const glm::vec3 sun = glm::normalize(toSun);
    for (const Box& box : movers) {
        glm::vec2 from(std::numeric_limits<float>::max()), to(std::numeric_limits<float>::lowest());
        bool behind = false;
        for (int i = 0; i < 16 && !behind; ++i) {
            const glm::vec3 lo = box.lo - grow, hi = box.hi + grow;
            glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            // The second eight corners are where the first ones' shadows reach the floor.
            if (i >= 8 && sun.y > 1e-3f) corner -= sun * (std::max(corner.y - floorY, 0.0f) / sun.y);
            const glm::vec4 clip = viewProjection * glm::vec4(corner, 1.0f);
            if (clip.w <= 1e-4f) {
                behind = true;
                break;
            }
            const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(size);
            from = glm::min(from, pixel);
            to = glm::max(to, pixel);
        }
        if (behind) return {whole};
        const glm::vec2 limit(size);
        if (to.x < 0.0f || to.y < 0.0f || from.x > limit.x || from.y > limit.y) continue;
        // Clamped while still floats: a box far off screen must not overflow an int.
        from = glm::clamp(from, glm::vec2(0.0f), limit);
        to = glm::clamp(to, glm::vec2(0.0f), limit);
        const glm::ivec4 r(glm::max(glm::ivec2(glm::floor(from)) - kMargin, glm::ivec2(0)),
                           glm::min(glm::ivec2(glm::ceil(to)) + kMargin, size));
        if (r.z > r.x && r.w > r.y) rects.push_back(r);
    }
    MergeOverlapping(rects);
    // Too many pieces: the pair whose union adds the least area joins, until few enough are left.
    while (rects.size() > std::max<size_t>(mostRects, 1)) {
        size_t bestI = 0, bestJ = 1;
        long bestAdded = std::numeric_limits<long>::max();
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const long added = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
                if (added < bestAdded) {
                    bestAdded = added;
                    bestI = i;
                    bestJ = j;
                }
            }
        rects[bestI] = Union(rects[bestI], rects[bestJ]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
        MergeOverlapping(rects);
    }
    return rects;
}

}  // namespace df::render
