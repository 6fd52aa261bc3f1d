#include "app/WindowedGame.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/Console.h"
#include "app/CrashGuard.h"
#include "app/FrameDriver.h"
#include "app/HeadlessGame.h"
#include "app/HeadlessServices.h"
#include "app/ProblemReport.h"
#include "app/RenderQuality.h"
#include "app/RenderTotals.h"
#include "app/SessionRecord.h"
#include "platform/core/World.h"
#include "platform/gles/GlScreen.h"
#include "platform/gles/Renderer.h"
#include "platform/gles/UiPass.h"
#include "platform/glfw/Window.h"
#include "platform/openal/OpenAlSoundDevice.h"
#include "platform/posix/FolderLock.h"
#include "platform/posix/LineReader.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiAtlas.h"
#include "scenes/AlreadyRunningScene.h"
#include "scenes/Scenes.h"
#include "scenes/art/OfficeMeshes.h"
#include "scenes/art/UiPictures.h"

using namespace df::game;

namespace app {

namespace {

constexpr int kNoWindow = 2;

glm::ivec2 WindowPixels(const df::glfw::Window& window) {
    return glm::ivec2(window.WindowSize());
}

// Desktops keep their reduce-animations switch each in a place of their own, so the player (or a
// launcher) says it in the environment: DESKFORGE_REDUCED_MOTION=1.
bool SystemAsksForReducedMotion() {
    const char* asked = std::getenv("DESKFORGE_REDUCED_MOTION");
    return asked && std::string(asked) == "1";
}

}  // namespace

int RunWindowed(const Options& options) {
    std::string why;
    df::glfw::Window::Options windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.vsync = options.vsync;
    std::unique_ptr<df::glfw::Window> window = df::glfw::Window::Open(windowOptions, why);
    if (!window) {
        std::cerr << "deskforge: cannot open the window: " << why << " (--headless runs without one)\n";
        return kNoWindow;
    }
    df::render::MeshLibrary meshes;
    art::AddOfficeMeshes(meshes);
    // The first frames start cheap; the quality's choice follows before the first is drawn.
    std::unique_ptr<df::gles::Renderer> renderer =
        df::gles::Renderer::Create(meshes, {0, 1024, !options.redrawStill}, why);
    if (!renderer) {
        std::cerr << "deskforge: cannot draw in the window: " << why << " (--headless runs without one)\n";
        return kNoWindow;
    }

    // The UI's glyphs and pictures, made once for the whole run.
    const std::unique_ptr<df::FontFace> face = df::LoadFontFace(df::UiFontData());
    if (!face) {
        std::cerr << "deskforge: the UI's font cannot be read\n";
        return kNoWindow;
    }
    const df::UiAtlas atlas(*face, art::UiPictures());
    std::unique_ptr<df::gles::UiPass> ui = df::gles::UiPass::Create(atlas, nullptr, why);
    if (!ui) {
        std::cerr << "deskforge: cannot draw the UI: " << why << "\n";
        return kNoWindow;
    }
    renderer->AddWorldOverlay(ui.get());
    renderer->AddOverlay(ui.get());
    RenderQuality quality(*renderer, renderer->GlRenderer(), window->FramebufferSize(), options.msaa);
    // Whether the frame just run was drawn, and whether there is anyone to draw it for.
    bool drawn = false;
    bool shown = true;

    std::unique_ptr<df::LineReader> lines;
    if (options.script == "-") {
        lines = df::LineReader::StandardInput();
    } else if (!options.script.empty()) {
        lines = df::LineReader::OpenFile(options.script);
        if (!lines) {
            std::cerr << "deskforge: cannot read the script " << options.script << "\n";
            return kNoWindow;
        }
    }

    std::unique_ptr<df::FolderLock> lock;
    df::Process::Services services = MakeHeadlessServices(options.dataDir, options.seed, &lock);
    // The second copy still opens its window, so a player who started it from a menu sees why it
    // does not play; it quits with the same code as the headless one.
    const bool busy = lock->Status() == df::FolderLock::State::Busy;
    if (busy)
        std::cerr << "deskforge: " << kAlreadyRunningMessage << " (" << services.files->DataFolder() << ")\n";
    services.sound = df::OpenSoundDevice(*services.log);
    services.screen = std::make_unique<df::gles::GlScreen>(*renderer);
    const std::string storePath = StorePath(services.files->DataFolder());
    if (const std::string problem = services.store->SaveProblem(); !problem.empty())
        std::cerr << "deskforge: nothing will be saved this run: " << problem << "\n";

    ProblemReport report(services.files->DataFolder(), services.log.get());
    report.SetGlRenderer(renderer->GlRenderer());
    // Always kept, so a report can replay the last minutes; written out too with --record. The
    // game's input writes to it until the game is gone, so it is made first and goes last.
    SessionRecord record(options.seed);
    if (!options.record.empty() && !record.WriteTo(options.record, why)) {
        std::cerr << "deskforge: " << why << "\n";
        return kNoWindow;
    }
    HeadlessGame game(std::move(services), busy ? ShowAlreadyRunning : StartGame,
                      busy ? HeadlessGame::Relaunch(HeadlessGame::KeepStore) : ReopenStore(storePath));
    df::ProblemReporter::Install(&report);
    const CrashGuard guard(report, game.Process().Log());
    game.SetExternalFrames(true);
    RenderTotals totals;
    game.RecordPlayer(window->Input(), false, record, WindowPixels(*window));
    game.resizeHook = [&window](glm::ivec2 size) { window->Resize(size.x, size.y); };
    game.SetWorldSetup([&](df::World& world, df::Process& process) {
        // The command line's fullscreen holds for the run, over the stored setting, until a toggle.
        if (options.fullscreen) world.RequestFullscreen(true);
        world.SetSystemReducedMotion(SystemAsksForReducedMotion());
        world.ReportFullscreen(window->Fullscreen());
        ui->SetWorld(&world, &process.Log());
        world.SetEveryFrameSeen(true);
        world.renderHook = [&world, &process, &window, &renderer, &ui, &totals, &quality, &drawn, &shown] {
            quality.Apply(world);
            drawn = shown && renderer->Render(world.Roots(), world.MainCamera(), window->FramebufferSize(),
                                              window->WindowSize(), world.Time().time);
            if (drawn) totals.Add(renderer->LastStats(), ui->LastDrawCalls(), ui->LastQuads());
            process.Display().FrameRendered(process.Storage());
        };
    });
    game.renderReport = [&totals, &renderer] {
        return totals.Report(renderer->Samples(), renderer->ShadowMapSize());
    };
    game.Start();

    Console console(game, ConsoleCommands(), std::cout);
    FrameDriver::LineSource source;
    if (lines) source = [&lines] { return lines->TryLine(); };
    FrameDriver driver(game, {options.fixedStep, 0.1}, lines ? &console : nullptr, source);
    // The window follows each change of the game's request, and the game sees what it became.
    bool fullscreen = game.World().FullscreenRequested();
    window->SetFullscreen(fullscreen);
    double last = window->Seconds();
    for (;;) {
        if (game.World().FullscreenRequested() != fullscreen) {
            fullscreen = game.World().FullscreenRequested();
            window->SetFullscreen(fullscreen);
        }
        game.World().ReportFullscreen(window->Fullscreen());
        // A frame that changed nothing was not drawn, and showed nothing new: the loop waits for
        // the player (or a frame's time) instead of spinning.
        if (drawn)
            window->PollEvents();
        else
            window->WaitEvents(1.0 / 60.0);
        if (window->TakeDamage()) renderer->Invalidate();
        shown = window->Shown();
        // Closing the window quits the way Escape does on the home screen.
        if (window->CloseRequested()) {
            driver.Quit();
            break;
        }
        // A minimised window has no size; the game keeps the last one it had.
        if (const glm::vec2 size = window->WindowSize(); size.x > 0.0f && size.y > 0.0f) {
            // A replayed record lays out as the recorded window did, whatever this one became.
            game.World().SetScreenSize(game.RecordedLayout().value_or(LayoutSize(size)));
            game.Input().pointerScale = kLayoutHeight / size.y;
            record.WindowSize(WindowPixels(*window));
        }
        const double now = window->Seconds();
        drawn = false;
        if (!driver.RunFrame(now - last)) break;
        last = now;
        if (drawn) window->SwapBuffers();
        // A fixed-step run is a script's or a test's: the same frames must draw the same pictures
        // however busy the machine is, so the quality holds where it started.
        if (!options.fixedStep) quality.FrameEnded(window->Seconds(), drawn);
    }
    return busy ? kAlreadyRunning : driver.ExitCode();
}

}  // namespace app
