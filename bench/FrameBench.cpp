#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Process.h"
#include "platform/core/World.h"
#include "platform/fake/TestServices.h"

namespace {

struct IdleBehaviour : df::Behaviour {
    int frames = 0;
    void Update() override { ++frames; }
};

// An office at rest: a hundred nodes whose behaviours have nothing to do, no routines, no tweens.
void BM_IdleFrame100Nodes(benchmark::State& state) {
    df::Process process(df::MakeTestServices(1));
    df::World world(process);
    world.RegisterScene("Idle", [](df::Scene& scene) {
        for (int i = 0; i < 100; ++i)
            scene.root->AddChild("Node" + std::to_string(i)).AddComponent<IdleBehaviour>();
    });
    world.LoadSceneNow("Idle");
    world.Step();  // gets every Start out of the way
    for (auto _ : state) world.Step();
    benchmark::DoNotOptimize(world.Time().frameCount);
}
BENCHMARK(BM_IdleFrame100Nodes);

}  // namespace
