#include "scenes/art/EmployeeLook.h"

#include <array>
#include <cstdint>

namespace df::game {

namespace art {

namespace {

constexpr std::array<glm::vec3, 6> kSkins{{{0.96f, 0.80f, 0.69f},
                                           {0.91f, 0.72f, 0.57f},
                                           {0.80f, 0.60f, 0.44f},
                                           {0.65f, 0.45f, 0.32f},
                                           {0.49f, 0.33f, 0.23f},
                                           {0.36f, 0.24f, 0.17f}}};
constexpr std::array<glm::vec3, 6> kHairs{{{0.12f, 0.09f, 0.07f},
                                           {0.30f, 0.19f, 0.11f},
                                           {0.55f, 0.36f, 0.20f},
                                           {0.85f, 0.70f, 0.42f},
                                           {0.60f, 0.25f, 0.12f},
                                           {0.55f, 0.55f, 0.57f}}};
constexpr std::array<glm::vec3, 4> kEyes{
    {{0.25f, 0.16f, 0.10f}, {0.20f, 0.35f, 0.55f}, {0.25f, 0.40f, 0.25f}, {0.12f, 0.10f, 0.09f}}};
// One shirt per slot, so the five employees can be told apart at a glance.
constexpr std::array<glm::vec3, 5> kShirts{{{0.85f, 0.35f, 0.30f},
                                            {0.30f, 0.65f, 0.40f},
                                            {0.90f, 0.70f, 0.25f},
                                            {0.45f, 0.40f, 0.80f},
                                            {0.30f, 0.70f, 0.75f}}};
constexpr std::array<glm::vec3, 5> kTrousers{{{0.16f, 0.20f, 0.32f},
                                              {0.22f, 0.22f, 0.24f},
                                              {0.40f, 0.33f, 0.25f},
                                              {0.12f, 0.12f, 0.13f},
                                              {0.30f, 0.36f, 0.45f}}};
constexpr std::array<glm::vec3, 3> kShoes{
    {{0.10f, 0.08f, 0.07f}, {0.35f, 0.22f, 0.14f}, {0.85f, 0.85f, 0.85f}}};
// From 1.66 m to 1.89 m: a row of colleagues is never one height.
constexpr std::array<float, 5> kHeights{{0.92f, 0.96f, 0.99f, 1.02f, 1.05f}};
// By slot, so every office of three or more shows all three.
constexpr std::array<Build, 3> kBuilds{{Build::Average, Build::Slim, Build::Broad}};
constexpr std::array<bool, 2> kSleeves{{false, true}};
// One style per slot, like the shirts, so the five heads differ as much as the colours do.
constexpr std::array<HairStyle, 5> kStyles{HairStyle::Long, HairStyle::Short, HairStyle::Curly,
                                           HairStyle::Bun, HairStyle::Buzz};
constexpr std::array<bool, 2> kSides{{true, false}};

// A few good bits per draw from one small seed.
struct Draws {
    uint64_t state;
    template <class Array>
    const typename Array::value_type& From(const Array& palette) {
        state += 0x9E3779B97F4A7C15ull;
        return palette[static_cast<size_t>(MixBits(state) % palette.size())];
    }
};

}  // namespace

EmployeeLook LookOf(int slot) {
    const auto index = static_cast<uint64_t>(slot < 0 ? -static_cast<int64_t>(slot) : slot);
    Draws draw{0xDE5CF0A9E000ull + index};
    EmployeeLook look{};
    look.skin = draw.From(kSkins);
    look.hair = draw.From(kHairs);
    look.hairStyle = kStyles[index % kStyles.size()];
    look.partedLeft = draw.From(kSides);
    look.eyes = draw.From(kEyes);
    look.shirt = kShirts[index % kShirts.size()];
    look.trousers = draw.From(kTrousers);
    look.shoes = draw.From(kShoes);
    // Drawn after the colours, so the portraits keep the colours they always had.
    look.height = draw.From(kHeights);
    look.build = kBuilds[index % kBuilds.size()];
    look.longSleeves = draw.From(kSleeves);
    return look;
}

uint64_t MixBits(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float WidthOf(Build build) {
    switch (build) {
        case Build::Slim:
            return 0.9f;
        case Build::Broad:
            return 1.14f;
        case Build::Average:
            break;
    }
    return 1.0f;
}

}  // namespace art

}  // namespace df::game
