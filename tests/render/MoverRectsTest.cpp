#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/MoverRects.h"
#include "platform/render/Projection.h"

using namespace df;

namespace {

// The office camera: high over the open side, looking down into the room.
struct OfficeView {
    glm::ivec2 size{1280, 720};
    glm::mat4 viewProjection =
        render::Perspective(60.0f, 1280.0f / 720.0f, 0.3f, 100.0f) *
        render::ViewMatrix({1.5f, 4.6f, -4.5f}, glm::quat(glm::radians(glm::vec3(35.0f, 0.0f, 0.0f))));
    glm::vec3 toSun = glm::normalize(glm::vec3(-0.35f, 0.8f, 0.5f));

    glm::vec2 Pixel(const glm::vec3& p) const {
        const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
        return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(size);
    }
    // Where the point's shadow meets the floor at height y.
    glm::vec3 OnFloor(const glm::vec3& p, float y) const { return p - toSun * ((p.y - y) / toSun.y); }
};

bool Inside(const std::vector<glm::ivec4>& rects, glm::vec2 pixel) {
    for (const glm::ivec4& r : rects)
        if (pixel.x >= r.x && pixel.x <= r.z && pixel.y >= r.y && pixel.y <= r.w) return true;
    return false;
}

long CoveredArea(const std::vector<glm::ivec4>& rects) {
    long area = 0;
    for (const glm::ivec4& r : rects) area += static_cast<long>(r.z - r.x) * (r.w - r.y);
    return area;
}

// A seated person's parts: torso, head and arms overlapping, as one body's boxes come.
void AddPerson(std::vector<render::Box>& boxes, glm::vec3 at) {
    boxes.push_back({at + glm::vec3(-0.2f, 0.5f, -0.15f), at + glm::vec3(0.2f, 1.1f, 0.15f)});
    boxes.push_back({at + glm::vec3(-0.12f, 1.05f, -0.12f), at + glm::vec3(0.12f, 1.35f, 0.12f)});
    boxes.push_back({at + glm::vec3(-0.3f, 0.7f, -0.1f), at + glm::vec3(-0.15f, 1.0f, 0.35f)});
    boxes.push_back({at + glm::vec3(0.15f, 0.7f, -0.1f), at + glm::vec3(0.3f, 1.0f, 0.35f)});
}

}  // namespace

// Every corner of every mover and the spot where its shadow meets the floor lie in a rectangle,
// a body's parts come out as one piece, and people apart stay apart: the picture is drawn again
// over little more than where the shadows can fall.
TEST(MoverRects, HoldEachMoverAndWhereItsShadowFallsInFewPieces) {
    const OfficeView view;
    const struct {
        std::vector<glm::vec3> people;
        size_t mostRects;
        size_t wantRects;
    } cases[] = {
        {{{1.5f, 0.0f, 2.0f}}, 6, 1},
        {{{-1.0f, 0.0f, 1.5f}, {4.0f, 0.0f, 4.0f}}, 6, 2},
        // Five people, three of them at neighbouring desks whose shadows run together.
        {{{-1.0f, 0.0f, 1.5f},
          {0.8f, 0.0f, 2.5f},
          {1.6f, 0.0f, 2.5f},
          {2.4f, 0.0f, 2.5f},
          {4.5f, 0.0f, 5.0f}},
         6,
         3},
        {{{-1.0f, 0.0f, 1.5f}, {4.5f, 0.0f, 5.0f}, {1.5f, 0.0f, 7.0f}, {-1.5f, 0.0f, 6.0f}}, 2, 2},
    };
    for (const auto& c : cases) {
        std::vector<render::Box> boxes;
        for (const glm::vec3& at : c.people) AddPerson(boxes, at);
        const std::vector<glm::ivec4> rects =
            render::MoverRects(boxes, view.viewProjection, view.toSun, 0.0f, view.size, 0.02f, c.mostRects);
        EXPECT_EQ(rects.size(), c.wantRects) << c.people.size() << " people";
        for (const render::Box& b : boxes)
            for (int i = 0; i < 8; ++i) {
                const glm::vec3 corner((i & 1) ? b.hi.x : b.lo.x, (i & 2) ? b.hi.y : b.lo.y,
                                       (i & 4) ? b.hi.z : b.lo.z);
                EXPECT_TRUE(Inside(rects, view.Pixel(corner)))
                    << corner.x << " " << corner.y << " " << corner.z;
                EXPECT_TRUE(Inside(rects, view.Pixel(view.OnFloor(corner, 0.0f))));
            }
        // Far less than the picture: a few people's corners of it.
        EXPECT_LT(CoveredArea(rects), static_cast<long>(view.size.x) * view.size.y / 4) << c.people.size();
        for (const glm::ivec4& r : rects) {
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.z, view.size.x);
            EXPECT_LE(r.w, view.size.y);
        }
    }
}

// The outlines hold what the rectangles hold, each corner of a mover and its shadow's spot on the
// floor with the margin round it, in far fewer pixels; off screen adds nothing, and behind the
// eye gives the whole picture.
TEST(MoverRects, OutlinesHoldEachMoverAndItsShadowInLessThanTheRectangles) {
    const OfficeView view;
    const auto inTriangles = [](const std::vector<glm::vec2>& t, glm::vec2 p) {
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const auto side = [p](glm::vec2 a, glm::vec2 b) {
                return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            };
            if (side(t[i], t[i + 1]) >= 0 && side(t[i + 1], t[i + 2]) >= 0 && side(t[i + 2], t[i]) >= 0)
                return true;
        }
        return false;
    };
    const auto area = [](const std::vector<glm::vec2>& t) {
        double sum = 0;
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            sum += 0.5 * ((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) -
                          (t[i + 2].x - t[i].x) * (t[i + 1].y - t[i].y));
        return sum;
    };
    for (const std::vector<glm::vec3>& people :
         {std::vector<glm::vec3>{{1.5f, 0.0f, 2.0f}},
          std::vector<glm::vec3>{
              {-1.0f, 0.0f, 1.5f}, {0.8f, 0.0f, 2.5f}, {1.6f, 0.0f, 2.5f}, {2.4f, 0.0f, 2.5f}}}) {
        std::vector<render::Box> boxes;
        for (const glm::vec3& at : people) AddPerson(boxes, at);
        const std::vector<glm::vec2> outlines =
            render::MoverOutlines(boxes, view.viewProjection, view.toSun, 0.0f, view.size, 0.02f);
        ASSERT_EQ(outlines.size() % 3, 0u);
        for (const render::Box& b : boxes)
            for (int i = 0; i < 8; ++i) {
                const glm::vec3 corner((i & 1) ? b.hi.x : b.lo.x, (i & 2) ? b.hi.y : b.lo.y,
                                       (i & 4) ? b.hi.z : b.lo.z);
                for (const glm::vec2 at : {view.Pixel(corner), view.Pixel(view.OnFloor(corner, 0.0f))})
                    for (const glm::vec2 d :
                         {glm::vec2(-1.9f, -1.9f), glm::vec2(1.9f, 1.9f), glm::vec2(-1.9f, 1.9f)})
                        EXPECT_TRUE(inTriangles(outlines, at + d))
                            << people.size() << " people, " << at.x << " " << at.y;
            }
        const std::vector<glm::ivec4> rects =
            render::MoverRects(boxes, view.viewProjection, view.toSun, 0.0f, view.size, 0.02f);
        // The pixels the outlines mark, all inside the rectangles and well under their area.
        long marked = 0;
        for (const glm::ivec4& r : rects)
            for (int y = r.y; y < r.w; ++y)
                for (int x = r.x; x < r.z; ++x) marked += inTriangles(outlines, glm::vec2(x, y) + 0.5f);
        EXPECT_LT(static_cast<double>(marked), 0.8 * static_cast<double>(CoveredArea(rects)))
            << people.size() << " people";
    }
    const std::vector<render::Box> aside = {{{40.0f, 0.0f, 2.0f}, {41.0f, 1.0f, 3.0f}}};
    EXPECT_TRUE(render::MoverOutlines(aside, view.viewProjection, view.toSun, 0.0f, view.size).empty());
    const std::vector<render::Box> behind = {{{1.0f, 4.0f, -6.0f}, {2.0f, 5.0f, -5.0f}}};
    const std::vector<glm::vec2> whole =
        render::MoverOutlines(behind, view.viewProjection, view.toSun, 0.0f, view.size);
    EXPECT_DOUBLE_EQ(area(whole), 1280.0 * 720.0);
}

// A shadow that would fall further down than the lowest surface is cut there, one off screen adds
// nothing, and one reaching behind the eye gives the whole picture rather than a wrong piece.
TEST(MoverRects, AreCutAtTheFloorOffScreenAndWholeBehindTheEye) {
    const OfficeView view;
    std::vector<render::Box> person;
    AddPerson(person, {1.5f, 0.0f, 2.0f});
    const long onFloor =
        CoveredArea(render::MoverRects(person, view.viewProjection, view.toSun, 0.0f, view.size));
    const long deeper =
        CoveredArea(render::MoverRects(person, view.viewProjection, view.toSun, -3.0f, view.size));
    EXPECT_GT(deeper, onFloor);

    const std::vector<render::Box> aside = {{{40.0f, 0.0f, 2.0f}, {41.0f, 1.0f, 3.0f}}};
    EXPECT_TRUE(render::MoverRects(aside, view.viewProjection, view.toSun, 0.0f, view.size).empty());

    const std::vector<render::Box> behind = {{{1.0f, 4.0f, -6.0f}, {2.0f, 5.0f, -5.0f}}};
    const std::vector<glm::ivec4> whole =
        render::MoverRects(behind, view.viewProjection, view.toSun, 0.0f, view.size);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0], glm::ivec4(0, 0, view.size.x, view.size.y));
    EXPECT_TRUE(render::MoverRects({}, view.viewProjection, view.toSun, 0.0f, view.size).empty());
}

// The merged mesh drawn again for a piece of the picture: every node showing there is drawn,
// neighbours in the mesh share a call, and the calls stay few however scattered the nodes are.
TEST(MoverRects, RunsDrawEveryMergedNodeThatShowsInAPieceInFewCalls) {
    const OfficeView view;
    // A row of desks along x, each 400 indices, in the mesh's order.
    std::vector<render::BatchPiece> pieces;
    for (int i = 0; i < 12; ++i) {
        render::BatchPiece p;
        p.first = static_cast<uint32_t>(i * 400);
        p.count = 400;
        p.lo = {-4.0f + static_cast<float>(i) * 1.0f, 0.0f, 2.0f};
        p.hi = p.lo + glm::vec3(0.6f, 0.8f, 0.6f);
        pieces.push_back(p);
    }
    // Every other desk stands far back, out of the piece of the picture asked about.
    for (size_t i = 1; i < pieces.size(); i += 2) {
        pieces[i].lo.z += 40.0f;
        pieces[i].hi.z += 40.0f;
    }
    const std::vector<glm::ivec4> rects = render::PieceRects(pieces, view.viewProjection, view.size);
    ASSERT_EQ(rects.size(), pieces.size());
    // The piece of the picture round the front desks at x from -2 to 2.
    const glm::ivec4 piece(glm::ivec2(view.Pixel({-2.0f, 0.0f, 2.0f})) - 2,
                           glm::ivec2(view.Pixel({2.0f, 0.8f, 2.6f})) + 2);
    const size_t end = pieces.back().first + pieces.back().count;
    for (size_t most : {size_t(8), size_t(2), size_t(1)}) {
        const std::vector<render::IndexRun> runs = render::RunsMeeting(pieces, rects, piece, 0, end, most);
        EXPECT_LE(runs.size(), most);
        EXPECT_FALSE(runs.empty());
        for (size_t i = 0; i < pieces.size(); ++i) {
            const bool shows =
                rects[i].x < piece.z && piece.x < rects[i].z && rects[i].y < piece.w && piece.y < rects[i].w;
            bool drawn = false;
            for (const render::IndexRun& r : runs)
                drawn |= r.first <= pieces[i].first && pieces[i].first + 400 <= r.last;
            EXPECT_TRUE(drawn || !shows) << "desk " << i << " with at most " << most << " calls";
        }
        // With calls to spare, the desks far back between them are left out.
        if (most == 8) {
            size_t drawnIndices = 0;
            for (const render::IndexRun& r : runs) drawnIndices += r.last - r.first;
            EXPECT_LT(drawnIndices, end / 2);
        }
    }
    // Only the part asked for: the runs keep within [from, to).
    for (const render::IndexRun& r : render::RunsMeeting(pieces, rects, piece, 1000, 3000))
        EXPECT_TRUE(r.first >= 1000 && r.last <= 3000);
}
