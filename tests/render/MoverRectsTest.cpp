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
