#include "platform/render/MoverRects.h"

#include <algorithm>
#include <limits>

namespace df::render {

namespace {

// Pixels added round each rectangle: a triangle's edge may shade the pixel it only touches.
constexpr int kMargin = 2;
// Indices between two pieces that are drawn rather than split the call (a hundred triangles).
constexpr size_t kShortGap = 300;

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

enum class Seen { kOff, kOn, kBehind };

// The pixels of a box's corners (with, when sun is given, the spots where their shadows reach the
// floor: 16 in all), or kBehind when one lies behind the eye.
Seen CornerPixels(const glm::vec3& lo, const glm::vec3& hi, const glm::mat4& viewProjection, glm::ivec2 size,
                  const glm::vec3* sun, float floorY, glm::vec2 (&pixels)[16], int& count) {
    count = sun ? 16 : 8;
    for (int i = 0; i < count; ++i) {
        glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        // The second eight corners are where the first ones' shadows reach the floor.
        if (i >= 8 && sun->y > 1e-3f) corner -= *sun * (std::max(corner.y - floorY, 0.0f) / sun->y);
        const glm::vec4 clip = viewProjection * glm::vec4(corner, 1.0f);
        if (clip.w <= 1e-4f) return Seen::kBehind;
        pixels[i] = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(size);
    }
    return Seen::kOn;
}

// The pixels a box covers (with its corners' shadows on the floor when sun is given), with the
// margin, clamped to the picture.
Seen BoxPixels(const glm::vec3& lo, const glm::vec3& hi, const glm::mat4& viewProjection, glm::ivec2 size,
               const glm::vec3* sun, float floorY, glm::ivec4& out) {
    glm::vec2 pixels[16];
    int count = 0;
    if (CornerPixels(lo, hi, viewProjection, size, sun, floorY, pixels, count) == Seen::kBehind)
        return Seen::kBehind;
    glm::vec2 from(std::numeric_limits<float>::max()), to(std::numeric_limits<float>::lowest());
    for (int i = 0; i < count; ++i) {
        from = glm::min(from, pixels[i]);
        to = glm::max(to, pixels[i]);
    }
    const glm::vec2 limit(size);
    if (to.x < 0.0f || to.y < 0.0f || from.x > limit.x || from.y > limit.y) return Seen::kOff;
    // Clamped while still floats: a box far off screen must not overflow an int.
    from = glm::clamp(from, glm::vec2(0.0f), limit);
    to = glm::clamp(to, glm::vec2(0.0f), limit);
    out = glm::ivec4(glm::max(glm::ivec2(glm::floor(from)) - kMargin, glm::ivec2(0)),
                     glm::min(glm::ivec2(glm::ceil(to)) + kMargin, size));
    return out.z > out.x && out.w > out.y ? Seen::kOn : Seen::kOff;
}

float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of the points into hull, counter-clockwise (Andrew's monotone chain); points is
// reordered. Both keep their storage from call to call.
void Hull(std::vector<glm::vec2>& points, std::vector<glm::vec2>& hull) {
    std::sort(points.begin(), points.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    hull.resize(2 * points.size());
    size_t k = 0;
    for (const glm::vec2 p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    hull.resize(k > 1 ? k - 1 : k);
}

}  // namespace

std::vector<glm::ivec4> MoverRects(const std::vector<Box>& movers, const glm::mat4& viewProjection,
                                   const glm::vec3& toSun, float floorY, glm::ivec2 size, float grow,
                                   size_t mostRects) {
    std::vector<glm::ivec4> rects;
    const glm::vec3 sun = glm::normalize(toSun);
    for (const Box& box : movers) {
        glm::ivec4 r;
        const Seen seen = BoxPixels(box.lo - grow, box.hi + grow, viewProjection, size, &sun, floorY, r);
        if (seen == Seen::kBehind) return {glm::ivec4(0, 0, size.x, size.y)};
        if (seen == Seen::kOn) rects.push_back(r);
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

std::vector<glm::vec2> MoverOutlines(const std::vector<Box>& movers, const glm::mat4& viewProjection,
                                     const glm::vec3& toSun, float floorY, glm::ivec2 size, float grow) {
    std::vector<glm::vec2> triangles;
    const glm::vec3 sun = glm::normalize(toSun);
    const glm::vec2 limit(size);
    // Kept from box to box: this runs every frame.
    std::vector<glm::vec2> corners, points, hull;
    for (const Box& box : movers) {
        glm::vec2 pixels[16];
        int count = 0;
        if (CornerPixels(box.lo - grow, box.hi + grow, viewProjection, size, &sun, floorY, pixels, count) ==
            Seen::kBehind) {
            const glm::vec2 whole[] = {{0, 0}, {limit.x, 0}, limit, {0, 0}, limit, {0, limit.y}};
            return {std::begin(whole), std::end(whole)};
        }
        // The box swept along the sun is convex, and so is its picture: the hull of its sixteen
        // corners' pixels, each widened to a square of the margin, as the rectangles are.
        points.clear();
        glm::vec2 from(std::numeric_limits<float>::max()), to(std::numeric_limits<float>::lowest());
        for (int i = 0; i < count; ++i) {
            from = glm::min(from, pixels[i]);
            to = glm::max(to, pixels[i]);
        }
        if (to.x < 0.0f || to.y < 0.0f || from.x > limit.x || from.y > limit.y) continue;
        corners.assign(pixels, pixels + count);
        Hull(corners, hull);
        for (const glm::vec2 c : hull)
            for (const glm::vec2 d : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
                points.push_back(c + d * static_cast<float>(kMargin));
        Hull(points, hull);
        for (size_t i = 1; i + 1 < hull.size(); ++i) {
            triangles.push_back(hull[0]);
            triangles.push_back(hull[i]);
            triangles.push_back(hull[i + 1]);
        }
    }
    return triangles;
}

std::vector<glm::ivec4> PieceRects(const std::vector<BatchPiece>& pieces, const glm::mat4& viewProjection,
                                   glm::ivec2 size) {
    std::vector<glm::ivec4> rects(pieces.size(), glm::ivec4(0));
    for (size_t i = 0; i < pieces.size(); ++i)
        if (BoxPixels(pieces[i].lo, pieces[i].hi, viewProjection, size, nullptr, 0.0f, rects[i]) ==
            Seen::kBehind)
            rects[i] = glm::ivec4(0, 0, size.x, size.y);
    return rects;
}

std::vector<IndexRun> RunsMeeting(const std::vector<BatchPiece>& pieces,
                                  const std::vector<glm::ivec4>& pieceRects, const glm::ivec4& rect,
                                  size_t from, size_t to, size_t mostRuns) {
    std::vector<IndexRun> runs;
    for (size_t i = 0; i < pieces.size() && i < pieceRects.size(); ++i) {
        const BatchPiece& p = pieces[i];
        const size_t first = std::max<size_t>(p.first, from), last = std::min<size_t>(p.first + p.count, to);
        if (first >= last || !Overlap(pieceRects[i], rect)) continue;
        // Pieces a few triangles apart are drawn as one: a call costs more than the triangles between.
        if (!runs.empty() && first <= runs.back().last + kShortGap)
            runs.back().last = std::max(runs.back().last, last);
        else
            runs.push_back({first, last});
    }
    while (runs.size() > std::max<size_t>(mostRuns, 1)) {
        size_t closest = 0;
        for (size_t i = 1; i + 1 < runs.size(); ++i)
            if (runs[i + 1].first - runs[i].last < runs[closest + 1].first - runs[closest].last) closest = i;
        runs[closest].last = runs[closest + 1].last;
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(closest + 1));
    }
    return runs;
}

}  // namespace df::render
