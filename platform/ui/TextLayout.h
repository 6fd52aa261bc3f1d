#pragma once
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Font.h"

namespace df {

// UTF-8 to characters; a malformed sequence becomes one replacement character.
std::u32string DecodeUtf8(std::string_view text);

struct TextLine {
    std::u32string glyphs;  // resolved: every character is one the font draws
    float width = 0.0f;     // in ems
};

// Text laid out in a box: the size it is drawn at and its lines.
struct TextBlock {
    float size = 0.0f;
    std::vector<TextLine> lines;
    bool truncated = false;  // lines were left out even at the smallest size
    // Height of the lines in pixels, from the top of the first to the bottom of the last.
    float Height(const FontMetrics& font) const;
};

// Width of a run of characters in ems, kerning included.
float RunWidth(const FontMetrics& font, std::u32string_view glyphs);

// Lines of at most maxWidth ems, broken at spaces and at line feeds. A word wider than the line
// stays whole unless breakWords, when it is broken between characters.
std::vector<TextLine> WrapText(const FontMetrics& font, std::u32string_view text, float maxWidth,
                               bool breakWords);

// The largest size up to fontSize at which the wrapped text fits the box. When it does not fit even
// at minSize, the text is drawn at minSize with long words broken between characters and the lines
// that fit, the last ending in an ellipsis: a glyph is never cut.
TextBlock FitText(const FontMetrics& font, std::string_view utf8, glm::vec2 box, float fontSize,
                  float minSize = 8.0f);

}  // namespace df
