/*
 * Reads an embedded TrueType font through stb and serves its metrics and distance-field glyphs.
 * LoadFontFace checks the data and builds the face, whose constructor looks up the UI characters
 * once; later queries go through that table, so a character outside it has no glyph, no advance
 * and no kerning. Metrics are in fractions of an em, while Sdf works in pixels at the size asked
 * for.
 */
#include <algorithm>
#include <unordered_map>

#include "platform/ui/Font.h"

// The one home of stb's TrueType reader; its header sits among the system headers.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace df {

namespace {

class StbFontFace final : public FontFace {
public:
    explicit StbFontFace(const stbtt_fontinfo& info) : info_(info) {
        // At one pixel per em, the scale is 1 / units per em: in a font of 2048 units, an advance
        // of 1024 becomes 0.5.
        emScale_ = stbtt_ScaleForMappingEmToPixels(&info_, 1.0f);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
        ascent_ = static_cast<float>(ascent) * emScale_;
        // The font gives descent as negative below the baseline; it is kept here as a positive
        // distance.
        descent_ = static_cast<float>(-descent) * emScale_;
        gap_ = static_cast<float>(gap) * emScale_;
        for (char32_t c : UiCharacters()) {
            const int index = stbtt_FindGlyphIndex(&info_, static_cast<int>(c));
            // Index 0 is the font's missing-glyph shape, so such characters are left out. The
            // space is kept regardless, so that it has an entry.
            if (index == 0 && c != U' ') continue;
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info_, index, &advance, &bearing);
            glyphs_[c] = {index, static_cast<float>(advance) * emScale_};
        }
    }

    float Ascent() const override { return ascent_; }
    float Descent() const override { return descent_; }
    float LineGap() const override { return gap_; }
    bool HasGlyph(char32_t c) const override { return glyphs_.count(c) != 0; }
    float Advance(char32_t c) const override {
        auto it = glyphs_.find(c);
        return it == glyphs_.end() ? 0.0f : it->second.advance;
    }
    float Kerning(char32_t left, char32_t right) const override {
        auto a = glyphs_.find(left), b = glyphs_.find(right);
        if (a == glyphs_.end() || b == glyphs_.end()) return 0.0f;
        return static_cast<float>(stbtt_GetGlyphKernAdvance(&info_, a->second.index, b->second.index)) *
               emScale_;
    }

    GlyphSdf Sdf(char32_t c, float pixelSize, int padding) const override {
        GlyphSdf out;
        auto it = glyphs_.find(c);
        if (it == glyphs_.end()) return out;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        const float scale = stbtt_ScaleForMappingEmToPixels(&info_, pixelSize);
        // The outline lies at 128 and the value falls to 0 at `padding` pixels outside it. With a
        // padding of 8, each pixel is worth 16, so 4 pixels outside reads 64. The padding must be
        // above zero, as it is the divisor.
        unsigned char* sdf = stbtt_GetGlyphSDF(&info_, scale, it->second.index, padding, 128,
                                               128.0f / static_cast<float>(padding), &w, &h, &xoff, &yoff);
        // A glyph with no outline, such as a space, has no field and yields an empty result.
        if (!sdf) return out;
        out.width = w;
        out.height = h;
        out.left = static_cast<float>(xoff);
        // stb counts y downwards from the baseline; top counts upwards.
        out.top = static_cast<float>(-yoff);
        out.pixels.assign(sdf, sdf + static_cast<size_t>(w) * static_cast<size_t>(h));
        stbtt_FreeSDF(sdf, nullptr);
        return out;
    }

private:
    struct GlyphInfo {
        int index;
        float advance;
    };
    // Holds a pointer to the font's bytes, not a copy of them, so those bytes must outlive the
    // face.
    stbtt_fontinfo info_;
    float emScale_ = 1.0f;
    float ascent_ = 0.0f, descent_ = 0.0f, gap_ = 0.0f;
    std::unordered_map<char32_t, GlyphInfo> glyphs_;
};

}  // namespace

std::unique_ptr<FontFace> LoadFontFace(EmbeddedFont font) {
    if (!font.data || font.size < 12) return nullptr;
    stbtt_fontinfo info;
    // Negative when the data is not a font stb recognises.
    const int offset = stbtt_GetFontOffsetForIndex(font.data, 0);
    if (offset < 0 || !stbtt_InitFont(&info, font.data, offset)) return nullptr;
    return std::make_unique<StbFontFace>(info);
}

}  // namespace df
