#include "scenes/art/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/Sdf.h"
#include "scenes/art/UiPalette.h"
#include "scenes/art/UiPictures.h"

namespace df::game {

namespace art {

namespace {

using glm::vec2;
using glm::vec4;

// The page's own background (#1b2a41), so the icon and the loading screen match.
constexpr vec4 kPageColour{27.0f / 255.0f, 42.0f / 255.0f, 65.0f / 255.0f, 1.0f};

// One picture of the UI placed on the icon: a square of the unit picture space at `centre` with
// half side `half`, both in the icon's own [-1, 1] square.
struct Placed {
    df::sdf::Shape shape;
    vec4 colour;
    vec2 centre;
    float half;
};

const df::SpriteSource* Find(const std::vector<df::SpriteSource>& all, const std::string& name) {
    for (const df::SpriteSource& s : all)
        if (s.name == name) return &s;
    return nullptr;
}

vec4 Over(vec4 under, vec4 colour, float coverage) {
    const float a = colour.a * coverage;
    return vec4(glm::mix(glm::vec3(under), glm::vec3(colour), a), 1.0f);
}

}  // namespace

df::Texture AppIcon(int size) {
    df::Texture icon(size, size);
    if (size <= 0) return icon;
    const std::vector<df::SpriteSource> pictures = UiPictures();
    std::vector<Placed> placed;
    // The tile, drawn by distance like the UI's buttons: a rounded square.
    placed.push_back({[](vec2 p) {
                          return df::sdf::Box(p, {0.0f, 0.0f}, {0.62f, 0.62f}, 0.2f);
                      },
                      palette::kButton,
                      {0.0f, 0.0f},
                      1.0f});
    const struct {
        const char* name;
        vec2 centre;
        float half;
    } kParts[] = {{"icon_Computer", {-0.04f, 0.06f}, 0.44f}, {"icon_coin", {0.3f, -0.3f}, 0.22f}};
    for (const auto& part : kParts)
        if (const df::SpriteSource* s = Find(pictures, part.name))
            for (const df::PictureLayer& layer : s->layers)
                placed.push_back({layer.shape, layer.colour, part.centre, part.half});
    // One pixel of the icon is 2 / size of its square: a distance of that much is one pixel's fade.
    const float pixel = 2.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const vec2 p((static_cast<float>(x) + 0.5f) * pixel - 1.0f,
                         1.0f - (static_cast<float>(y) + 0.5f) * pixel);
            vec4 colour = kPageColour;
            for (const Placed& part : placed) {
                const float distance = part.shape((p - part.centre) / part.half) * part.half;
                colour = Over(colour, part.colour, std::clamp(0.5f - distance / pixel, 0.0f, 1.0f));
            }
            uint8_t* out =
                &icon.pixels[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) *
                             4];
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<uint8_t>(std::lround(std::clamp(colour[c], 0.0f, 1.0f) * 255.0f));
        }
    }
    return icon;
}

}  // namespace art

}  // namespace df::game
