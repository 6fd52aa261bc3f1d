#include <gtest/gtest.h>

#include "platform/core/SceneNode.h"
#include "platform/physics/Camera.h"
#include "platform/render/Projection.h"

using namespace df;

// The renderer's matrices put a world point on the pixel the game's own camera math names, so a
// tap lands on what the player sees and a probe of a screenshot looks where it means to.
TEST(Projection, MatricesAgreeWithTheCamerasOwnMath) {
    const struct {
        glm::vec3 position;
        glm::vec3 euler;
        float fieldOfView;
        glm::vec2 screen;
    } cameras[] = {
        {{1.5f, 4.6f, -4.5f}, {35.0f, 0.0f, 0.0f}, 60.0f, {1280.0f, 720.0f}},  // the office's
        {{-2.0f, 1.0f, 3.0f}, {10.0f, 120.0f, 15.0f}, 45.0f, {800.0f, 600.0f}},
        {{0.0f, 1.6f, -4.0f}, {0.0f, 0.0f, 0.0f}, 75.0f, {720.0f, 1280.0f}},  // a phone held upright
    };
    const glm::vec3 points[] = {
        {-1.0f, 0.77f, 1.5f}, {2.0f, 0.0f, 0.3f}, {6.6f, 1.3f, 3.9f}, {0.3f, 2.0f, 9.0f}};
    for (const auto& c : cameras) {
        SceneNode node;
        node.SetLocalPosition(c.position);
        node.SetLocalEulerAngles(c.euler);
        Camera& camera = node.AddComponent<Camera>();
        camera.fieldOfView = c.fieldOfView;
        camera.pixelSize = c.screen;
        const glm::mat4 view = render::ViewMatrix(node.Position(), node.Rotation());
        const glm::mat4 projection =
            render::Perspective(c.fieldOfView, c.screen.x / c.screen.y, camera.nearClip, camera.farClip);
        for (const glm::vec3& p : points) {
            const glm::vec3 want = camera.WorldToScreenPoint(p);
            const glm::vec3 got = render::ToPixels(view, projection, p, c.screen);
            EXPECT_NEAR(got.x, want.x, 0.05f) << p.x << " " << p.y << " " << p.z;
            EXPECT_NEAR(got.y, want.y, 0.05f) << p.x << " " << p.y << " " << p.z;
            EXPECT_NEAR(got.z, want.z, 1e-3f) << p.x << " " << p.y << " " << p.z;
        }
        // Points in front of the camera fall between the clip planes in GL's depth range.
        const glm::vec4 clip = projection * view * glm::vec4(node.Position() + node.Forward() * 5.0f, 1.0f);
        EXPECT_GT(clip.z / clip.w, -1.0f);
        EXPECT_LT(clip.z / clip.w, 1.0f);
    }
}

TEST(Projection, TheSunsViewHoldsTheWholeBoxWhicheverWayItShines) {
    const glm::vec3 lo{-3.5f, -0.1f, -3.8f}, hi{7.5f, 3.3f, 10.0f};
    for (const glm::vec3 toSun :
         {glm::vec3(-0.45f, 0.85f, -0.4f), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.3f, 0.2f, 0.9f)}) {
        const glm::mat4 sun = render::SunViewProjection(toSun, lo, hi, 2048);
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            const glm::vec4 clip = sun * glm::vec4(corner, 1.0f);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(clip[axis], -1.0f) << i << " " << axis;
                EXPECT_LE(clip[axis], 1.0f) << i << " " << axis;
            }
        }
        // Nearer the sun is nearer in the map, so what stands over the floor shadows it.
        const glm::vec4 top = sun * glm::vec4(2.0f, 3.0f, 3.0f, 1.0f);
        const glm::vec4 floor =
            sun * glm::vec4(glm::vec3(2.0f, 3.0f, 3.0f) - glm::normalize(toSun) * 2.0f, 1.0f);
        EXPECT_LT(top.z, floor.z);
    }
}

TEST(Projection, TheSunsMapKeepsItsTexelGridWhenTheBoxShiftsALittle) {
    // Shadow edges would crawl if the map's grid moved with every small change of the casters' box.
    const glm::vec3 toSun{0.0f, 1.0f, 0.0f};
    const glm::mat4 a = render::SunViewProjection(toSun, {-5.0f, 0.0f, -5.0f}, {5.0f, 3.0f, 5.0f}, 1024);
    const glm::mat4 b = render::SunViewProjection(toSun, {-5.0f, 0.0f, -5.0f}, {5.001f, 3.0f, 5.0f}, 1024);
    const glm::vec4 pa = a * glm::vec4(1.234f, 0.0f, -2.5f, 1.0f);
    const glm::vec4 pb = b * glm::vec4(1.234f, 0.0f, -2.5f, 1.0f);
    const float texels = 1024.0f * 0.5f;
    const float shift = (pa.x - pb.x) * texels;
    EXPECT_NEAR(shift, std::round(shift), 1e-2f);
}

TEST(Projection, TheSunsBoxStaysWhileTheCastersMoveAboutInsideIt) {
    glm::vec3 lo(0.0f), hi(0.0f);
    render::KeepSunBox({-4.6f, 0.0f, -3.2f}, {5.3f, 2.9f, 4.1f}, lo, hi);
    EXPECT_EQ(lo, glm::vec3(-5.0f, 0.0f, -4.0f));
    EXPECT_EQ(hi, glm::vec3(6.0f, 3.0f, 5.0f));
    const struct {
        const char* what;
        glm::vec3 min, max;
        bool kept;
    } cases[] = {
        {"someone walks across the room", {-4.2f, 0.0f, -3.9f}, {5.8f, 2.9f, 4.1f}, true},
        {"someone steps out past the box", {-4.6f, 0.0f, -3.2f}, {6.4f, 2.9f, 4.1f}, false},
        {"the office became much smaller", {-1.0f, 0.0f, -1.0f}, {1.0f, 2.0f, 1.0f}, false},
    };
    for (const auto& c : cases) {
        glm::vec3 keptLo = lo, keptHi = hi;
        render::KeepSunBox(c.min, c.max, keptLo, keptHi);
        EXPECT_EQ(keptLo == lo && keptHi == hi, c.kept) << c.what;
        EXPECT_TRUE(glm::all(glm::lessThanEqual(keptLo, c.min)) &&
                    glm::all(glm::greaterThanEqual(keptHi, c.max)))
            << c.what;
    }
}

TEST(Projection, TheTexelsABoxLandsOnHoldItsCornersWithAMargin) {
    const glm::vec3 lo(-10.0f), hi(10.0f);
    const glm::mat4 sun = render::SunViewProjection({-0.35f, 0.8f, 0.5f}, lo, hi, 1024);
    // A person-sized box somewhere in the room: every corner's texel is inside the rectangle, two
    // texels in from its edges.
    const glm::vec3 personLo(2.0f, 0.0f, -3.0f), personHi(2.6f, 1.8f, -2.4f);
    const glm::ivec4 r = render::TexelsCovered(sun, personLo, personHi, 1024);
    ASSERT_GT(r.z, r.x);
    ASSERT_GT(r.w, r.y);
    EXPECT_LT((r.z - r.x) * (r.w - r.y), 1024 * 1024 / 50) << "a small part of the map";
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 p =
            sun * glm::vec4((i & 1) ? personHi.x : personLo.x, (i & 2) ? personHi.y : personLo.y,
                            (i & 4) ? personHi.z : personLo.z, 1.0f);
        const glm::vec2 texel = (glm::vec2(p) / p.w * 0.5f + 0.5f) * 1024.0f;
        EXPECT_GE(texel.x, r.x + 2.0f);
        EXPECT_LE(texel.x, r.z - 2.0f);
        EXPECT_GE(texel.y, r.y + 2.0f);
        EXPECT_LE(texel.y, r.w - 2.0f);
    }
    // Clamped to the map, and nothing for an empty box.
    EXPECT_EQ(render::TexelsCovered(sun, glm::vec3(-100.0f), glm::vec3(100.0f), 1024),
              glm::ivec4(0, 0, 1024, 1024));
    EXPECT_EQ(render::TexelsCovered(sun, glm::vec3(1e30f), glm::vec3(-1e30f), 1024), glm::ivec4(0));
}
