#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "behaviour/EmployeeMovementController.h"
#include "office/DeskManager.h"
#include "office/OfficeManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Process.h"
#include "platform/core/World.h"
#include "platform/fake/TestServices.h"
#include "scenes/Scenes.h"
#include "scenes/art/EmployeePoser.h"
#include "state/Keys.h"

using namespace df::game;

namespace {

// The third office with all five desks hired, a minute after it opened: some type, some walk,
// one may be drinking. Returns the five bodies' posers.
std::vector<art::EmployeePoser*> BusyOffice(df::World& world, df::Process& process) {
    df::PreferenceStore& store = process.Store();
    store.SetInt("Level", 2);
    for (int slot = 0; slot < 5; ++slot) {
        store.SetInt(Keys::DeskId(slot), 1);
        store.SetInt(Keys::ChairId(slot), 1);
        store.SetInt(Keys::KeyboardId(slot), 1);
        store.SetInt(Keys::ComputerId(slot), 1);
        store.SetInt(Keys::EmployeeId(slot), 1);
        store.SetFloat(Keys::Motivation(slot), 0.9f);
        store.SetString(Keys::EmployeeProject(slot), "1,");
    }
    store.SetString(Keys::ProjectIds, "1,");
    store.SetInt(Keys::ProjectTimeline(1), 100000);  // still running when the timing starts
    StartGame(world);
    world.LoadSceneNow("Office3");
    world.StepSeconds(60.0);
    std::vector<art::EmployeePoser*> posers;
    for (DeskManager* desk : world.FindObjectOfType<OfficeManager>()->Desks)
        if (desk->Employee) posers.push_back(desk->Employee->GetComponent<art::EmployeePoser>());
    return posers;
}

// What the bodies cost each frame: five employees posed (their states' poses, the cross-fade,
// the joints written). The budget is 50 microseconds for the five.
void BM_PoseFiveEmployees(benchmark::State& state) {
    df::Process process(df::MakeTestServices(3));
    df::World world(process);
    const std::vector<art::EmployeePoser*> posers = BusyOffice(world, process);
    for (auto _ : state)
        for (art::EmployeePoser* p : posers) p->PoseNow(1.0f / 60.0f);
    std::string states;
    for (art::EmployeePoser* p : posers)
        states += (states.empty() ? "" : ",") +
                  p->Node().GetComponent<EmployeeMovementController>()->controller->CurrentStateName();
    state.SetLabel(states);
}
BENCHMARK(BM_PoseFiveEmployees)->Unit(benchmark::kMicrosecond);

}  // namespace
