// Acting commands: they drive the game and print nothing when they work.
#include <cmath>

#include "app/Command.h"
#include "app/HeadlessGame.h"
#include "app/NodePath.h"
#include "app/NumberFormat.h"
#include "app/ReplayInput.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"

namespace app {

namespace {

// args[0] needs no size check here or in the commands below: Dispatch runs a command only when its
// number of words lies within the bounds of its table row.
Reply Frames(HeadlessGame& game, const Words& args) {
    uint64_t count = 0;
    if (!ParseUint64(args[0], count)) return Reply::Fail("frames: not a frame count: " + args[0]);
    game.Frames(count);
    return Reply::Done();
}

Reply Wait(HeadlessGame& game, const Words& args) {
    double seconds = 0.0;
    // The sign test alone is not enough: infinity is not below 0, and a NaN compares false with
    // everything, so both would get through without isfinite. Zero seconds is accepted.
    if (!ParseDouble(args[0], seconds) || seconds < 0.0 || !std::isfinite(seconds))
        return Reply::Fail("wait: not a number of seconds: " + args[0]);
    // The wait is counted in game time, which a pause holds still, so it is refused before any
    // frame runs. The frames command counts frames instead and has no such check.
    if (game.World().Paused()) return Reply::Fail("wait: game time is paused (resume, or run frames)");
    game.Seconds(seconds);
    return Reply::Done();
}

Reply Click(HeadlessGame& game, const Words& args) {
    PathResult found = ResolvePath(game.World(), args[0]);
    if (!found.node) return Reply::Fail(found.error);
    // Tested before the component, so an inactive node that is no button either is reported as not
    // active.
    if (!found.node->ActiveInHierarchy()) return Reply::Fail(args[0] + " is not active");
    auto* button = found.node->GetComponent<df::Button>();
    if (!button) return Reply::Fail(args[0] + " is not a button");
    // The press is only queued here; the single frame after it lets the game act on it, so that
    // the next command of the script sees the result.
    game.World().QueuePress(*button);
    game.Frames(1);
    return Reply::Done();
}

Reply Press(HeadlessGame& game, const Words& args) {
    df::Key key;
    // key has no value until KeyFromWord succeeds, so nothing may read it before this check has
    // passed.
    if (!KeyFromWord(args[0], key, false))
        return Reply::Fail("press: unknown key " + args[0] + " (keys: " + kKeyWords + ")");
    // Input commands share this pattern: the gesture is handed to the input script first, then
    // DrainInput runs the frames it needs before the command answers.
    game.World().Script().PressKey(key);
    game.DrainInput();
    return Reply::Done();
}

// An hour of frames: a drag is a gesture, and the frames it runs are not stopped early.
constexpr int kMaxDragFrames = 216000;

Reply Drag(HeadlessGame& game, const Words& args) {
    float x0, y0, x1, y1;
    int frames = 0;
    // The tests stop at the first bad number and leave the later variables unset, which is
    // harmless only because the function returns at once.
    if (!ParseFloat(args[0], x0) || !ParseFloat(args[1], y0) || !ParseFloat(args[2], x1) ||
        !ParseFloat(args[3], y1))
        return Reply::Fail("drag: positions must be numbers");
    if (!ParseInt(args[4], frames) || frames < 1)
        return Reply::Fail("drag: not a frame count of 1 or more: " + args[4]);
    // Kept apart from the check above so that the message can name the limit: 216000 frames pass,
    // 216001 are refused.
    if (frames > kMaxDragFrames)
        return Reply::Fail("drag: at most " + std::to_string(kMaxDragFrames) + " frames, not " + args[4]);
    game.World().Script().Drag({x0, y0}, {x1, y1}, frames);
    game.DrainInput();
    return Reply::Done();
}

Reply Wheel(HeadlessGame& game, const Words& args) {
    float notches = 0.0f;
    // Negative and fractional turns are valid, so only text that is no number, infinities and NaN
    // are refused.
    if (!ParseFloat(args[0], notches) || !std::isfinite(notches))
        return Reply::Fail("wheel: not a number of notches: " + args[0]);
    game.World().Script().Wheel(notches);
    game.DrainInput();
    return Reply::Done();
}

Reply Pinch(HeadlessGame& game, const Words& args) {
    float x = 0.0f, y = 0.0f, scale = 0.0f;
    int frames = 0;
    if (!ParseFloat(args[0], x) || !ParseFloat(args[1], y) || !std::isfinite(x) || !std::isfinite(y))
        return Reply::Fail("pinch: positions must be numbers");
    // The scale is a factor on the distance between the fingers: 2 doubles it, 0.5 halves it. Zero
    // or less would leave no distance to speak of and is refused.
    if (!ParseFloat(args[2], scale) || !std::isfinite(scale) || scale <= 0.0f)
        return Reply::Fail("pinch: not a spread above 0: " + args[2]);
    // The same upper bound as for a drag, but a malformed count and one out of range share a
    // single message.
    if (!ParseInt(args[3], frames) || frames < 1 || frames > kMaxDragFrames)
        return Reply::Fail("pinch: not a frame count from 1 to " + std::to_string(kMaxDragFrames) + ": " +
                           args[3]);
    game.World().Script().Pinch({x, y}, scale, frames);
    game.DrainInput();
    return Reply::Done();
}

Reply Place(HeadlessGame& game, const Words& args) {
    PathResult found = ResolvePath(game.World(), args[0]);
    if (!found.node) return Reply::Fail(found.error);
    glm::vec3 at;
    // All three coordinates, args[1] to args[3], are read into a local vector before the node is
    // touched, so a bad Z does not leave it moved in X and Y only.
    for (int i = 0; i < 3; ++i)
        if (!ParseFloat(args[1 + static_cast<size_t>(i)], at[i]) || !std::isfinite(at[i]))
            return Reply::Fail("place: not a coordinate: " + args[1 + static_cast<size_t>(i)]);
    found.node->SetPosition(at);
    return Reply::Done();
}

// The word "set" is passed along only to begin the error messages; the arguments are type, key and
// text in that order.
Reply Set(HeadlessGame& game, const Words& args) {
    return WriteStoreValue(game.Process().Store(), "set", args[0], args[1], args[2]);
}

// The console keeps a reference to the HeadlessGame alone, and the commands ask it for World() or
// Process() anew in every call, so they hold nothing that a restart could leave stale.
Reply Restart(HeadlessGame& game, const Words&) {
    game.Restart();
    return Reply::Done();
}

// Touches nothing in the game: the Stop reply makes Execute return false, which ends the loop in
// Run.
Reply Quit(HeadlessGame&, const Words&) {
    return Reply::Stop();
}

}  // namespace

// Parses the whole text before it writes, so a bad number leaves the key as it was. The type word
// must match exactly: "Int" is refused. Lives outside the unnamed namespace, so other files can
// call it with their own command name for the messages.
Reply WriteStoreValue(df::PreferenceStore& store, const std::string& command, const std::string& type,
                      const std::string& key, const std::string& text) {
    if (type == "int") {
        int value = 0;
        if (!ParseInt(text, value)) return Reply::Fail(command + ": not an int: " + text);
        store.SetInt(key, value);
    } else if (type == "float") {
        float value = 0.0f;
        if (!ParseFloat(text, value)) return Reply::Fail(command + ": not a float: " + text);
        store.SetFloat(key, value);
    } else if (type == "string") {
        store.SetString(key, text);
    } else {
        return Reply::Fail(command + ": the type must be int, float or string, not " + type);
    }
    return Reply::Done();
}

// Each row gives a flag (false here, true in AddQueries), the name, the arguments as shown in the
// usage, the help text, the fewest and the most arguments, and the function. The two counts must
// agree with what the function reads from args, since it indexes without checking.
void AddActions(CommandTable& table) {
    table.push_back({false, "frames", "N", "run N frames of 1/60 s", 1, 1, Frames});
    table.push_back(
        {false, "wait", "S", "run frames until S more seconds of game time have passed", 1, 1, Wait});
    table.push_back({false, "click", "PATH", "press the button at PATH, then run the frame", 1, 1, Click});
    table.push_back({false, "press", "KEY",
                     std::string("KEY is pressed in the next frame, which then runs; KEY is one of\n") +
                         kKeyWords +
                         "\n(pad-: a gamepad's A, B and shoulder buttons; B only closes the top panel)",
                     1, 1, Press});
    table.push_back({false, "drag", "X0 Y0 X1 Y1 N",
                     "pointer down at (X0, Y0), moved to (X1, Y1) over N frames (1 to " +
                         std::to_string(kMaxDragFrames) +
                         "), released;\npixels of a 1280 x 720 screen, origin bottom left",
                     5, 5, Drag});
    table.push_back({false, "wheel", "N",
                     "the mouse wheel turns N notches (fractions too; positive towards the office)\n"
                     "in the next frame, which then runs",
                     1, 1, Wheel});
    table.push_back({false, "pinch", "X Y S N",
                     "two fingers centred at (X, Y) spread to S times their distance over N frames\n"
                     "(S below 1 brings them together), then lift; the first finger is the pointer",
                     4, 4, Pinch});
    table.push_back(
        {false, "place", "PATH X Y Z", "move the node to that world position (no frame runs)", 4, 4, Place});
    // The value must arrive as one word: if it splits in two, there are four arguments and
    // Dispatch answers with the usage line.
    table.push_back({false, "set", "int|float|string KEY VALUE", "write the store directly", 3, 3, Set});
    table.push_back(
        {false, "restart", "", "end the process and start a fresh one over the same store", 0, 0, Restart});
    table.push_back({false, "quit", "", "stop reading the script", 0, 0, Quit});
}

}  // namespace app
