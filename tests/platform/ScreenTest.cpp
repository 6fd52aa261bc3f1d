/*
 * Checks PNG encoding and the headless screen's pixel reading and file captures. Pictures go out
 * through EncodePng and come back through Decode, which uses stb as an independent reader, so
 * bytes can be compared one for one. Captures are asked for first and reach the in-memory files
 * when FrameRendered is called.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/fake/TestServices.h"
#include "platform/headless/HeadlessScreen.h"
#include "platform/services/Png.h"

// Decoding is only needed to check what we wrote; the game itself never reads a PNG.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

using namespace df;

namespace {

// The picture a PNG file holds, as RGBA rows from the top.
Texture Decode(const std::vector<uint8_t>& png) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb return RGBA whatever the file stores, so the buffer holds w
    // * h * 4 bytes.
    stbi_uc* data = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
    if (!data) return {};
    Texture t(w, h);
    t.pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return t;
}

std::vector<uint8_t> Pixel(const Texture& t, int x, int y) {
    // Rows lie one after another: pixel (2, 1) of a picture 4 wide starts at byte (1 * 4 + 2) * 4
    // = 24.
    const auto at = t.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * t.width + x) * 4;
    return {at, at + 4};
}

}  // namespace

TEST(Png, KeepsEveryPixelAndRefusesAPictureWithoutOne) {
    Texture t(3, 2);
    // The 24 bytes run from 0 to 23 * 11 = 253 without wrapping, so each differs and a swapped
    // channel or row would show.
    for (size_t i = 0; i < t.pixels.size(); ++i) t.pixels[i] = static_cast<uint8_t>(i * 11);
    const Texture back = Decode(EncodePng(t));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, t.pixels);

    EXPECT_TRUE(EncodePng(Texture()).empty());
    // A 4 by 4 picture needs 64 bytes; with 10 the size and the data disagree, and the result is
    // empty.
    Texture torn(4, 4);
    torn.pixels.resize(10);
    EXPECT_TRUE(EncodePng(torn).empty());
}

TEST(HeadlessScreen, ReadsTheFrameWithTransparentBlackOffTheScreen) {
    HeadlessScreen screen;
    EXPECT_EQ(screen.Size(), glm::vec2(1280.0f, 720.0f));
    // Columns 1278 and 1279 and rows 718 and 719 are on the screen, so (1, 1) here is its last
    // pixel.
    const Texture corner = screen.ReadPixels(1278, 718, 4, 4);
    ASSERT_EQ(corner.width, 4);
    ASSERT_EQ(corner.height, 4);
    uint8_t expected[4];
    HeadlessScreen::PixelAt(1279, 719, expected);
    EXPECT_EQ(Pixel(corner, 1, 1), std::vector<uint8_t>(expected, expected + 4));
    EXPECT_EQ(Pixel(corner, 2, 1), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(Pixel(corner, 1, 2), std::vector<uint8_t>(4, 0));
    EXPECT_TRUE(screen.ReadPixels(0, 0, -5, 10).pixels.empty());
}

TEST(HeadlessScreen, WritesACaptureIntoTheDataFolderOnlyOnceTheFrameIsRendered) {
    HeadlessScreen screen;
    MemoryFiles files("/data");
    screen.CaptureToFile("a.png");
    screen.CaptureToFile("b.png");
    EXPECT_TRUE(files.files_.empty());
    screen.FrameRendered(files);
    ASSERT_EQ(files.files_.size(), 2u);
    const Texture shot = Decode(files.files_.at("/data/a.png"));
    EXPECT_EQ(shot.pixels, screen.ReadPixels(0, 0, 1280, 720).pixels);
    EXPECT_EQ(files.files_.at("/data/b.png"), files.files_.at("/data/a.png"));

    // A capture is taken once, not in every later frame.
    files.files_.clear();
    screen.FrameRendered(files);
    EXPECT_TRUE(files.files_.empty());
}
