#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

using namespace df;

namespace {

// Every character half an em wide, lines 1.2 em apart: widths can be counted by hand. It has no
// 'Z', and no replacement character, so a 'Z' is drawn as '?'.
struct MonoFont final : FontMetrics {
    float Ascent() const override { return 0.8f; }
    float Descent() const override { return 0.2f; }
    float LineGap() const override { return 0.2f; }
    bool HasGlyph(char32_t c) const override { return c != U'Z' && c != U'\uFFFD'; }
    float Advance(char32_t) const override { return 0.5f; }
    float Kerning(char32_t, char32_t) const override { return 0.0f; }
};

std::vector<std::u32string> Lines(const TextBlock& block) {
    std::vector<std::u32string> out;
    for (const TextLine& l : block.lines) out.push_back(l.glyphs);
    return out;
}

const FontFace& RealFont() {
    static const std::unique_ptr<FontFace> face = LoadFontFace(UiFontData());
    return *face;
}

}  // namespace

TEST(Utf8, DecodesCharactersAndReplacesWhatIsMalformed) {
    const struct {
        std::string in;
        std::u32string out;
    } cases[] = {
        {"Caf\xC3\xA9 \xE2\x82\xAC"
         "5",
         U"Café €5"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFFz", U"a\uFFFDz"},        // a byte that starts nothing
        {"a\xC3", U"a\uFFFD"},          // cut short at the end
        {"\xC0\xAF", U"\uFFFD"},        // an overlong '/'
        {"\xED\xA0\x80x", U"\uFFFDx"},  // a surrogate
        {"\xE2\x82z", U"\uFFFDz"},      // a continuation missing in the middle
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

TEST(TextWrap, BreaksAtSpacesAndLineFeedsAndSplitsOnlyWhenAsked) {
    MonoFont font;
    const struct {
        std::u32string text;
        float width;  // ems
        bool breakWords;
        std::vector<std::u32string> lines;
    } cases[] = {
        {U"Hire an employee", 7.5f, false, {U"Hire an", U"employee"}},
        {U"Hire an employee", 3.0f, false, {U"Hire", U"an", U"employee"}},  // a long word stays whole
        {U"Hire an employee", 2.0f, true, {U"Hire", U"an", U"empl", U"oyee"}},
        {U"one\ntwo three", 20.0f, false, {U"one", U"two three"}},
        {U"trailing   ", 20.0f, false, {U"trailing"}},
    };
    for (const auto& c : cases) {
        std::vector<std::u32string> got;
        for (const TextLine& l : WrapText(font, c.text, c.width, c.breakWords)) {
            got.push_back(l.glyphs);
            EXPECT_FLOAT_EQ(l.width, 0.5f * static_cast<float>(l.glyphs.size()));
        }
        EXPECT_EQ(got, c.lines);
    }
}

TEST(TextFit, KeepsTheSizeWhenItFitsShrinksWhenNotAndNeverCutsAGlyph) {
    MonoFont font;
    // "Start Business" is 14 characters: 7 ems on one line, 4.5 ems for "Business" alone.
    const struct {
        glm::vec2 box;
        float size;
        std::vector<std::u32string> lines;
        bool truncated;
    } cases[] = {
        {{300, 40}, 20.0f, {U"Start Business"}, false},          // 140 px wide: fits as it is
        {{100, 60}, 20.0f, {U"Start", U"Business"}, false},      // two lines of 20: 24 + 20 px
        {{100, 20}, 100.0f / 7.0f, {U"Start Business"}, false},  // one line, shrunk to the width
        {{30, 12}, 8.0f, {U"Start\u2026"}, true},                // even the smallest size needs more room
    };
    for (const auto& c : cases) {
        const TextBlock block = FitText(font, "Start Business", c.box, 20.0f, 8.0f);
        EXPECT_NEAR(block.size, c.size, 0.02f) << c.box.x << "x" << c.box.y;
        if (c.truncated) {
            ASSERT_FALSE(block.lines.empty());
            EXPECT_EQ(block.lines.back().glyphs.back(), U'\u2026');
        } else {
            EXPECT_EQ(Lines(block), c.lines) << c.box.x << "x" << c.box.y;
        }
        EXPECT_EQ(block.truncated, c.truncated);
        for (const TextLine& l : block.lines) EXPECT_LE(l.width * block.size, c.box.x + 1e-3f);
        EXPECT_LE(block.Height(font), c.box.y + 1e-3f);
    }
    // A character the face lacks is drawn as its fallback, never dropped.
    EXPECT_EQ(Lines(FitText(font, "ZZ top", {500, 50}, 20.0f)), std::vector<std::u32string>{U"?? top"});
    EXPECT_TRUE(FitText(font, "", {100, 20}, 20.0f).lines.empty());
}

TEST(TextFit, TheEmbeddedFaceMeasuresKernsAndFallsBack) {
    const FontFace& font = RealFont();
    ASSERT_TRUE(font.HasGlyph(U'A'));
    EXPECT_GT(font.Ascent(), 0.7f);
    EXPECT_GT(font.Descent(), 0.1f);
    EXPECT_LT(font.Kerning(U'A', U'V'), 0.0f);  // the pair sits closer than its advances
    EXPECT_LT(RunWidth(font, U"AV"), font.Advance(U'A') + font.Advance(U'V'));
    EXPECT_GT(font.Advance(U'W'), font.Advance(U'i'));
    EXPECT_EQ(font.Resolve(U'\u4E2D'), U'\uFFFD');  // no CJK in the UI's set
    EXPECT_EQ(font.Resolve(U'\u20AC'), U'\u20AC');
    // A glyph's distance field is high inside the stroke and low outside.
    const GlyphSdf l = font.Sdf(U'l', 36.0f, 5);
    ASSERT_GT(l.width, 10);
    ASSERT_GT(l.height, 30);
    EXPECT_GT(l.pixels[static_cast<size_t>(l.height / 2 * l.width + l.width / 2)], 140);
    EXPECT_LT(l.pixels[0], 40);
}
