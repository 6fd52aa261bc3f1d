/*
 * Picks a drawable substitute for missing glyphs and lists the UI's character set, built on the
 * first call and shared afterwards.
 */
#include "platform/ui/Font.h"

namespace df {

char32_t FontMetrics::Resolve(char32_t c) const {
    if (HasGlyph(c)) return c;
    // The '?' is returned unchecked, as the last resort.
    return HasGlyph(U'\uFFFD') ? U'\uFFFD' : U'?';
}

const std::vector<char32_t>& UiCharacters() {
    static const std::vector<char32_t> characters = [] {
        std::vector<char32_t> set;
        for (char32_t c = 0x20; c < 0x7F; ++c) set.push_back(c);
        // Starts at 0xA0 because 0x7F to 0x9F are control codes.
        for (char32_t c = 0xA0; c <= 0xFF; ++c) set.push_back(c);
        for (char32_t c : {U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022',
                           U'\u2026', U'\u20AC', U'\u2122', U'\uFFFD'})
            set.push_back(c);
        return set;
    }();
    return characters;
}

}  // namespace df
