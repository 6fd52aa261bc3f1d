#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameInput.h"
#include "platform/core/Process.h"
#include "platform/core/World.h"
#include "platform/services/Links.h"
#include "platform/store/MemoryPreferenceStore.h"

namespace df {
class RecordingSoundDevice;
class FakeAdsSdk;
class FakeAndroid;
struct AdLoad;
}  // namespace df

namespace app {

class SessionRecord;

// The game lays out its screen 720 units high, as wide as the window's shape makes it: a 1280 x 720
// window is laid out pixel for pixel, a full HD screen scaled by 1.5, and the camera's rays keep
// the shape of the picture drawn.
constexpr float kLayoutHeight = 720.0f;
glm::vec2 LayoutSize(glm::vec2 window);

// The game without a window: one process with its world, run at fixed 1/60 s frames, and
// relaunched over the same store on request. It also keeps what the console reports "since the
// last time it was asked": the recorders live as long as the game, across relaunches.
class HeadlessGame {
public:
    // Opens the first scene of the game in a fresh world.
    using Starter = std::function<void(df::World&)>;
    // Takes the store of the process that ended and gives the one the next process starts with:
    // the same object for a store in memory; closed and opened again for one on disk.
    using Relaunch =
        std::function<std::unique_ptr<df::PreferenceStore>(std::unique_ptr<df::PreferenceStore>, df::Log&)>;

    // services must carry a log and the recording sound device, link opener and share sheet.
    HeadlessGame(df::Process::Services services, Starter start, Relaunch relaunch = KeepStore);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    static std::unique_ptr<df::PreferenceStore> KeepStore(std::unique_ptr<df::PreferenceStore> store,
                                                          df::Log&);

    // The program's start: the first scene opens at once.
    void Start();
    // Ends the process (world gone, statics reset) and starts a fresh one over the same store.
    // `between` runs on the store once the old process is gone and before the new one reads it.
    // A seed gives the new process a random source of its own, as a program started with it has.
    void Restart(const std::function<void(df::PreferenceStore&)>& between = nullptr,
                 std::optional<uint64_t> seed = std::nullopt);
    // A record's start: the process ends, the store becomes what RecordedStore holds (which is
    // then emptied) and a fresh process starts over it with a random source seeded anew, as the
    // recorded program started; the record's input stands for the player's from then on.
    void Begin(uint64_t seed);
    df::MemoryPreferenceStore& RecordedStore() { return recordedStore_; }
    GameInput& Input() { return input_; }
    // The player's input (readsScript: it runs the console's queued input itself) reaches the
    // game and the record, which starts from the store and clock as the game finds them: call it
    // before Start.
    void RecordPlayer(df::InputSource& player, bool readsScript, SessionRecord& record, glm::ivec2 window,
                      std::optional<glm::vec2> layout = std::nullopt);

    df::World& World() { return *world_; }
    df::Process& Process() { return *process_; }

    // These run frames that nobody draws; once they have run, the last one is brought up to what
    // a drawn frame would show (World::Present), so whatever the console asks next sees it.
    // Fixed frames, stopping early once the game asks to quit.
    void Frames(uint64_t count);
    // Frames until at least the given game seconds have passed, as World::StepSeconds counts them;
    // none while game time is paused.
    void Seconds(double seconds);
    // Runs frames until the scripted input queued so far has been read.
    void DrainInput();
    // Frames of the given length each, as a window that runs free had them.
    void StepFrames(float length, uint64_t count);
    // The length a frame from outside must have now, while StepFrames holds it.
    std::optional<float> FrameLength() const;
    // A record's window (or canvas) becomes size pixels, laid out at layout (by default 720 units
    // high, as a desktop window is): the game lays out at it from then on, and a window with a
    // resizeHook is asked to take the size.
    void Resize(glm::ivec2 size, std::optional<glm::vec2> layout = std::nullopt);
    std::function<void(glm::ivec2)> resizeHook;
    // What the last Resize laid out at; nothing before one.
    std::optional<glm::vec2> RecordedLayout() const { return screen_; }
    bool QuitRequested() const { return process_->QuitRequested(); }

    // Frames that come from outside (a window's or a browser's loop, which must never block):
    // Frames, Seconds and DrainInput then run nothing themselves; they start a wait that ends as
    // those frames pass, and the console reads on once Waiting() is false.
    void SetExternalFrames(bool external) { externalFrames_ = external; }
    bool Waiting() const;
    // Called for every world the game opens, at once for the current one: where a window wires
    // its input and its renderer into the frame.
    using WorldSetup = std::function<void(df::World&, df::Process&)>;
    void SetWorldSetup(WorldSetup setup);
    // One line about the drawing since the last call; empty without a window.
    std::function<std::string()> renderReport;

    // What happened since the previous call of the same function; dropped (when given) receives
    // how many more entries the recorder's bound let go before they were taken.
    std::vector<std::string> TakeSounds(size_t* dropped = nullptr);
    std::vector<std::string> TakeOpened(size_t* dropped = nullptr);
    std::vector<df::ShareSheet::Request> TakeShared(size_t* dropped = nullptr);
    std::vector<std::string> TakeLog(size_t* dropped = nullptr);
    std::vector<df::AdLoad> TakeAdLoads();

    // The stand-ins a script drives; null when the process was given other services.
    df::FakeAdsSdk* StandInAds();
    df::FakeAndroid* StandInPhone();

private:
    void Open(df::Process::Services services);

    Starter start_;
    Relaunch relaunch_;
    std::unique_ptr<df::Process> process_;
    std::unique_ptr<df::World> world_;
    WorldSetup setup_;
    bool externalFrames_ = false;
    uint64_t waitFrame_ = 0;
    double waitTime_ = 0.0;
    bool waitInput_ = false;
    float frameLength_ = 0.0f;
    uint64_t frameLengthUntil_ = 0;  // the frame count StepFrames holds the length until
    std::optional<glm::vec2> screen_;
    GameInput input_;
    df::MemoryPreferenceStore recordedStore_;
    size_t adLoadsSeen_ = 0;
};

}  // namespace app
