/*
 * Turns UTF-8 text into measured lines and finds the size at which they fit a box. FitText drives
 * it: it decodes the text, resolves each character to one the font draws, then wraps and tests at
 * different sizes. WrapText cuts at line feeds and hands each paragraph to WrapParagraph, which
 * emits lines through PushLine. Line widths are in ems, so the box is divided by the size before
 * wrapping and widths are multiplied by it when tested.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace df {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
        } else {
            // A stray continuation byte or an impossible lead byte gives one replacement each.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The last continuation byte must lie within the text, or the sequence is cut short.
        bool ok = i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not characters.
        static const char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // The table is indexed by the number of extra bytes: C0 80 decodes to 0, below the 0x80
        // that two bytes must reach, and is refused.
        if (ok && (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips the lead and the continuation bytes after it, but not the byte that broke the
            // sequence: E2 82 41 gives one replacement, then 'A'.
            ++i;
            while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

float TextBlock::Height(const FontMetrics& font) const {
    // Without this, size() - 1 would wrap around.
    if (lines.empty()) return 0.0f;
    return (static_cast<float>(lines.size() - 1) * font.LineHeight() + font.Ascent() + font.Descent()) * size;
}

// Kerning depends on neighbours, so widths of parts don't add up to the width of the whole;
// callers measure the joined run instead.
float RunWidth(const FontMetrics& font, std::u32string_view glyphs) {
    float width = 0.0f;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        width += font.Advance(glyphs[i]);
        if (i + 1 < glyphs.size()) width += font.Kerning(glyphs[i], glyphs[i + 1]);
    }
    return width;
}

namespace {

void PushLine(const FontMetrics& font, std::vector<TextLine>& lines, std::u32string glyphs) {
    while (!glyphs.empty() && glyphs.back() == U' ') glyphs.pop_back();
    const float width = RunWidth(font, glyphs);
    lines.push_back({std::move(glyphs), width});
}

// Greedy wrap, one space at a time. Leading spaces vanish, while repeated ones inside a line stay
// as empty words. Empty text still pushes one empty line, which keeps blank lines in the height.
void WrapParagraph(const FontMetrics& font, std::u32string_view text, float maxWidth, bool breakWords,
                   std::vector<TextLine>& lines) {
    std::u32string line;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find(U' ', i);
        if (end == std::u32string_view::npos) end = text.size();
        std::u32string_view word = text.substr(i, end - i);
        std::u32string candidate = line.empty() ? std::u32string(word) : line + U' ' + std::u32string(word);
        // An empty line takes the word whatever its width; otherwise a long first word would push
        // an empty line before it.
        if (line.empty() || RunWidth(font, candidate) <= maxWidth) {
            line = std::move(candidate);
        } else {
            PushLine(font, lines, std::move(line));
            line = std::u32string(word);
        }
        // A word too long for any line is split where the line is full.
        while (breakWords && line.size() > 1 && RunWidth(font, line) > maxWidth) {
            // Taking at least one character makes the loop end even when a single glyph is wider
            // than the line.
            size_t fit = 1;
            while (fit < line.size() &&
                   RunWidth(font, std::u32string_view(line).substr(0, fit + 1)) <= maxWidth)
                ++fit;
            PushLine(font, lines, line.substr(0, fit));
            // The rest stays in line, so the next word can still join it.
            line.erase(0, fit);
        }
        i = end + 1;
    }
    PushLine(font, lines, std::move(line));
}

// Widths need checking although the text was wrapped to the box, since an unbroken long word may
// stick out. The slack absorbs rounding from dividing by the size and multiplying back.
bool Fits(const FontMetrics& font, const std::vector<TextLine>& lines, float size, glm::vec2 box) {
    constexpr float kSlack = 1e-3f;
    for (const TextLine& l : lines)
        if (l.width * size > box.x + kSlack) return false;
    TextBlock block{size, lines, false};
    return block.Height(font) <= box.y + kSlack;
}

}  // namespace

std::vector<TextLine> WrapText(const FontMetrics& font, std::u32string_view text, float maxWidth,
                               bool breakWords) {
    std::vector<TextLine> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(U'\n', start);
        WrapParagraph(font, text.substr(start, end == std::u32string_view::npos ? end : end - start),
                      maxWidth, breakWords, lines);
        if (end == std::u32string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

TextBlock FitText(const FontMetrics& font, std::string_view utf8, glm::vec2 box, float fontSize,
                  float minSize) {
    std::u32string text = DecodeUtf8(utf8);
    // Line feeds stay unresolved because WrapText splits on them; tabs become spaces so that lines
    // can break there.
    for (char32_t& c : text)
        if (c != U'\n') c = c == U'\t' ? U' ' : font.Resolve(c);
    TextBlock block{fontSize, {}, false};
    if (text.empty() || fontSize <= 0.0f || box.x <= 0.0f || box.y <= 0.0f) return block;
    // A fontSize below minSize lowers the minimum too, so text is never enlarged.
    minSize = std::min(minSize, fontSize);

    auto wrapAt = [&](float size, bool breakWords) { return WrapText(font, text, box.x / size, breakWords); };
    block.lines = wrapAt(fontSize, false);
    if (Fits(font, block.lines, fontSize, box)) return block;

    // Fewer pixels per em never need more lines, so the sizes that fit form one range below the
    // largest; halving finds it to a hundredth of a pixel.
    float low = minSize, high = fontSize;
    // From here low fits and high does not, and lowLines holds the lines wrapped at low; each
    // halving keeps this.
    std::vector<TextLine> lowLines = wrapAt(low, false);
    if (Fits(font, lowLines, low, box)) {
        // Fourteen halvings bring a range of up to about 163 pixels down to 0.01.
        for (int i = 0; i < 14 && high - low > 0.01f; ++i) {
            const float mid = (low + high) * 0.5f;
            std::vector<TextLine> lines = wrapAt(mid, false);
            if (Fits(font, lines, mid, box)) {
                low = mid;
                lowLines = std::move(lines);
            } else {
                high = mid;
            }
        }
        block.size = low;
        block.lines = std::move(lowLines);
        return block;
    }

    block.size = minSize;
    block.lines = wrapAt(minSize, true);
    const float lineHeight = font.LineHeight() * minSize;
    const float firstLine = (font.Ascent() + font.Descent()) * minSize;
    // With a box 50 high and both heights 12, floor(38 / 12) + 1 gives 4 lines, 48 high. The small
    // term keeps an exact fit from rounding down, and one line is kept even if the box is lower.
    const size_t room =
        box.y < firstLine ? 1 : 1 + static_cast<size_t>(std::floor((box.y - firstLine) / lineHeight + 1e-4f));
    if (block.lines.size() > room) {
        block.lines.resize(room);
        block.truncated = true;
        TextLine& last = block.lines.back();
        const char32_t ellipsis = font.Resolve(U'\u2026');
        // Measures with the ellipsis attached so its kerning counts. If nothing else fits, the
        // ellipsis stands alone, even when wider than the box.
        while (!last.glyphs.empty() && RunWidth(font, last.glyphs + ellipsis) * minSize > box.x)
            last.glyphs.pop_back();
        last.glyphs += ellipsis;
        last.width = RunWidth(font, last.glyphs);
    }
    return block;
}

}  // namespace df
