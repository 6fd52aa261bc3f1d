/*
 * Owns one process and the world on top of it, and advances that world in one of two ways: it
 * steps the frames itself, or, with external frames, it only notes targets that an outside loop
 * works off while Waiting is true. Every launch passes through Open, which wires input, screen
 * size and the caller's setup into the new world. Restart takes world and process down in that
 * order, carries the services over and opens again, so the recorders behind the Take functions
 * keep their entries.
 */
#include "app/HeadlessGame.h"

#include <algorithm>
#include <cassert>

#include "app/SessionRecord.h"
#include "platform/audio/Sound.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/FakeAdsSdk.h"
#include "platform/headless/FakeAndroid.h"
#include "platform/services/Screen.h"

namespace app {

namespace {
// As World::StepSeconds: absorbs the rounding of frame times so "wait 1" is exactly 60 frames.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

// A window of 1920 x 1080 gives 720 * 1920 / 1080 = 1280 units of width. The height must not be
// zero, as it is the divisor.
glm::vec2 LayoutSize(glm::vec2 window) {
    return {kLayoutHeight * window.x / window.y, kLayoutHeight};
}

HeadlessGame::HeadlessGame(df::Process::Services services, Starter start, Relaunch relaunch)
    : start_(std::move(start)), relaunch_(std::move(relaunch)) {
    // Restart hands *services.log to the relaunch function, so there has to be a log from the
    // first launch on.
    if (!services.log) services.log = std::make_unique<df::Log>();
    Open(std::move(services));
}

HeadlessGame::~HeadlessGame() {
    // The world's sound sources hand their voices back to the process's device on the way out.
    world_.reset();
    process_.reset();
}

std::unique_ptr<df::PreferenceStore> HeadlessGame::KeepStore(std::unique_ptr<df::PreferenceStore> store,
                                                             df::Log&) {
    return store;
}

void HeadlessGame::Open(df::Process::Services services) {
    // The Take functions cast to these types without a check of their own. The assertion is gone
    // when NDEBUG is defined, so the caller has to keep to this in each build.
    assert(dynamic_cast<df::RecordingSoundDevice*>(services.sound.get()) &&
           dynamic_cast<df::RecordingLinkOpener*>(services.links.get()) &&
           dynamic_cast<df::RecordingShareSheet*>(services.share.get()));
    process_ = std::make_unique<df::Process>(std::move(services));
    world_ = std::make_unique<df::World>(*process_);
    // Nothing is drawn headless, but the screen's captures still land once the frame is over.
    world_->renderHook = [process = process_.get()] { process->Display().FrameRendered(process->Storage()); };
    // Nobody looks at a frame until a console line asks about it; a window's or a page's setup
    // draws every frame and says so.
    world_->SetEveryFrameSeen(false);
    // The script belongs to the world, so the input needs the new pointer after every launch.
    input_.SetScript(&world_->Script());
    world_->SetInputSource(&input_);
    // A size set by Resize outlives the world it was set on and is applied again before the setup
    // runs.
    if (screen_) world_->SetScreenSize(*screen_);
    if (setup_) setup_(*world_, *process_);
    // The targets were counted on the old world's frames and clock; left standing, they could hold
    // the console on a fresh one.
    waitFrame_ = 0;
    waitTime_ = 0.0;
    waitInput_ = false;
    frameLengthUntil_ = 0;
}

void HeadlessGame::SetWorldSetup(WorldSetup setup) {
    setup_ = std::move(setup);
    if (setup_) setup_(*world_, *process_);
}

bool HeadlessGame::Waiting() const {
    // No frame runs after a quit, so a wait still open would never end.
    if (QuitRequested()) return false;
    const df::FrameTime& t = world_->Time();
    return t.frameCount < waitFrame_ || t.time < waitTime_ || (waitInput_ && !world_->Script().Empty());
}

void HeadlessGame::Start() {
    start_(*world_);
}

void HeadlessGame::Restart(const std::function<void(df::PreferenceStore&)>& between,
                           std::optional<uint64_t> seed) {
    world_.reset();
    df::Process::Services services = process_->Release();
    if (seed) services.random = std::make_unique<df::SeededRandom>(*seed);
    process_.reset();
    services.store->Save();
    // The store was saved before this call, not after it. A function that writes here has to save
    // for itself, as Begin does, because the relaunch function may close this store and open it
    // again from disk.
    if (between) between(*services.store);
    services.store = relaunch_(std::move(services.store), *services.log);
    Open(std::move(services));
    Start();
}

void HeadlessGame::Begin(uint64_t seed) {
    Restart(
        [this](df::PreferenceStore& store) {
            for (const std::string& key : store.Keys()) store.Remove(key);
            for (const auto& [key, value] : recordedStore_.Values()) {
                if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
                if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
                if (const std::string* t = std::get_if<std::string>(&value)) store.SetString(key, *t);
            }
            store.Save();
        },
        seed);
    // Cleared only now, because the function given to Restart reads these values while the restart
    // runs.
    recordedStore_.Clear();
    input_.Replay().Engage();
}

void HeadlessGame::RecordPlayer(df::InputSource& player, bool readsScript, SessionRecord& record,
                                glm::ivec2 window, std::optional<glm::vec2> layout) {
    // Only pointers are kept, so the player and the record must live as long as frames are polled.
    input_.SetPlayer(&player, readsScript);
    input_.SetRecord(&record);
    record.Begin(process_->Store(), process_->Time().Now(), window, layout);
}

void HeadlessGame::StepFrames(float length, uint64_t count) {
    if (externalFrames_) {
        frameLength_ = length;
        // At frame 100 with no wait pending, a count of 30 gives 130: the frames begun at counts
        // 100 to 129 get this length, and the wait ends with them.
        frameLengthUntil_ = std::max(waitFrame_, world_->Time().frameCount) + count;
        waitFrame_ = frameLengthUntil_;
        return;
    }
    for (uint64_t i = 0; i < count && !QuitRequested(); ++i) world_->Step(length);
    world_->Present();
}

std::optional<float> HeadlessGame::FrameLength() const {
    if (world_->Time().frameCount < frameLengthUntil_) return frameLength_;
    return std::nullopt;
}

void HeadlessGame::Resize(glm::ivec2 size, std::optional<glm::vec2> layout) {
    screen_ = layout ? *layout : LayoutSize(glm::vec2(size));
    world_->SetScreenSize(*screen_);
    if (resizeHook) resizeHook(size);
}

void HeadlessGame::Frames(uint64_t count) {
    if (externalFrames_) {
        // The later target wins: at frame 100, asking for 60 leaves a wait until 200 as it is.
        waitFrame_ = std::max(waitFrame_, world_->Time().frameCount + count);
        return;
    }
    for (uint64_t i = 0; i < count && !QuitRequested(); ++i) world_->Step();
    world_->Present();
}

void HeadlessGame::Seconds(double seconds) {
    // At time 2, one second more ends at 2.9999999, so a sum of frame times a hair short of 3
    // costs no extra frame.
    const double end = world_->Time().time + seconds - kTimeEpsilon;
    if (externalFrames_) {
        waitTime_ = std::max(waitTime_, end);
        return;
    }
    while (world_->Time().time < end && !QuitRequested() && !world_->Paused()) world_->Step();
    world_->Present();
}

void HeadlessGame::DrainInput() {
    if (externalFrames_) {
        waitInput_ = true;
        return;
    }
    while (!world_->Script().Empty() && !QuitRequested()) world_->Step();
    world_->Present();
}

std::vector<std::string> HeadlessGame::TakeSounds(size_t* dropped) {
    std::vector<std::string> labels;
    for (auto& play : static_cast<df::RecordingSoundDevice&>(process_->Sound()).TakeNew(dropped))
        labels.push_back(std::move(play.source));
    return labels;
}

std::vector<std::string> HeadlessGame::TakeOpened(size_t* dropped) {
    return static_cast<df::RecordingLinkOpener&>(process_->Links()).opened.TakeNew(dropped);
}

std::vector<df::ShareSheet::Request> HeadlessGame::TakeShared(size_t* dropped) {
    return static_cast<df::RecordingShareSheet&>(process_->Share()).shared.TakeNew(dropped);
}

std::vector<std::string> HeadlessGame::TakeLog(size_t* dropped) {
    return process_->Log().TakeNew(dropped);
}

std::vector<df::AdLoad> HeadlessGame::TakeAdLoads() {
    const df::FakeAdsSdk* ads = StandInAds();
    if (!ads) return {};
    const auto& loads = ads->Loads();
    // With 3 seen and 5 recorded, the last two are returned. The count is kept across relaunches,
    // so it relies on the same ads service being carried over and on its list never shrinking.
    std::vector<df::AdLoad> fresh(loads.begin() + static_cast<std::ptrdiff_t>(adLoadsSeen_), loads.end());
    adLoadsSeen_ = loads.size();
    return fresh;
}

df::FakeAdsSdk* HeadlessGame::StandInAds() {
    return dynamic_cast<df::FakeAdsSdk*>(&process_->Ads());
}

df::FakeAndroid* HeadlessGame::StandInPhone() {
    // A process without an Android service gives null here, and the cast passes that on.
    return dynamic_cast<df::FakeAndroid*>(process_->Android());
}

}  // namespace app
