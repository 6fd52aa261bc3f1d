#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace df {

// What text layout needs of a typeface, at a size of one em (every length is a fraction of the font
// size). Ascent and descent are both positive.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual float Ascent() const = 0;
    virtual float Descent() const = 0;
    virtual float LineGap() const = 0;
    // Whether the UI can draw the character; others are drawn as the fallback glyph.
    virtual bool HasGlyph(char32_t c) const = 0;
    virtual float Advance(char32_t c) const = 0;
    virtual float Kerning(char32_t left, char32_t right) const = 0;

    float LineHeight() const { return Ascent() + Descent() + LineGap(); }
    // The character itself, or the replacement character (a '?' when the face has none).
    char32_t Resolve(char32_t c) const;
};

// A glyph rasterised as a signed distance field: 128 on the outline, more inside, one unit per
// (128 / padding) of a pixel. The offset places its top left corner relative to the pen on the
// baseline, in pixels, y up.
struct GlyphSdf {
    int width = 0;
    int height = 0;
    float left = 0.0f;
    float top = 0.0f;
    std::vector<uint8_t> pixels;
};

// A typeface that can also draw its glyphs.
class FontFace : public FontMetrics {
public:
    virtual GlyphSdf Sdf(char32_t c, float pixelSize, int padding) const = 0;
};

// The characters the UI carries in its atlas: printable ASCII, Latin-1, the common typographic
// punctuation, the euro sign and the replacement character.
const std::vector<char32_t>& UiCharacters();

// The UI's typeface (DejaVu Sans), embedded in the program when it is built.
struct EmbeddedFont {
    const unsigned char* data;
    size_t size;
};
EmbeddedFont UiFontData();

// Reads a TrueType face that stays in memory for the face's life; null when it is not a font.
std::unique_ptr<FontFace> LoadFontFace(EmbeddedFont font);

}  // namespace df
