/*
 * Times the building of the UI's quads for an office scene, once per choice of open panel. Each
 * run starts a game on test services, presses the start button, opens the panel if there is one,
 * and then repaints the same still scene. The world is not stepped inside the loop, so only
 * clearing and painting are measured.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Process.h"
#include "platform/core/World.h"
#include "platform/fake/TestServices.h"
#include "platform/ui/UiPainter.h"
#include "scenes/Scenes.h"
#include "scenes/art/UiPictures.h"

using namespace df::game;

namespace {

// Both are built on the first call and shared by later runs. The face is declared first because
// the atlas is made from it.
const df::UiAtlas& Atlas() {
    static const std::unique_ptr<df::FontFace> face = df::LoadFontFace(df::UiFontData());
    static const df::UiAtlas atlas(*face, art::UiPictures());
    return atlas;
}

// Building one frame's UI quads (screen and world) in Office2 with one panel open, as the window
// does every frame: the panel is the benchmark's argument, 0 for none.
void BM_PaintOfficeUi(benchmark::State& state) {
    static const char* const kPanels[] = {nullptr,
                                          "ProjectSlidingPanel",
                                          "EmployeesSlidingPanel",
                                          "InventorySlidingPanel",
                                          "AddProjectPanel",
                                          "EmployeeDetailPanel",
                                          "HirePanel",
                                          "WarningPanel"};
    df::Process process(df::MakeTestServices(1));
    process.Store().SetInt("Level", 1);
    df::World world(process);
    StartGame(world);
    world.QueuePress(*world.FindNode("StartBusiness")->GetComponent<df::Button>());
    // The press is only queued until a step runs, so the panels are looked up after this.
    world.Step();
    if (const char* name = kPanels[state.range(0)]) {
        df::SceneNode* panel = world.FindNode(name);
        panel->SetActive(true);
        // Arguments 1 to 3, the sliding panels, are moved to where ShowPanel sits; the others open
        // where they are.
        if (df::SceneNode* show = world.FindNode("ShowPanel"); show && state.range(0) <= 3)
            panel->SetPosition(show->Position());
        state.SetLabel(name);
    }
    df::UiPainter painter(Atlas());
    df::UiDrawList list;
    for (auto _ : state) {
        list.Clear();
        painter.PaintWorld(world.Roots(), {1, 0, 0}, {0, 1, 0}, list);
        painter.PaintScreen(world.Roots(), {1280, 720}, world.Ui(), list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    // A quad is two triangles, hence six indices: 600 indices count as 100 quads.
    state.counters["quads"] = static_cast<double>(list.indices.size() / 6);
}
BENCHMARK(BM_PaintOfficeUi)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

}  // namespace
