#pragma once
#include <memory>

#include "platform/web/LocalStoragePreferenceStore.h"

namespace df {

// The page's localStorage, holding the game's entries under "deskforge/" + key. Keys and values
// travel as one character per byte, so any bytes come back as they went in; an entry a person
// edited into other characters reads as unreadable.
std::unique_ptr<TextEntries> OpenBrowserStorage();

}  // namespace df
