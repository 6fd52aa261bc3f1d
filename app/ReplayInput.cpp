/*
 * Builds the input frame a game polls out of single changes to the pointer, keys and gestures. The
 * setters write to one kept state_; Poll returns a copy and clears what happens once, while
 * positions, held keys and the stick last until changed. One key table serves both directions of
 * naming.
 */
#include "app/ReplayInput.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace app {

namespace {

const struct {
    const char* word;
    df::Key key;
} kKeys[] = {{"1", df::Key::Alpha1},          {"2", df::Key::Alpha2},
             {"escape", df::Key::Escape},     {"space", df::Key::Space},
             {"enter", df::Key::Enter},       {"tab", df::Key::Tab},
             {"shift+tab", df::Key::BackTab}, {"left", df::Key::Left},
             {"right", df::Key::Right},       {"up", df::Key::Up},
             {"down", df::Key::Down},         {"+", df::Key::Plus},
             {"-", df::Key::Minus},           {"pad-a", df::Key::PadPress},
             {"pad-b", df::Key::Back},        {"pad-lb", df::Key::PadPrevious},
             {"pad-rb", df::Key::PadNext},    {"keypad1", df::Key::Keypad1},
             {"keypad2", df::Key::Keypad2}};
// The keypad's digits are told from the top row's only in records; `press` knows the top row's.
constexpr size_t kKeypadWords = 2;

}  // namespace

// Lists the table's words without the keypad's two, so a key added there needs its word here too.
const char* const kKeyWords =
    "1, 2, escape, space, enter, tab, shift+tab, left, right, up, down, +, -, pad-a, pad-b, pad-lb, pad-rb";

bool KeyFromWord(const std::string& word, df::Key& key, bool keypad) {
    // The keypad's entries must stay last in kKeys: without them the search covers the first 17 of
    // 19.
    const size_t count = std::size(kKeys) - (keypad ? 0 : kKeypadWords);
    for (size_t i = 0; i < count; ++i) {
        const auto& k = kKeys[i];
        if (word != k.word) continue;
        key = k.key;
        return true;
    }
    return false;
}

const char* WordOfKey(df::Key key) {
    for (const auto& k : kKeys)
        if (k.key == key) return k.word;
    // No word in the table, so KeyFromWord refuses it.
    return "?";
}

void ReplayInput::PointerDown(glm::vec2 at) {
    state_.pointer = at;
    state_.pointerDown = true;
    state_.pointerHeld = true;
}

// Leaves pointerDown set, so a press and release between two polls still arrives as a press.
void ReplayInput::PointerUp(glm::vec2 at) {
    state_.pointer = at;
    state_.pointerHeld = false;
}

void ReplayInput::PointerHold(glm::vec2 at) {
    state_.pointer = at;
    state_.pointerHeld = true;
}

void ReplayInput::KeyDown(df::Key key) {
    state_.keysPressed.push_back(key);
    KeyHold(key);
}

void ReplayInput::KeyHold(df::Key key) {
    if (std::find(state_.keysHeld.begin(), state_.keysHeld.end(), key) == state_.keysHeld.end())
        state_.keysHeld.push_back(key);
}

// keysPressed keeps the key, so a short tap is not lost.
void ReplayInput::KeyUp(df::Key key) {
    state_.keysHeld.erase(std::remove(state_.keysHeld.begin(), state_.keysHeld.end(), key),
                          state_.keysHeld.end());
}

void ReplayInput::Pinch(float scale) {
    state_.pinching = true;
    state_.pinch = scale;
}

df::InputFrame ReplayInput::Poll() {
    df::InputFrame frame = state_;
    // A press shorter than a frame is held in the frame it went down in, as the window reports it.
    frame.pointerHeld = state_.pointerHeld || state_.pointerDown;
    // Given the copy, so keys it marks as held do not stay held in state_.
    df::HoldPressedKeys(frame);
    state_.pointerDown = false;
    state_.pointerCancelled = false;
    state_.keysPressed.clear();
    state_.wheel = 0.0f;
    state_.focusLost = state_.focusGained = false;
    // A spread of 1 changes nothing; pinching itself lasts until PinchEnd.
    state_.pinch = 1.0f;
    return frame;
}

}  // namespace app
