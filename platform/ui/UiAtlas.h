#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Sdf.h"

namespace df {

// A place in the atlas: texture coordinates of its corners (v runs down the rows) and its size.
struct AtlasCell {
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    glm::ivec2 texels{0};
};

// One channel, 8 bits, rows top to bottom.
struct AtlasImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Packs cells in shelves, tallest first, with a gutter between them so filtering never reads a
// neighbour. The height grows to the next power of two the cells need.
class AtlasPacker {
public:
    explicit AtlasPacker(int width = 1024, int gutter = 2) : width_(width), gutter_(gutter) {}
    int Add(int width, int height, std::vector<uint8_t> pixels);
    // False when a cell is wider than the atlas.
    bool Pack(AtlasImage& image, std::vector<AtlasCell>& cells) const;

private:
    struct Pending {
        int width, height;
        std::vector<uint8_t> pixels;
    };
    int width_;
    int gutter_;
    std::vector<Pending> pending_;
};

// How a rectangular sprite looks, drawn by distance in the shader: rounded corners, a soft shadow,
// a light top, and a track that shows behind the empty part of a filled image.
struct ShapeLook {
    float radius = 0.0f;  // canvas units; more than half the short side gives a pill
    glm::vec2 shadowOffset{0.0f};
    float shadowBlur = 0.0f;
    float shadowAlpha = 0.0f;
    float topLight = 0.0f;  // 0..1: how much lighter the top edge is than the bottom
    std::optional<glm::vec4> track;
};

// A picture made of distance-field layers, each tinted by its colour and then by the image's.
struct PictureLayer {
    sdf::Shape shape;
    glm::vec4 colour{1.0f};
    std::string key;  // layers with the same key share one cell (a face drawn in five skin tones)
};
struct SpriteSource {
    std::string name;
    ShapeLook shape;                   // used when there are no layers
    std::vector<PictureLayer> layers;  // drawn in order over the image's rect (kept square)
    int texels = 64;                   // cell size of each layer
};

struct Sprite {
    struct Layer {
        AtlasCell cell;
        float padding = 0.0f;  // fraction of the cell on each side outside the picture's square
        glm::vec4 colour{1.0f};
    };
    ShapeLook shape;
    std::vector<Layer> layers;
    bool IsPicture() const { return !layers.empty(); }
};

struct GlyphCell {
    AtlasCell cell;
    glm::vec2 topLeft{0.0f};  // from the pen, in pixels at the atlas size, y up
    glm::vec2 size{0.0f};     // pixels at the atlas size
};

// Everything the UI draws from: one R8 image of glyphs, pictures and a solid block, the glyph table,
// the sprites by name, and the face's metrics for layout.
class UiAtlas {
public:
    static constexpr float kGlyphSize = 36.0f;
    static constexpr int kGlyphPadding = 5;
    static constexpr int kPicturePadding = 6;

    // Built once: every character of UiCharacters() and every sprite.
    UiAtlas(const FontFace& face, const std::vector<SpriteSource>& sprites);

    const AtlasImage& Image() const { return image_; }
    const AtlasCell& Solid() const { return solid_; }
    const FontMetrics& Metrics() const { return face_; }
    const GlyphCell* Glyph(char32_t c) const;
    const Sprite* FindSprite(const std::string& name) const;

private:
    const FontFace& face_;
    AtlasImage image_;
    AtlasCell solid_;
    std::unordered_map<char32_t, GlyphCell> glyphs_;
    std::map<std::string, Sprite> sprites_;
};

}  // namespace df
