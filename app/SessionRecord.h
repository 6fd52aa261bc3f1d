#pragma once
#include <cstdint>
#include <cstdio>
#include <deque>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Input.h"

namespace app {

// What the player did in a session, written as a console script that plays it again: the seed,
// the store as the session found it and the clock's reading, then each frame's input as pointer,
// key and input lines with `frames N` (or `step DT`, for frames of a free-running window) between
// them, and every game second a `checkpoint` with the store's hash as it was then.
//
// A replay is exact when the game is: the same seed, store and clock readings and the same input
// in the same frames of the same lengths give the same store. A record kept from the start of the
// session (--record) is exact; the last minutes kept in memory start at a cut, where the game
// starts afresh over the store as it was then, so what only lived in the scene (a colleague half
// way to the planner) is not there and a checkpoint may tell the difference.
class SessionRecord {
public:
    // The memory keeps at most kRecentSeconds of the session's frames, and at least a cut's
    // length less once there has been that much.
    static constexpr double kRecentSeconds = 300.0;
    static constexpr double kCutSeconds = 60.0;

    explicit SessionRecord(uint64_t seed);
    ~SessionRecord();
    SessionRecord(const SessionRecord&) = delete;
    SessionRecord& operator=(const SessionRecord&) = delete;

    // The record of this run, for whoever must write it out in a hurry (the crash handler); null
    // when there is none.
    static SessionRecord* Current();

    // Writes the whole session to the file as it goes, each frame's lines flushed as the frame
    // ends. Call before Begin. False with why when the file cannot be written.
    bool WriteTo(const std::string& path, std::string& why);
    // The session starts: the store as the game finds it before its first scene, the clock's
    // reading then and the window's size in pixels.
    void Begin(const df::PreferenceStore& store, const df::LocalDateTime& now, glm::ivec2 window,
               std::optional<glm::vec2> layout = std::nullopt);

    // What the next frame polled, in the game's layout units.
    void Input(const df::InputFrame& frame);
    // The clock as the game read it during the frame.
    void ClockRead(const df::LocalDateTime& now);
    // The window's size in pixels as the frame saw it and, where the game does not lay out 720
    // units high (a page lays out in CSS pixels), its layout; a change is a resize.
    void WindowSize(glm::ivec2 size, std::optional<glm::vec2> layout = std::nullopt);
    // The frame has run: its length when it was not the fixed 1/60 s, and the game time after it.
    void FrameEnded(std::optional<float> length, double gameTime, const df::PreferenceStore& store);

    // A script that replays the last minutes (at most kRecentSeconds) from the store as it was
    // at the cut they start from. Cheap enough for a crash handler: it copies what is kept.
    std::string RecentScript() const;

    // The store's contents in one number: every key, type and exact value.
    static uint64_t StoreHash(const df::PreferenceStore& store);
    static std::string HashText(uint64_t hash);
    // The lines that give a replay this store wholesale.
    static std::string StoreLines(const df::PreferenceStore& store);

private:
    // The session between two cuts: the lines that start a replay at its cut, and the lines since.
    struct Span {
        std::string header;
        std::string body;
        double seconds = 0.0;
    };
    void Emit(const std::string& line);
    void FlushFrames();
    std::string FramesLine() const;
    std::string Start(const df::PreferenceStore& store, const std::string& why) const;
    void InputLines(const df::InputFrame& frame);
    std::string ResizeLine() const;

    uint64_t seed_;
    std::FILE* file_ = nullptr;
    bool begun_ = false;
    std::vector<std::string> frameLines_;  // the next frame's, until it ends
    uint64_t pendingFrames_ = 0;
    std::optional<float> pendingLength_;  // the length of the pending frames when not the fixed one
    df::InputFrame last_;
    df::LocalDateTime clock_;
    glm::ivec2 window_{0};
    std::optional<glm::vec2> layout_;
    int64_t lastSecond_ = 0;
    std::deque<Span> spans_;
};

}  // namespace app
