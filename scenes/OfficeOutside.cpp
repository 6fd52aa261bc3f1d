/*
 * Builds the office's back wall as boxes around window openings, then sets a sky and skyline
 * behind it. The office's own window centres and the generated neighbours go into one list, which
 * is sorted and then walked from left to right to fill the gaps with piers. City comes last and
 * hands the nodes it creates to a CityView component through pointers, so those nodes have to stay
 * alive as long as the view uses them.
 */
#include "scenes/OfficeOutside.h"

#include <algorithm>
#include <string>

#include "platform/core/SceneNode.h"
#include "scenes/CityView.h"
#include "scenes/Decoration.h"

namespace df::game {

namespace {

constexpr float kWallHeight = 3.0f;
constexpr float kThickness = 0.2f;
// The frames are centred at a literal 1.75, the midpoint of sill and lintel, so changing either
// height means changing that too.
constexpr float kSill = 1.1f;
constexpr float kLintel = 2.4f;
constexpr float kWindowWidth = 1.5f;
// Far enough that the camera, zoomed out at either pan bound, sees the wall go on.
constexpr float kBuildingLeft = -26.0f;
constexpr float kBuildingRight = 30.0f;
constexpr float kNeighbourSpacing = 3.0f;

void City(df::SceneNode& decor, float depth) {
    df::SceneNode& outside = decor.AddChild("Outside");
    outside.SetLocalPosition({2.0f, 0.0f, depth + 1.5f});
    CityView& view = outside.AddComponent<CityView>();
    // Bands of sky from below the street, which the windows look down toward, to high above; the
    // narrow ones sit where the horizon's colour changes fastest.
    const float edges[] = {-4.0f, 0.5f, 2.0f, 3.5f, 5.0f, 7.0f, 12.0f};
    // Seven edges give six bands. Each is 0.02 taller than its span so that neighbours overlap
    // without a seam: the first is centred at -1.75 and 4.52 high.
    for (size_t i = 0; i + 1 < std::size(edges); ++i)
        view.skyBands.push_back(&Decoration(outside, "Sky" + std::to_string(i), "backdrop_plane", "sky",
                                            {0.0f, (edges[i] + edges[i + 1]) * 0.5f, 5.5f},
                                            {90.0f, 1.0f, edges[i + 1] - edges[i] + 0.02f}, glm::vec4(1.0f),
                                            {-90.0f, 0.0f, 0.0f}));
    view.buildings = &Decoration(outside, "Skyline", "skyline", "sky", {}, glm::vec3(1.0f), glm::vec4(1.0f));
    view.windows = &Decoration(outside, "SkylineWindows", "skyline_windows", "sky", {}, glm::vec3(1.0f),
                               glm::vec4(1.0f));
}

}  // namespace

void BuildOfficeOutside(df::SceneNode& decor, glm::vec4 wall, float depth, const std::vector<float>& windows,
                        float roomLeft, float roomRight) {
    const glm::vec4 frame{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<float> all = windows;
    for (size_t i = 0; i < windows.size(); ++i)
        Decoration(decor, "Window" + std::to_string(i), "window_frame", "paint",
                   {windows[i], 1.75f, depth - 0.08f}, {kWindowWidth + 0.08f, kLintel - kSill + 0.08f, 0.06f},
                   frame);
    int neighbour = 0;
    auto next = [&](float x) {
        all.push_back(x);
        Decoration(decor, "NeighbourWindow" + std::to_string(neighbour++), "window_frame", "paint",
                   {x, 1.75f, depth - 0.08f}, {kWindowWidth + 0.08f, kLintel - kSill + 0.08f, 0.06f}, frame);
    };
    // The full window width kept free at the end leaves a pier of more than 0.75 there. With
    // roomLeft at -6 the centres run -8, -11 and so on to -23.
    for (float x = roomLeft - 2.0f; x - kWindowWidth > kBuildingLeft; x -= kNeighbourSpacing) next(x);
    for (float x = roomRight + 2.0f; x + kWindowWidth < kBuildingRight; x += kNeighbourSpacing) next(x);
    // Left neighbours were appended after the office's windows and in descending order, but the
    // pier loop needs ascending centres.
    std::sort(all.begin(), all.end());

    // The wall round the openings: under the sills, over the lintels, and a pier between each two.
    const float z = depth + kThickness * 0.5f - 0.05f;
    const float length = kBuildingRight - kBuildingLeft;
    const float middle = (kBuildingLeft + kBuildingRight) * 0.5f;
    Decoration(decor, "BackWallLow", "room_wall", "paint", {middle, 0.0f, z}, {length, kSill, kThickness},
               wall);
    Decoration(decor, "BackWallHigh", "box", "paint", {middle, (kLintel + kWallHeight) * 0.5f, z},
               {length, kWallHeight - kLintel, kThickness}, wall);
    float from = kBuildingLeft;
    // One pass more than there are windows: the last pier runs to the building's right end, and
    // with no windows a single pier fills the whole strip.
    for (size_t i = 0; i <= all.size(); ++i) {
        const float to = i < all.size() ? all[i] - kWindowWidth * 0.5f : kBuildingRight;
        // Openings that touch or overlap, with centres 1.5 or less apart, get no pier between
        // them.
        if (to > from)
            Decoration(decor, "BackWallPier" + std::to_string(i), "box", "paint",
                       {(from + to) * 0.5f, (kSill + kLintel) * 0.5f, z},
                       {to - from, kLintel - kSill, kThickness}, wall);
        if (i < all.size()) from = all[i] + kWindowWidth * 0.5f;
    }
    City(decor, depth);
}

}  // namespace df::game
