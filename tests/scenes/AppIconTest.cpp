#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "scenes/art/AppIcon.h"

using namespace df::game;

// The home-screen icon the page's manifest names: opaque to every edge (launchers mask it), the
// page's colour outside the tile, and the computer and coin drawn where the tile keeps them.
namespace {

std::array<int, 4> At(const df::Texture& t, int x, int y) {
    const uint8_t* p =
        &t.pixels[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(AppIcon, EveryPixelIsOpaqueAndTheBackgroundIsThePagesColour) {
    for (const int size : {192, 512}) {
        const df::Texture icon = art::AppIcon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        for (int y = 0; y < size; y += 7)
            for (int x = 0; x < size; x += 7)
                ASSERT_EQ(At(icon, x, y)[3], 255) << size << " at " << x << "," << y;
        // Corners and the rim that a circular mask cuts away: only background there.
        for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size / 2, size / 40}})
            EXPECT_EQ(At(icon, x, y), (std::array<int, 4>{27, 42, 65, 255}))
                << size << " at " << x << "," << y;
    }
}

TEST(AppIcon, ThePicturesShowOnTheTileAtBothSizes) {
    for (const int size : {192, 512}) {
        const df::Texture icon = art::AppIcon(size);
        // The tile's blue just inside its corner, the white of the screen's frame, the coin's gold.
        const auto tile = At(icon, size * 25 / 100, size * 25 / 100);
        EXPECT_GT(tile[2], tile[0] + 80) << size;
        int white = 0, gold = 0;
        for (int y = size / 5; y < size * 4 / 5; ++y)
            for (int x = size / 5; x < size * 4 / 5; ++x) {
                const auto c = At(icon, x, y);
                if (c[0] > 240 && c[1] > 240 && c[2] > 240) ++white;
                if (c[0] > 220 && c[1] > 160 && c[2] < 100) ++gold;
            }
        EXPECT_GT(white, size * size / 40) << size;
        EXPECT_GT(gold, size * size / 200) << size;
    }
    EXPECT_EQ(art::AppIcon(0).pixels.size(), 0u);
}
