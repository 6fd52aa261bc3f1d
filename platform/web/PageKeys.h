#pragma once
#include <optional>
#include <string_view>

#include "platform/ui/Input.h"

namespace df {

// The game's key for one the page reports: its KeyboardEvent.code, or its KeyboardEvent.key for +
// and -, which sit where the keyboard's layout puts them; Tab with Shift comes as "Shift+Tab".
// Escape only goes back on a page: it has nothing to quit to. None for a key the game ignores.
std::optional<Key> KeyOfPageCode(std::string_view code);

}  // namespace df
