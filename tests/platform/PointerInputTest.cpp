/*
 * Checks how input events arriving at arbitrary moments are gathered into one InputFrame per Poll.
 * Tests feed presses, moves, wheel steps, pinches, keys and gamepad readings to a PointerInput and
 * then poll it as a frame loop would. State such as a held button lasts from poll to poll, while
 * edges and amounts are handed out once, so the number and order of Poll calls matter. Scripted
 * input goes ahead of the page's own. The last test covers the separate table from page key names
 * to game keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/web/PageKeys.h"
#include "platform/web/PointerInput.h"

namespace {

// The script is declared before the input that refers to it, so it is constructed first and
// destroyed last. The second callback gives the page height used to turn y upside down.
struct Pointer : ::testing::Test {
    df::ScriptedInput script;
    df::PointerInput input{[this]() -> df::ScriptedInput& { return script; }, [] { return 720.0f; }};
};

}  // namespace

TEST_F(Pointer, PressesHoldsAndReleasesFrameByFrameWithTheOriginAtTheBottomLeft) {
    // The page measures y from the top and the game from the bottom: with a height of 720, a press
    // at y = 20 is seen at 700 and a release at y = 30 at 690. A frame without an event keeps the
    // last position and the hold; before the first event the pointer is at {0, 0}, not {0, 720}.
    const struct {
        const char* event;  // what the page sent before the frame
        glm::vec2 at;
        bool down, held;
        glm::vec2 seen;
    } frames[] = {
        {"", {0, 0}, false, false, {0, 0}},
        {"press", {100, 20}, true, true, {100, 700}},
        {"move", {160, 20}, false, true, {160, 700}},
        {"", {0, 0}, false, true, {160, 700}},
        {"release", {170, 30}, false, false, {170, 690}},
        {"", {0, 0}, false, false, {170, 690}},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.event);
        if (std::string(f.event) == "press") input.Press(f.at);
        if (std::string(f.event) == "move") input.Move(f.at);
        if (std::string(f.event) == "release") input.Release(f.at);
        const df::InputFrame frame = input.Poll();
        EXPECT_EQ(frame.pointerDown, f.down);
        EXPECT_EQ(frame.pointerHeld, f.held);
        EXPECT_EQ(frame.pointer, f.seen);
    }
}

TEST_F(Pointer, ATapThatEndsBetweenTwoFramesIsStillAPress) {
    input.Press({640, 360});
    input.Release({640, 360});
    // Both events came before this poll, yet it reports only the press; the release is held back
    // for the next one, so controls that act on release see both phases.
    const df::InputFrame tap = input.Poll();
    EXPECT_TRUE(tap.pointerDown);
    EXPECT_TRUE(tap.pointerHeld);
    const df::InputFrame next = input.Poll();
    EXPECT_FALSE(next.pointerDown);
    EXPECT_FALSE(next.pointerHeld);
}

TEST_F(Pointer, TheConsolesQueuedInputRunsFirstAndKeysArriveOnce) {
    script.Tap({5, 5});
    input.Press({300, 300});
    input.PressKey(df::Key::Alpha1);
    // The scripted tap fills two frames. The page's press and key wait through them and come out
    // whole in the third, with y at 720 - 300 = 420.
    EXPECT_EQ(input.Poll().pointer, glm::vec2(5, 5));
    EXPECT_EQ(input.Poll().pointer, glm::vec2(5, 5));
    const df::InputFrame mine = input.Poll();
    EXPECT_TRUE(mine.pointerDown);
    EXPECT_EQ(mine.pointer, glm::vec2(300, 420));
    EXPECT_EQ(mine.keysPressed, std::vector<df::Key>{df::Key::Alpha1});
    EXPECT_TRUE(input.Poll().keysPressed.empty());
}

TEST_F(Pointer, ACancelledTouchEndsItsPressWithoutAReleaseAndOneNoFrameSawNeverHappened) {
    input.Press({640, 360}, true);
    const df::InputFrame down = input.Poll();
    EXPECT_TRUE(down.pointerDown);
    EXPECT_TRUE(down.touch);
    input.Cancel();
    const df::InputFrame cancelled = input.Poll();
    EXPECT_TRUE(cancelled.pointerCancelled);
    EXPECT_FALSE(cancelled.pointerHeld);
    EXPECT_FALSE(input.Poll().pointerCancelled);

    input.Press({10, 10}, true);
    // No poll ran between press and cancel, so there is no press to take back and even the
    // cancelled flag stays off.
    input.Cancel();
    const df::InputFrame none = input.Poll();
    EXPECT_FALSE(none.pointerDown);
    EXPECT_FALSE(none.pointerHeld);
    EXPECT_FALSE(none.pointerCancelled);
}

TEST_F(Pointer, WheelAndSpreadAddUpToTheNextFrameAndAQuickPinchIsNotLost) {
    input.Wheel(1.0f);
    input.Wheel(0.5f);
    input.Press({100, 100});
    input.Pinch(true, 1.0f);
    input.Pinch(true, 1.5f);
    input.Pinch(true, 2.0f);
    df::InputFrame f = input.Poll();
    // Wheel steps add up, 1 + 0.5 = 1.5, while pinch values are ratios and multiply, 1 x 1.5 x 2 =
    // 3. A resting pinch therefore reads 1, not 0.
    EXPECT_FLOAT_EQ(f.wheel, 1.5f);
    EXPECT_TRUE(f.pinching);
    EXPECT_FLOAT_EQ(f.pinch, 3.0f);
    f = input.Poll();  // the fingers rest
    EXPECT_EQ(f.wheel, 0.0f);
    EXPECT_TRUE(f.pinching);
    EXPECT_EQ(f.pinch, 1.0f);
    // Spread, lifted and gone before the frame: that frame still pinches, the next does not.
    input.Pinch(true, 0.5f);
    input.Pinch(false, 1.0f);
    f = input.Poll();
    EXPECT_TRUE(f.pinching);
    EXPECT_FLOAT_EQ(f.pinch, 0.5f);
    EXPECT_FALSE(input.Poll().pinching);
}

TEST_F(Pointer, AKeyIsHeldFromItsDownToItsUpOrUntilThePageLosesTheFocus) {
    input.PressKey(df::Key::Left);
    input.ReleaseKey(df::Key::Left);
    // Down and up between two frames: the frame still sees it pressed and held.
    df::InputFrame quick = input.Poll();
    EXPECT_EQ(quick.keysHeld, std::vector<df::Key>{df::Key::Left});
    EXPECT_TRUE(input.Poll().keysHeld.empty());
    input.PressKey(df::Key::Right);
    input.Poll();
    // This is the second poll since the key went down: it is still held, but its press was already
    // handed out by the first.
    EXPECT_EQ(input.Poll().keysHeld, std::vector<df::Key>{df::Key::Right});
    EXPECT_TRUE(input.Poll().keysPressed.empty());
    input.ReleaseKeys();
    EXPECT_TRUE(input.Poll().keysHeld.empty());
}

// Both backends read their gamepad and hand it over once a frame; the same edges come out.
TEST_F(Pointer, AGamepadsButtonsPressOnceWhileDownAndItsStickRestsInsideTheDeadZone) {
    struct Case {
        const char* what;
        df::GamepadReading reading;
        std::vector<df::Key> pressed;
        float stickX;
    };
    // The stick is slightly off centre, as a real one is at rest, and must still read as 0.
    df::GamepadReading rest;
    rest.connected = true;
    rest.stick = {0.2f, -0.1f};
    df::GamepadReading a = rest;
    a.a = true;
    df::GamepadReading shoulders = a;
    shoulders.leftShoulder = shoulders.rightShoulder = true;
    shoulders.stick = {1.0f, 0.0f};
    df::GamepadReading half = rest;
    // What lies past the dead zone is rescaled to run from 0 to 1. The point midway between the
    // zone's edge and 1 therefore reads 0.5 whatever the zone's size, and the sign is kept.
    half.stick = {-(df::GamepadEdges::kDeadZone + 1.0f) / 2.0f, 0.0f};
    // The buttons stay set in this reading; only connected is false. It must count as nothing
    // down, which is why plugging back in presses all three again.
    df::GamepadReading gone = shoulders;
    gone.connected = false;
    const Case cases[] = {
        {"resting, a little off centre", rest, {}, 0.0f},
        {"A goes down", a, {df::Key::PadPress}, 0.0f},
        {"A still down, shoulders too, stick all the way",
         shoulders,
         {df::Key::PadPrevious, df::Key::PadNext},
         1.0f},
        {"halfway past the dead zone", half, {}, -0.5f},
        {"unplugged with everything down", gone, {}, 0.0f},
        {"plugged back in", shoulders, {df::Key::PadPress, df::Key::PadPrevious, df::Key::PadNext}, 1.0f},
    };
    // The cases share one input and depend on their order: each expected press is a change from
    // the reading before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input.SetGamepad(c.reading);
        const df::InputFrame f = input.Poll();
        EXPECT_EQ(f.keysPressed, c.pressed);
        EXPECT_NEAR(f.stick.x, c.stickX, 1e-5f);
        EXPECT_EQ(std::count(f.keysHeld.begin(), f.keysHeld.end(), df::Key::PadPress),
                  c.reading.connected && c.reading.a ? 1 : 0);
    }
}

TEST(PageKeys, ThePagesNamesForKeysAreTheGamesKeys) {
    const struct {
        const char* code;
        std::optional<df::Key> key;
    } cases[] = {
        {"Tab", df::Key::Tab},
        {"Shift+Tab", df::Key::BackTab},
        {"Enter", df::Key::Enter},
        {"NumpadEnter", df::Key::Enter},
        {"Space", df::Key::Space},
        {"ArrowLeft", df::Key::Left},
        {"+", df::Key::Plus},
        {"=", df::Key::Plus},
        {"-", df::Key::Minus},
        // A page has nothing to quit to: its Escape only goes back.
        {"Escape", df::Key::Back},
        {"KeyQ", std::nullopt},
        {"", std::nullopt},
    };
    // Comparing optionals makes an unknown or empty name fail unless it yields no key at all.
    for (const auto& c : cases) EXPECT_EQ(df::KeyOfPageCode(c.code), c.key) << c.code;
}
