#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/ui/Input.h"

TEST(ScriptedInputDrag, FramesOfADragAreMadeAsTheyAreRead) {
    // Queued in advance, these moves would need tens of gigabytes.
    df::ScriptedInput input;
    input.Drag({0.0f, 0.0f}, {2147483647.0f, 0.0f}, INT_MAX);
    input.PressKey(df::Key::Escape);
    const df::InputFrame down = input.Poll();
    EXPECT_TRUE(down.pointerDown && down.pointerHeld);
    EXPECT_EQ(down.pointer, glm::vec2(0.0f));
    for (int k = 1; k <= 3; ++k) {
        const df::InputFrame held = input.Poll();
        EXPECT_TRUE(held.pointerHeld && !held.pointerDown);
        EXPECT_EQ(held.pointer.x, 2147483647.0f * (static_cast<float>(k) / static_cast<float>(INT_MAX)));
    }
    EXPECT_FALSE(input.Empty());

    // A short drag ends where it was asked to, released, and what was queued after it follows.
    df::ScriptedInput shortDrag;
    shortDrag.Drag({10.0f, 20.0f}, {40.0f, 80.0f}, 3);
    shortDrag.PressKey(df::Key::Escape);
    std::vector<glm::vec2> path;
    for (int i = 0; i < 5; ++i) path.push_back(shortDrag.Poll().pointer);
    EXPECT_EQ(path, (std::vector<glm::vec2>{{10, 20}, {20, 40}, {30, 60}, {40, 80}, {40, 80}}));
    const df::InputFrame key = shortDrag.Poll();
    EXPECT_FALSE(key.pointerHeld);
    EXPECT_EQ(key.keysPressed, std::vector<df::Key>{df::Key::Escape});
    EXPECT_TRUE(shortDrag.Empty());
}
