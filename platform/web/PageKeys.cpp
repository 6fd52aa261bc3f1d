/*
 * Translates the page's key names to the game's keys by searching one fixed table from the top,
 * comparing whole names and their case exactly.
 */
#include "platform/web/PageKeys.h"

namespace df {

std::optional<Key> KeyOfPageCode(std::string_view code) {
    // Several names may share a key, as Enter and NumpadEnter do, but a name entered twice would
    // only ever give its first key, since the search stops at the first match.
    static const struct {
        std::string_view code;
        Key key;
    } kKeys[] = {{"Digit1", Key::Alpha1},
                 {"Digit2", Key::Alpha2},
                 {"Numpad1", Key::Keypad1},
                 {"Numpad2", Key::Keypad2},
                 {"Space", Key::Space},
                 {"Enter", Key::Enter},
                 {"NumpadEnter", Key::Enter},
                 {"Tab", Key::Tab},
                 {"Shift+Tab", Key::BackTab},
                 {"Escape", Key::Back},
                 {"ArrowLeft", Key::Left},
                 {"ArrowRight", Key::Right},
                 {"ArrowUp", Key::Up},
                 {"ArrowDown", Key::Down},
                 {"+", Key::Plus},
                 {"=", Key::Plus},
                 {"-", Key::Minus}};
    for (const auto& k : kKeys)
        if (k.code == code) return k.key;
    return std::nullopt;
}

}  // namespace df
