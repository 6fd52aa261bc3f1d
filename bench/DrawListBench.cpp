#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchSupport.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/physics/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Projection.h"
#include "scenes/art/OfficeMeshes.h"

using namespace df::game;

namespace {

// The renderer's walk of a working office as its camera sees it at 16:9: every node's names
// looked up, its box culled, the instances sorted into groups, the static batch kept.
void BM_DrawListOffice3Staffed(benchmark::State& state) {
    bench::StaffedOffice office(false);
    df::render::MeshLibrary meshes;
    art::AddOfficeMeshes(meshes);
    const df::render::MaterialLibrary materials;
    df::render::DrawList list(meshes, materials);
    const df::Camera* camera = office.World().MainCamera();
    if (!camera) {
        state.SkipWithError("the office has no camera");
        return;
    }
    const df::SceneNode& eye = camera->Node();
    const glm::vec3 forward = eye.Rotation() * glm::vec3(0, 0, 1);
    const glm::mat4 viewProjection =
        df::render::Perspective(camera->fieldOfView, 16.0f / 9.0f, camera->nearClip, camera->farClip) *
        df::render::ViewMatrix(eye.Position(), eye.Rotation());
    const std::vector<df::SceneNode*> roots = office.World().Roots();
    for (auto _ : state) {
        list.Build(roots, eye.Position(), forward, &viewProjection);
        benchmark::DoNotOptimize(list.Shown());
    }
    state.counters["instances"] = static_cast<double>(list.Instances().size());
}
BENCHMARK(BM_DrawListOffice3Staffed)->MinTime(1.0)->Unit(benchmark::kMicrosecond);

}  // namespace
