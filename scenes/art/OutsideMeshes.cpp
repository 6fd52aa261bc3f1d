#include "scenes/art/OutsideMeshes.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/Library.h"

namespace df::game {

namespace art {

namespace {

using df::render::Shape;
using df::render::ShapePart;

// The same city every run, and none of the game's random numbers spent on it.
class Dice {
public:
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }

private:
    uint32_t state_ = 20240611u;
};

constexpr float kStreet = -4.0f;
constexpr float kFrom = -32.0f;
constexpr float kTo = 32.0f;
// Windows below this are never seen through the office's own, so they are not made.
constexpr float kLowestWindow = -0.8f;

const glm::vec3 kFacades[] = {{0.80f, 0.80f, 0.82f},
                              {0.72f, 0.66f, 0.60f},
                              {0.62f, 0.68f, 0.76f},
                              {0.86f, 0.82f, 0.74f},
                              {0.58f, 0.60f, 0.64f}};

void Row(std::vector<ShapePart>& buildings, std::vector<ShapePart>& windows, Dice& dice, float front,
         float lowest, float highest, float haze) {
    for (float x = kFrom; x < kTo;) {
        const float width = 1.4f + 1.8f * dice.Next();
        const float top = lowest + (highest - lowest) * dice.Next();
        const glm::vec3 facade = glm::mix(kFacades[static_cast<int>(dice.Next() * 5.0f) % 5],
                                          glm::vec3(0.78f, 0.84f, 0.92f), haze);
        const glm::vec3 centre{x + width * 0.5f, (kStreet + top) * 0.5f, front + 1.0f};
        buildings.push_back({Shape::Box, centre, {width, top - kStreet, 2.0f}, {}, facade, true});
        // A grid of windows, some lit: lit ones take the hour's glow in full.
        const int columns = static_cast<int>((width - 0.2f) / 0.36f);
        const float span = static_cast<float>(columns) * 0.36f;
        for (float y = top - 0.3f; y > kLowestWindow; y -= 0.42f)
            for (int c = 0; c < columns; ++c) {
                const float lit = dice.Next() < 0.4f ? 1.0f : 0.35f;
                const glm::vec3 at{centre.x - span * 0.5f + 0.18f + 0.36f * static_cast<float>(c), y,
                                   front - 0.01f};
                windows.push_back(
                    {Shape::Plane, at, {0.17f, 1.0f, 0.22f}, {-90.0f, 0.0f, 0.0f}, glm::vec3(lit), true});
            }
        x += width + 0.1f + 0.5f * dice.Next();
    }
}

struct Moment {
    float hour;
    OutsideColours colours;
};

// Night, dawn, morning, the day, sunset and dusk; the hours between blend the two around them.
const Moment kDay[] = {
    {0.0f,
     {{0.05f, 0.07f, 0.16f, 1}, {0.13f, 0.15f, 0.28f, 1}, {0.12f, 0.13f, 0.19f, 1}, {1.0f, 0.84f, 0.50f, 1}}},
    {5.0f,
     {{0.07f, 0.09f, 0.20f, 1}, {0.20f, 0.20f, 0.34f, 1}, {0.15f, 0.16f, 0.22f, 1}, {1.0f, 0.84f, 0.50f, 1}}},
    {6.5f,
     {{0.35f, 0.45f, 0.72f, 1},
      {0.98f, 0.72f, 0.55f, 1},
      {0.50f, 0.46f, 0.48f, 1},
      {0.80f, 0.70f, 0.52f, 1}}},
    {9.0f,
     {{0.40f, 0.62f, 0.93f, 1},
      {0.80f, 0.89f, 0.98f, 1},
      {0.80f, 0.82f, 0.85f, 1},
      {0.55f, 0.66f, 0.78f, 1}}},
    {16.5f,
     {{0.40f, 0.62f, 0.93f, 1},
      {0.80f, 0.89f, 0.98f, 1},
      {0.80f, 0.82f, 0.85f, 1},
      {0.55f, 0.66f, 0.78f, 1}}},
    {18.5f,
     {{0.32f, 0.38f, 0.68f, 1}, {1.0f, 0.62f, 0.40f, 1}, {0.58f, 0.48f, 0.48f, 1}, {0.90f, 0.74f, 0.48f, 1}}},
    {20.0f,
     {{0.09f, 0.11f, 0.27f, 1}, {0.32f, 0.24f, 0.38f, 1}, {0.17f, 0.17f, 0.23f, 1}, {1.0f, 0.84f, 0.50f, 1}}},
    {24.0f,
     {{0.05f, 0.07f, 0.16f, 1}, {0.13f, 0.15f, 0.28f, 1}, {0.12f, 0.13f, 0.19f, 1}, {1.0f, 0.84f, 0.50f, 1}}},
};

}  // namespace

void AddOutsideMeshes(df::render::MeshLibrary& library) {
    Dice dice;
    std::vector<ShapePart> buildings, windows;
    // Low enough that the windows, which the camera looks down through, show sky above the roofs.
    Row(buildings, windows, dice, 3.0f, 0.3f, 2.8f, 0.35f);
    Row(buildings, windows, dice, 0.0f, -0.8f, 1.4f, 0.0f);
    // Neither casts a shadow into the office: the sun's map stays fitted to the room.
    library.Add("skyline", df::render::BuildMesh(buildings), false);
    library.Add("skyline_windows", df::render::BuildMesh(windows), false);
    // Added last, so it is drawn after everything it lies behind, and the depth test spares the
    // rasteriser shading the ground under the office's floor and the sky behind its walls.
    library.Add("backdrop_plane", df::render::Plane(), false);
}

OutsideColours OutsideAt(float hour) {
    hour = std::fmod(hour, 24.0f);
    if (!(hour >= 0.0f)) hour = hour < 0.0f ? hour + 24.0f : 12.0f;
    size_t next = 1;
    while (next + 1 < std::size(kDay) && kDay[next].hour <= hour) ++next;
    const Moment& a = kDay[next - 1];
    const Moment& b = kDay[next];
    const float t = glm::clamp((hour - a.hour) / (b.hour - a.hour), 0.0f, 1.0f);
    return {glm::mix(a.colours.skyHigh, b.colours.skyHigh, t),
            glm::mix(a.colours.skyLow, b.colours.skyLow, t),
            glm::mix(a.colours.buildings, b.colours.buildings, t),
            glm::mix(a.colours.windows, b.colours.windows, t)};
}

}  // namespace art

}  // namespace df::game
