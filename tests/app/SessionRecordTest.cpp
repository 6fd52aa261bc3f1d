#include "app/SessionRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "ConsoleFixture.h"
#include "app/SessionClock.h"
#include "platform/core/Random.h"
#include "platform/fake/TestServices.h"
#include "platform/store/MemoryPreferenceStore.h"

using console_fixture::ConsoleRig;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines after the header that begins the replay.
std::vector<std::string> Body(const std::string& script) {
    std::vector<std::string> lines = Lines(script);
    size_t start = 0;
    while (start < lines.size() && lines[start].rfind("resize ", 0) != 0) ++start;
    return {lines.begin() + static_cast<std::ptrdiff_t>(start + 1), lines.end()};
}

uint64_t FramesIn(const std::vector<std::string>& lines) {
    uint64_t frames = 0;
    for (const std::string& line : lines)
        if (line.rfind("frames ", 0) == 0) frames += std::stoull(line.substr(7));
    return frames;
}

df::InputFrame Frame(std::function<void(df::InputFrame&)> change) {
    df::InputFrame f;
    change(f);
    df::HoldPressedKeys(f);
    return f;
}

void ExpectSameFrame(const df::InputFrame& got, const df::InputFrame& want, size_t index) {
    SCOPED_TRACE("frame " + std::to_string(index));
    EXPECT_EQ(got.pointerDown, want.pointerDown);
    EXPECT_EQ(got.pointerHeld, want.pointerHeld);
    EXPECT_EQ(got.pointerCancelled, want.pointerCancelled);
    EXPECT_EQ(got.touch, want.touch);
    EXPECT_EQ(got.pointer, want.pointer);
    EXPECT_EQ(got.keysPressed, want.keysPressed);
    std::vector<df::Key> a = got.keysHeld, b = want.keysHeld;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    EXPECT_EQ(got.stick, want.stick);
    EXPECT_EQ(got.focusLost, want.focusLost);
    EXPECT_EQ(got.focusGained, want.focusGained);
    EXPECT_EQ(got.wheel, want.wheel);
    EXPECT_EQ(got.pinching, want.pinching);
    EXPECT_EQ(got.pinch, want.pinch);
}

}  // namespace

// Every kind of input a player gives, recorded and played back through the console's lines: the
// replay polls the very frames the recording polled, frame for frame.
TEST(SessionRecord, InputReplaysFrameForFrame) {
    using df::Key;
    const glm::vec2 a{100.25f, 200.5f}, b{0.1f, 719.9f};
    const std::vector<df::InputFrame> frames = {
        Frame([&](df::InputFrame& f) { f.pointer = a; }),
        // A click shorter than a frame, then a press held over a drag and released.
        Frame([&](df::InputFrame& f) { f.pointer = a, f.pointerDown = true, f.pointerHeld = true; }),
        Frame([&](df::InputFrame& f) { f.pointer = a; }),
        Frame([&](df::InputFrame& f) { f.pointer = b, f.pointerDown = true, f.pointerHeld = true; }),
        Frame([&](df::InputFrame& f) { f.pointer = a, f.pointerHeld = true; }),
        Frame([&](df::InputFrame& f) { f.pointer = a, f.pointerHeld = true; }),
        // Released and pressed again within one frame.
        Frame([&](df::InputFrame& f) { f.pointer = b, f.pointerDown = true, f.pointerHeld = true; }),
        Frame([&](df::InputFrame& f) { f.pointer = b, f.pointerCancelled = true; }),
        // Keys: a tap, the same key twice in a frame, an arrow held over frames, one held unpressed.
        Frame([&](df::InputFrame& f) {
            f.pointer = b, f.keysPressed = {Key::Escape, Key::Left};
        }),
        Frame([&](df::InputFrame& f) {
            f.pointer = b, f.keysPressed = {Key::Tab, Key::Tab}, f.keysHeld = {Key::Left};
        }),
        Frame([&](df::InputFrame& f) {
            f.pointer = b, f.keysHeld = {Key::Left, Key::Up};
        }),
        Frame([&](df::InputFrame& f) { f.pointer = b, f.keysPressed = {Key::Keypad2}; }),
        // The wheel, the focus, the stick, a touch and a pinch.
        Frame([&](df::InputFrame& f) { f.pointer = b, f.wheel = -0.375f, f.focusLost = true; }),
        Frame([&](df::InputFrame& f) {
            f.pointer = b, f.focusGained = true, f.stick = {0.3f, -1.0f};
        }),
        Frame([&](df::InputFrame& f) {
            f.touch = true, f.pointer = a, f.pointerDown = true, f.pointerHeld = true;
        }),
        Frame([&](df::InputFrame& f) { f.touch = true, f.pointer = a, f.pinching = true, f.pinch = 1.1f; }),
        Frame([&](df::InputFrame& f) { f.touch = true, f.pointer = a, f.pinching = true; }),
        Frame([&](df::InputFrame& f) { f.touch = true, f.pointer = a, f.pinching = true, f.pinch = 0.9f; }),
        Frame([&](df::InputFrame& f) { f.touch = true, f.pointer = a; }),
        Frame([&](df::InputFrame& f) { f.pointer = a; }),
        Frame([&](df::InputFrame& f) { f.pointer = a; }),
        Frame([&](df::InputFrame& f) { f.pointer = a; }),
    };
    df::MemoryPreferenceStore store;
    std::string script;
    {
        app::SessionRecord record(1);
        record.Begin(store, {}, {1280, 720});
        for (const df::InputFrame& f : frames) {
            record.Input(f);
            record.FrameEnded(std::nullopt, 0.0, store);
        }
        script = record.RecentScript();
    }
    // The quiet frames at the end are counted, not written one by one.
    EXPECT_EQ(Lines(script).back(), "frames 3");

    ConsoleRig rig;
    size_t polled = 0;
    int number = 0;
    for (const std::string& line : Body(script)) {
        if (line.rfind("frames ", 0) != 0) {
            ASSERT_TRUE(rig.console->Execute(++number, line)) << line;
            ASSERT_EQ(rig.out.str(), "") << line;
            continue;
        }
        for (uint64_t n = std::stoull(line.substr(7)); n > 0; --n, ++polled) {
            ASSERT_LT(polled, frames.size());
            ExpectSameFrame(rig.game->Input().Poll(), frames[polled], polled);
        }
    }
    EXPECT_EQ(polled, frames.size());
}

// Frames of a free-running window keep their lengths; each game second ends with the store's hash.
TEST(SessionRecord, FrameLengthsAndCheckpoints) {
    df::MemoryPreferenceStore store;
    app::SessionRecord record(3);
    record.Begin(store, {}, {800, 600});
    double time = 0.0;
    for (float length : {0.5f, 0.25f, 0.25f, 0.3f}) {
        time += length;
        if (time > 0.9) store.SetInt("late", 1);
        record.FrameEnded(length, time, store);
    }
    record.WindowSize({1024, 600});
    record.FrameEnded(std::nullopt, time + 1.0 / 60.0, store);
    record.WindowSize({1024, 600});
    record.FrameEnded(std::nullopt, time + 2.0 / 60.0, store);
    record.WindowSize({1920, 1080}, glm::vec2(960.0f, 540.5f));
    record.FrameEnded(std::nullopt, time + 3.0 / 60.0, store);
    const std::vector<std::string> body = Body(record.RecentScript());
    const std::vector<std::string> want = {
        "step 0.5 1",
        "step 0.25 2",
        "checkpoint 1 " + app::SessionRecord::HashText(app::SessionRecord::StoreHash(store)),
        "step 0.3 1",
        "resize 1024 600",
        "frames 2",
        "resize 1920 1080 960 540.5",
        "frames 1"};
    EXPECT_EQ(body, want);
}

// The memory holds the last minutes from a cut, with the store as it was there, however long the
// session ran.
TEST(SessionRecord, RecentScriptStartsAtTheLastCutWithinFiveMinutes) {
    df::MemoryPreferenceStore store;
    app::SessionRecord record(9);
    record.Begin(store, {}, {1280, 720});
    const uint64_t total = 7 * 60 * 60 + 30;  // seven minutes and a half of 1/60 s frames
    uint64_t cutAt = 0;
    for (uint64_t frame = 1; frame <= total; ++frame) {
        store.SetInt("frame", static_cast<int>(frame));
        if (frame % 600 == 0)
            record.Input(Frame([&](df::InputFrame& f) { f.keysPressed = {df::Key::Space}; }));
        record.FrameEnded(std::nullopt, static_cast<double>(frame) / 60.0, store);
    }
    const std::string script = record.RecentScript();
    EXPECT_NE(script.find("from game second"), std::string::npos);
    EXPECT_EQ(script.find("begin 9"), script.rfind("begin 9")) << "one start only";
    // The header's store is the one at the cut; the frames since it are every frame up to now.
    const std::vector<std::string> lines = Lines(script);
    const auto stored = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("store int \"frame\" ", 0) == 0;
    });
    ASSERT_NE(stored, lines.end());
    cutAt = std::stoull(stored->substr(std::strlen("store int \"frame\" ")));
    EXPECT_EQ(FramesIn(Body(script)), total - cutAt);
    EXPECT_LE(total - cutAt, 5u * 60 * 60);
    EXPECT_GE(total - cutAt, 4u * 60 * 60);
    // Cuts fall at a minute of frames; the replay's checkpoints go on from the cut's game second.
    EXPECT_EQ(cutAt % 3600, 0u);
    EXPECT_NE(script.find("checkpoint " + std::to_string(cutAt / 60 + 1) + " "), std::string::npos);
    EXPECT_EQ(script.find("checkpoint " + std::to_string(cutAt / 60) + " "), std::string::npos);
}

// The store a record starts from comes back exactly, whatever its values hold; the hash tells apart
// what a read would tell apart.
TEST(SessionRecord, StoreComesBackExactlyAndTheHashSeesEveryBit) {
    df::MemoryPreferenceStore store;
    store.SetFloat("tenth", 0.1f);
    store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store.SetFloat("big", std::numeric_limits<float>::max());
    store.SetFloat("negative zero", -0.0f);
    store.SetFloat("inf", std::numeric_limits<float>::infinity());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetInt("min", std::numeric_limits<int>::min());
    store.SetString("quotes", "say \"hi\" \\ back\\");
    store.SetString("lines", "one\ntwo\r\n");
    store.SetString("", "");
    store.SetString("tab\tand \xc3\xa9", "# not a comment");
    store.SetString("key\nwith a line", "x");
    store.SetString("nul", std::string("a\0b", 3));
    const std::string lines = app::SessionRecord::StoreLines(store);

    ConsoleRig rig;
    rig.game->Process().Store().SetInt("left over", 1);
    EXPECT_EQ(rig.Run(lines + "begin 7\n"), "");
    const df::PreferenceStore& back = rig.game->Process().Store();
    EXPECT_EQ(back.Keys(), store.Keys());
    for (const std::string& key : store.Keys()) {
        SCOPED_TRACE(key);
        ASSERT_EQ(back.TypeOf(key), store.TypeOf(key));
        if (store.TypeOf(key) == df::PreferenceStore::Type::Float) {
            const float x = store.GetFloat(key, 1.0f), y = back.GetFloat(key, 2.0f);
            EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0);
        } else {
            EXPECT_EQ(back.GetString(key, "?"), store.GetString(key, "?"));
            EXPECT_EQ(back.GetInt(key, 5), store.GetInt(key, 5));
        }
    }
    const std::string hash = app::SessionRecord::HashText(app::SessionRecord::StoreHash(store));
    EXPECT_EQ(rig.Run("storehash\ncheckpoint 4 " + hash + "\n"), hash + "\n");
    // The random source starts over from the seed, as the recorded program's did.
    df::SeededRandom fresh(7);
    EXPECT_EQ(rig.game->Process().Rng().Range(0, 1 << 30), fresh.Range(0, 1 << 30));

    const struct {
        const char* what;
        std::function<void(df::PreferenceStore&)> change;
    } changes[] = {
        {"a float's sign", [](df::PreferenceStore& s) { s.SetFloat("negative zero", 0.0f); }},
        {"a type", [](df::PreferenceStore& s) { s.SetInt("tenth", 0); }},
        {"a missing key", [](df::PreferenceStore& s) { s.Remove(""); }},
        {"bytes moved between key and value",
         [](df::PreferenceStore& s) {
             s.Remove("quotes");
             s.SetString("quotes\"", "say \"hi\" \\ back");
         }},
    };
    for (const auto& c : changes) {
        c.change(rig.game->Process().Store());
        const std::string out = rig.Run("checkpoint 4 " + hash + "\n");
        EXPECT_EQ(out.rfind("error: 1: checkpoint 4: the store's hash is ", 0), 0u) << c.what << ": " << out;
        EXPECT_NE(out.find("the record says " + hash), std::string::npos) << c.what;
        rig.Run(lines + "begin 7\n");
    }
}

// A replay's lines: frames of given lengths, the window's shape, the clock; and what they refuse.
TEST(SessionRecord, ReplayLinesHeadless) {
    ConsoleRig rig;
    df::World& world = rig.game->World();
    const double before = world.Time().time;
    EXPECT_EQ(rig.Run("step 0.05 3\nresize 1000 1000\n"), "");
    EXPECT_DOUBLE_EQ(world.Time().time - before, 3.0 * static_cast<double>(0.05f));
    EXPECT_EQ(world.ScreenSize(), glm::vec2(720.0f, 720.0f));
    EXPECT_EQ(rig.Run("resize 1920 1080 960 540.5\n"), "");
    EXPECT_EQ(world.ScreenSize(), glm::vec2(960.0f, 540.5f));

    app::SessionClock clock(std::make_unique<df::FixedClock>());
    EXPECT_EQ(rig.Run("clock 2027-02-03 04:05:06\n"), "");
    EXPECT_EQ(clock.Now().year, 2027);
    EXPECT_EQ(clock.Now().second, 6);

    const struct {
        const char* line;
        const char* error;
    } refused[] = {
        {"step 2 1", "step: a frame's length in seconds, 0 to 1, not 2"},
        {"pointer down 1 x", "pointer: positions must be numbers"},
        {"key down f1", "key: unknown key f1"},
        {"input pinch 0", "input: touch 1|0"},
        {"store hex float 61 7f80", "store: not 8 hex digits: 7f80"},
        {"clock 2027-13-01 00:00:00", "clock: not a moment"},
        {"resize 0 10", "resize: a width and height"},
    };
    for (const auto& r : refused)
        EXPECT_EQ(rig.Run(std::string(r.line) + "\n").rfind(std::string("error: 1: ") + r.error, 0), 0u)
            << r.line;
    // A refused line leaves the input to the player: nothing engaged the replay.
    EXPECT_FALSE(rig.game->Input().Replay().Engaged());
}
