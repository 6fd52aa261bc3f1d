#include "scenes/art/EmployeeLook.h"

#include <array>
#include <cstdint>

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
constexpr std::array<HairStyle, 5> kStyles{HairStyle::Short, HairStyle::Long, HairStyle::Bun,
                                           HairStyle::Curly, HairStyle::Buzz};

// splitmix64: a few good bits per draw from one small seed.
struct Draws {
    uint64_t state;
    template <class Array>
    const typename Array::value_type& From(const Array& palette) {
        state += 0x9E3779B97F4A7C15ull;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return palette[static_cast<size_t>(z % palette.size())];
    }
};

}  // namespace

EmployeeLook LookOf(int slot) {
    const auto index = static_cast<uint64_t>(slot < 0 ? -static_cast<int64_t>(slot) : slot);
    Draws draw{0xDE5CF0A9E000ull + index};
    EmployeeLook look{};
    look.skin = draw.From(kSkins);
    look.hair = draw.From(kHairs);
    look.hairStyle = draw.From(kStyles);
    look.eyes = draw.From(kEyes);
    look.shirt = kShirts[index % kShirts.size()];
    look.trousers = draw.From(kTrousers);
    look.shoes = draw.From(kShoes);
    return look;
}

}  // namespace art
