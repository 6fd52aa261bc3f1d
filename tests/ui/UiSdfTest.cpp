/*
 * Checks the signed distance functions against values that can be worked out by hand, negative
 * inside a shape and positive outside, then rasterises a circle and samples texels on both sides
 * of its outline.
 */
#include <gtest/gtest.h>

#include "platform/ui/Sdf.h"

using namespace df::sdf;

TEST(Sdf, ShapesGiveSignedDistancesAndRasteriseAroundTheOutline) {
    const std::vector<glm::vec2> square{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    const struct {
        const char* what;
        float distance;
        // For the rounded box corner the 0.1 arc is centred at (0.4, 0.2), so the sharp corner
        // (0.5, 0.3) lies 0.1 * sqrt(2) - 0.1 = 0.0414214 outside it.
        float expected;
    } cases[] = {
        {"circle centre", Circle({0, 0}, {0, 0}, 0.5f), -0.5f},
        {"circle outside", Circle({1, 0}, {0, 0}, 0.5f), 0.5f},
        {"box side", Box({0.8f, 0}, {0, 0}, {0.5f, 0.3f}), 0.3f},
        {"rounded box corner", Box({0.5f, 0.3f}, {0, 0}, {0.5f, 0.3f}, 0.1f), 0.0414214f},
        {"segment", Segment({0.5f, 0.3f}, {0, 0}, {1, 0}, 0.1f), 0.2f},
        {"ring inside its band", Ring({0.6f, 0}, {0, 0}, 0.6f, 0.05f), -0.05f},
        {"polygon inside", Polygon({0, 0.2f}, square), -0.3f},
        {"polygon outside", Polygon({0.9f, 0}, square), 0.4f},
        {"triangle outside", Triangle({0, -1}, {-1, 0}, {1, 0}, {0, 1}), 1.0f},
        {"ellipse on the outline", Ellipse({0.4f, 0}, {0, 0}, {0.4f, 0.2f}), 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.distance, c.expected, 1e-4f) << c.what;

    const std::vector<uint8_t> cell = Rasterise([](glm::vec2 p) { return Circle(p, {0, 0}, 0.5f); }, 32, 4);
    // Texels lie row by row, 32 to a row, so (16, 16) is index 528.
    auto at = [&cell](int x, int y) { return cell[static_cast<size_t>(y * 32 + x)]; };
    EXPECT_EQ(at(16, 16), 255);  // deep inside
    EXPECT_EQ(at(0, 0), 0);      // far outside
    // The outline passes 6 texels from the centre: one texel either side straddles 128.
    EXPECT_GT(at(16 + 5, 16), 128);
    EXPECT_LT(at(16 + 7, 16), 128);
}
