#include "platform/gles/UiPassCache.h"

#include <gtest/gtest.h>

#include <vector>

using df::UiDrawList;
using df::gles::CoverOf;
using df::gles::UiCoverRun;

namespace {

// A window 100 x 50 units wide drawn over 200 x 100 pixels, in tiles of 32.
constexpr glm::vec2 kWindow{100.0f, 50.0f};
constexpr glm::ivec2 kFrame{200, 100};

UiDrawList Boxes(const std::vector<std::pair<glm::vec2, glm::vec2>>& boxes) {
    UiDrawList list;
    // Each quad reaches a unit past its box, for the antialiased edge.
    for (const auto& [min, max] : boxes)
        list.AddRoundedBox(min, max, 0.0f, 0.0f, glm::vec4(1.0f), glm::vec4(1.0f));
    return list;
}

bool Inside(const UiCoverRun& run, glm::ivec2 pixel) {
    return pixel.x >= run.min.x && pixel.y >= run.min.y && pixel.x < run.max.x && pixel.y < run.max.y;
}

}  // namespace

TEST(UiCover, WholeTilesInRowsWhereTheUiIsAndNoneElsewhere) {
    const struct {
        const char* what;
        std::vector<std::pair<glm::vec2, glm::vec2>> boxes;
        std::vector<std::pair<glm::ivec2, glm::ivec2>> runs;
    } cases[] = {
        {"nothing to draw", {}, {}},
        {"a small box: its one tile", {{{10, 10}, {12, 12}}}, {{{0, 0}, {32, 32}}}},
        {"a bar across the top: whole rows, cut at the frame's edge",
         {{{0, 40}, {100, 50}}},
         {{{0, 64}, {200, 96}}, {{0, 96}, {200, 100}}}},
        {"two boxes in one row: two runs, the gap between them left out",
         {{{1, 1}, {5, 5}}, {{85, 1}, {90, 5}}},
         {{{0, 0}, {32, 32}}, {{160, 0}, {192, 32}}}},
        {"overlapping boxes: their tiles once",
         {{{1, 1}, {20, 5}}, {{10, 2}, {25, 4}}},
         {{{0, 0}, {64, 32}}}},
        {"off the frame", {{{-30, -30}, {-20, -20}}, {{120, 60}, {130, 70}}}, {}},
    };
    for (const auto& c : cases) {
        const std::vector<UiCoverRun> runs = CoverOf(Boxes(c.boxes), kWindow, kFrame, 32);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.what;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].min, c.runs[i].first) << c.what << " run " << i;
            EXPECT_EQ(runs[i].max, c.runs[i].second) << c.what << " run " << i;
        }
    }
    EXPECT_TRUE(CoverOf(Boxes({{{1, 1}, {5, 5}}}), {0.0f, 0.0f}, kFrame, 32).empty())
        << "a window of no size";
}

TEST(UiCover, EveryPixelOfATurnedBoxIsCoveredExactlyOnce) {
    // A turned box's corners stand outside its rect: the cover follows the triangles.
    UiDrawList list;
    list.AddTurnedBox({50.0f, 25.0f}, {60.0f, 10.0f}, 30.0f, 2.0f, glm::vec4(1.0f));
    list.AddRoundedBox({5.0f, 30.0f}, {40.0f, 45.0f}, 3.0f, 0.0f, glm::vec4(1.0f), glm::vec4(1.0f));
    const std::vector<UiCoverRun> runs = CoverOf(list, kWindow, kFrame, 32);
    for (const df::UiVertex& v : list.vertices) {
        const glm::ivec2 pixel =
            glm::clamp(glm::ivec2(glm::vec2(v.position) * 2.0f), glm::ivec2(0), kFrame - 1);
        int covering = 0;
        for (const UiCoverRun& run : runs) covering += Inside(run, pixel) ? 1 : 0;
        EXPECT_EQ(covering, 1) << pixel.x << "," << pixel.y;
    }
    // Far less than the whole frame.
    long area = 0;
    for (const UiCoverRun& run : runs)
        area += static_cast<long>(run.max.x - run.min.x) * (run.max.y - run.min.y);
    EXPECT_LT(area, static_cast<long>(kFrame.x) * kFrame.y);
}

TEST(UiCover, TilesInsideAnOpaqueSharpBoxAloneHideThePicture) {
    // The box spans pixels (32, 16) to (168, 84): less a pixel of antialiasing, whole tiles inside
    // it are the row from y 32 and x 64 to 160.
    const glm::vec2 min{16.0f, 8.0f}, max{84.0f, 42.0f};
    const glm::vec4 solid(0.2f, 0.4f, 0.8f, 1.0f);
    const struct {
        const char* what;
        float radius, softness, degrees;
        glm::vec4 colour;
        std::vector<std::pair<glm::ivec2, glm::ivec2>> opaque;
    } cases[] = {
        {"square corners", 0.0f, 0.0f, 0.0f, solid, {{{64, 32}, {160, 64}}}},
        {"round corners: only what their cut leaves whole",
         17.0f,
         0.0f,
         0.0f,
         solid,
         {{{96, 32}, {128, 64}}}},
        {"see-through colour", 0.0f, 0.0f, 0.0f, {0.2f, 0.4f, 0.8f, 0.99f}, {}},
        {"a soft edge (a shadow)", 0.0f, 4.0f, 0.0f, solid, {}},
        {"turned", 0.0f, 0.0f, 30.0f, solid, {}},
    };
    for (const auto& c : cases) {
        UiDrawList list;
        if (c.degrees != 0.0f)
            list.AddTurnedBox((min + max) * 0.5f, max - min, c.degrees, c.radius, c.colour);
        else
            list.AddRoundedBox(min, max, c.radius, c.softness, c.colour, c.colour);
        const df::gles::UiTiles tiles = df::gles::TilesOf(list, kWindow, kFrame, 32);
        ASSERT_EQ(tiles.opaque.size(), c.opaque.size()) << c.what;
        for (size_t i = 0; i < c.opaque.size(); ++i) {
            EXPECT_EQ(tiles.opaque[i].min, c.opaque[i].first) << c.what;
            EXPECT_EQ(tiles.opaque[i].max, c.opaque[i].second) << c.what;
        }
        // Every pixel of the frame in exactly one run; the UI's are the cover's.
        const std::vector<UiCoverRun> cover = CoverOf(list, kWindow, kFrame, 32);
        for (int y = 0; y < kFrame.y; ++y)
            for (int x = 0; x < kFrame.x; ++x) {
                int clear = 0, ui = 0, covered = 0;
                for (const UiCoverRun& run : tiles.clear) clear += Inside(run, {x, y}) ? 1 : 0;
                for (const auto* runs : {&tiles.seeThrough, &tiles.opaque})
                    for (const UiCoverRun& run : *runs) ui += Inside(run, {x, y}) ? 1 : 0;
                for (const UiCoverRun& run : cover) covered += Inside(run, {x, y}) ? 1 : 0;
                ASSERT_EQ(clear + ui, 1) << c.what << " at " << x << "," << y;
                ASSERT_EQ(ui, covered) << c.what << " at " << x << "," << y;
            }
    }
}
