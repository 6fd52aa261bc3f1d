#pragma once
#include <memory>
#include <string>

#include "platform/audio/Sound.h"
#include "platform/core/Process.h"
#include "platform/core/World.h"
#include "platform/fake/TestServices.h"
#include "platform/services/Links.h"
#include "platform/services/Screen.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "scenes/Scenes.h"

// The real game in a headless world for tests: test services (in-memory store, seeded random,
// fixed clock, recording sound), the real scenes, fixed 1/60 s frames.
//
//   GameWorld g;                       // process + world, nothing loaded
//   g.store().SetInt("Level", 1);      // set up the store first if needed
//   g.Start();                         // the home screen, as the program starts
//   g.Click("StartBusiness");          // a tap on a button, then the frame runs to its end
//   g.Seconds(1.0);
struct GameWorld {
    explicit GameWorld(uint64_t seed = 1) : GameWorld(df::MakeTestServices(seed)) {}
    explicit GameWorld(df::Process::Services services)
        : process(std::make_unique<df::Process>(std::move(services))) {
        MakeWorld();
    }

    std::unique_ptr<df::Process> process;
    std::unique_ptr<df::World> world;

    df::PreferenceStore& store() { return process->Store(); }
    df::Log& log() { return process->Log(); }
    df::RecordingSoundDevice& sound() { return static_cast<df::RecordingSoundDevice&>(process->Sound()); }
    df::RecordingLinkOpener& links() { return static_cast<df::RecordingLinkOpener&>(process->Links()); }
    df::RecordingShareSheet& shares() { return static_cast<df::RecordingShareSheet&>(process->Share()); }

    void Start() { df::game::StartGame(*world); }
    // Opens an office scene directly at a stored level (0, 1 or 2), as the start button would.
    void StartOffice(int level) {
        store().SetInt("Level", level);
        Start();
        Click("StartBusiness");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step();
    }
    void Seconds(double s) { world->StepSeconds(s); }

    df::SceneNode* Find(const std::string& name) const { return world->FindNode(name); }

    // A tap on the button of the named node (or the node given), then one frame. False when the
    // node is missing, inactive or not a button.
    bool Click(const std::string& name) { return Click(Find(name)); }
    bool Click(df::SceneNode* node) {
        if (!node || !node->ActiveInHierarchy()) return false;
        auto* button = node->GetComponent<df::Button>();
        if (!button) return false;
        world->QueuePress(*button);
        world->Step();
        return true;
    }

    // Ends this process and starts a fresh one over the same store, as a relaunch would.
    void Restart() {
        world.reset();
        df::Process::Services services = process->Release();
        process.reset();
        auto fresh = df::MakeTestServices(2, std::move(services.store));
        process = std::make_unique<df::Process>(std::move(fresh));
        MakeWorld();
    }

    // A world whose frames end as the headless game's do: the screen's captures land after each.
    void MakeWorld() {
        world = std::make_unique<df::World>(*process);
        world->renderHook = [p = process.get()] { p->Display().FrameRendered(p->Storage()); };
    }
};
