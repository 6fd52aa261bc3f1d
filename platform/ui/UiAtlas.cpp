/*
 * Gathers 8-bit bitmaps, packs them into one texture and builds the glyph and sprite tables that
 * point into it. Add queues a bitmap and returns its index; Pack places the whole queue and fills
 * the cells under those same indices. The atlas constructor therefore keeps indices in job lists
 * while it queues, packs once, and only then turns them into texture coordinates. After that the
 * tables are only read.
 */
#include "platform/ui/UiAtlas.h"

#include <algorithm>
#include <numeric>

namespace df {

// pixels must hold width * height bytes, row after row without padding, because Pack copies them
// that way.
int AtlasPacker::Add(int width, int height, std::vector<uint8_t> pixels) {
    pending_.push_back({width, height, std::move(pixels)});
    return static_cast<int>(pending_.size()) - 1;
}

bool AtlasPacker::Pack(AtlasImage& image, std::vector<AtlasCell>& cells) const {
    cells.assign(pending_.size(), AtlasCell{});
    std::vector<size_t> order(pending_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Cells of equal height keep the order of Add. The first cell on a shelf is its tallest, so
    // later ones never raise it.
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return pending_[a].height > pending_[b].height; });
    std::vector<glm::ivec2> at(pending_.size());
    int x = gutter_, y = gutter_, shelf = 0;
    for (size_t i : order) {
        const Pending& p = pending_[i];
        // A cell needs a gutter on both sides: with the default width of 1024 and gutter of 2, the
        // widest that fits is 1020. On failure image is untouched, but cells has already been
        // reset.
        if (p.width + 2 * gutter_ > width_) return false;
        if (x + p.width + gutter_ > width_) {
            x = gutter_;
            y += shelf + gutter_;
            shelf = 0;
        }
        at[i] = {x, y};
        x += p.width + gutter_;
        shelf = std::max(shelf, p.height);
    }
    // A lone 8 x 8 cell with a gutter of 2 needs 2 + 8 + 2 = 12 rows, so the height becomes 16.
    int height = 1;
    while (height < y + shelf + gutter_) height *= 2;
    image.width = width_;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width_ * height), 0);
    for (size_t i = 0; i < pending_.size(); ++i) {
        const Pending& p = pending_[i];
        for (int row = 0; row < p.height; ++row)
            std::copy_n(p.pixels.begin() + row * p.width, p.width,
                        image.pixels.begin() + (at[i].y + row) * width_ + at[i].x);
        const glm::vec2 size(static_cast<float>(width_), static_cast<float>(height));
        cells[i] = {glm::vec2(at[i]) / size,
                    glm::vec2(at[i] + glm::ivec2(p.width, p.height)) / size,
                    {p.width, p.height}};
    }
    return true;
}

UiAtlas::UiAtlas(const FontFace& face, const std::vector<SpriteSource>& sprites) : face_(face) {
    AtlasPacker packer;
    // The solid block: a distance of "deep inside" everywhere, so shapes and text share one texture.
    const int solid = packer.Add(8, 8, std::vector<uint8_t>(64, 255));

    struct GlyphJob {
        char32_t c;
        int cell;
        GlyphCell glyph;
    };
    std::vector<GlyphJob> glyphJobs;
    for (char32_t c : UiCharacters()) {
        if (!face.HasGlyph(c)) continue;
        GlyphSdf sdf = face.Sdf(c, kGlyphSize, kGlyphPadding);
        GlyphJob job{c, -1, {}};
        job.glyph.topLeft = {sdf.left, sdf.top};
        job.glyph.size = {static_cast<float>(sdf.width), static_cast<float>(sdf.height)};
        // A glyph without pixels keeps cell -1 and still enters the table, with an empty
        // AtlasCell.
        if (sdf.width > 0 && sdf.height > 0)
            job.cell = packer.Add(sdf.width, sdf.height, std::move(sdf.pixels));
        glyphJobs.push_back(std::move(job));
    }

    struct LayerJob {
        std::string sprite;
        int cell;
        float padding;
        glm::vec4 colour;
    };
    std::vector<LayerJob> layerJobs;
    std::map<std::pair<std::string, int>, int> shared;
    for (const SpriteSource& s : sprites) {
        sprites_[s.name].shape = s.shape;
        for (const PictureLayer& layer : s.layers) {
            int cell = -1;
            // The size is part of the lookup, as a cell made at one texel count cannot serve
            // another. For a repeated key only the first layer's shape is rasterised; later layers
            // reuse that cell with their own colour.
            if (auto it = shared.find({layer.key, s.texels}); !layer.key.empty() && it != shared.end())
                cell = it->second;
            if (cell < 0)
                cell = packer.Add(s.texels, s.texels, sdf::Rasterise(layer.shape, s.texels, kPicturePadding));
            if (!layer.key.empty()) shared[{layer.key, s.texels}] = cell;
            layerJobs.push_back({s.name, cell,
                                 static_cast<float>(kPicturePadding) / static_cast<float>(s.texels),
                                 layer.colour});
        }
    }

    std::vector<AtlasCell> cells;
    packer.Pack(image_, cells);
    // Sample the solid block well inside, away from the gutter's zeros.
    const AtlasCell& block = cells[static_cast<size_t>(solid)];
    // Both corners become this one point, so a quad of any size reads the same solid value
    // throughout.
    const glm::vec2 mid = (block.uvMin + block.uvMax) * 0.5f;
    solid_ = {mid, mid, block.texels};
    for (GlyphJob& job : glyphJobs) {
        if (job.cell >= 0) job.glyph.cell = cells[static_cast<size_t>(job.cell)];
        glyphs_[job.c] = job.glyph;
    }
    for (const LayerJob& job : layerJobs)
        sprites_[job.sprite].layers.push_back(
            {cells[static_cast<size_t>(job.cell)], job.padding, job.colour});
}

// Null when the atlas holds no such character; otherwise a pointer into its own table, which must
// not outlive the atlas.
const GlyphCell* UiAtlas::Glyph(char32_t c) const {
    auto it = glyphs_.find(c);
    return it == glyphs_.end() ? nullptr : &it->second;
}

const Sprite* UiAtlas::FindSprite(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace df
