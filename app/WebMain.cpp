// The game as a web page: the browser drives the frames, the page's pointer and keys are the input,
// the saves live in localStorage, and the page can run console lines (Module.deskforgeConsole).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/Announcer.h"
#include "app/Console.h"
#include "app/FrameDriver.h"
#include "app/HeadlessGame.h"
#include "app/ProblemReport.h"
#include "app/RenderQuality.h"
#include "app/RenderTotals.h"
#include "app/SessionClock.h"
#include "app/SessionRecord.h"
#include "comforts/Settings.h"
#include "platform/audio/Sound.h"
#include "platform/core/Random.h"
#include "platform/gles/GlScreen.h"
#include "platform/gles/Renderer.h"
#include "platform/gles/UiPass.h"
#include "platform/headless/FakeAdsSdk.h"
#include "platform/openal/OpenAlSoundDevice.h"
#include "platform/posix/PosixFiles.h"
#include "platform/posix/SystemClock.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiAtlas.h"
#include "platform/web/BrowserDownload.h"
#include "platform/web/BrowserGamepad.h"
#include "platform/web/BrowserLinks.h"
#include "platform/web/BrowserStorage.h"
#include "platform/web/LocalStoragePreferenceStore.h"
#include "platform/web/PageKeys.h"
#include "platform/web/PointerInput.h"
#include "scenes/Scenes.h"
#include "scenes/art/OfficeMeshes.h"
#include "scenes/art/UiPictures.h"
#include "ui/Toast.h"

using namespace df::game;

// clang-format off
// The seed of the random source: ?seed=N in the page's address (tests), else the moment.
EM_JS(double, df_page_seed, (), {
    const asked = new URLSearchParams(location.search).get("seed");
    if (asked !== null && Number.isSafeInteger(Number(asked)) && String(Number(asked)) === asked && Number(asked) >= 0)
        return Number(asked);
    return Date.now();
});

// The page's name for this tab, which the save's owner record holds while this tab plays it.
EM_JS(char*, df_page_tab, (), {
    const tab = String(Module.deskforgeTab || "");
    const size = lengthBytesUTF8(tab) + 1;
    const out = _malloc(size);
    stringToUTF8(tab, out, size);
    return out;
});

// Through the page's print, which keeps the last lines for its crash screen.
EM_JS(void, df_log_line, (const char* line), {
    (Module.print || console.log)("deskforge: " + UTF8ToString(line));
});

// A whole number from the page's address (?msaa=4&shadow=1024, as the benchmark compares them),
// clamped to low..high; -1 when it is not there.
EM_JS(int, df_page_number, (const char* name, int low, int high), {
    const asked = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (asked === null || !/^[0-9]+/.test(asked)) return -1;
    return Math.max(low, Math.min(high, Number.parseInt(asked, 10)));
});

EM_JS(int, df_page_reduced_motion, (), {
    return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});

EM_JS(int, df_page_fullscreen, (), {
    return document.fullscreenElement || document.webkitFullscreenElement ? 1 : 0;
});

EM_JS(int, df_canvas_width, (), { return Module.canvas.width; });
EM_JS(double, df_device_ratio, (), { return window.devicePixelRatio || 1; });
EM_JS(double, df_canvas_css_area, (), {
    const box = Module.canvas.getBoundingClientRect();
    return box.width * box.height;
});
// The canvas's pixels per CSS pixel from now on (never more than the device's), laid out at once.
EM_JS(void, df_set_canvas_ratio, (double ratio), {
    Module.deskforgeCanvasRatio = ratio;
    if (Module.deskforgeLayout) Module.deskforgeLayout();
});
EM_JS(int, df_canvas_height, (), { return Module.canvas.height; });
EM_JS(double, df_canvas_css_width, (), { return Module.canvas.getBoundingClientRect().width; });

// The name of what runs the canvas's WebGL, which tells a rasteriser on the CPU (SwiftShader,
// llvmpipe): the browser's GL_RENDERER is a mask.
EM_JS(char*, df_gl_renderer, (), {
    const info = GLctx.getExtension("WEBGL_debug_renderer_info");
    const name = String(GLctx.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER));
    const size = lengthBytesUTF8(name) + 1;
    const out = _malloc(size);
    stringToUTF8(name, out, size);
    return out;
});

// A tab in the background shows nothing, so it draws nothing.
EM_JS(int, df_page_hidden, (), { return document.hidden ? 1 : 0; });

EM_JS(void, df_first_frame, (), {
    if (Module.deskforgeFirstFrame) Module.deskforgeFirstFrame();
});

EM_JS(void, df_game_ended, (), {
    if (Module.deskforgeEnded) Module.deskforgeEnded();
});

EM_JS(void, df_cannot_draw, (const char* why), {
    if (Module.deskforgeCannotDraw) Module.deskforgeCannotDraw(UTF8ToString(why));
});

// Into the page's live region: a notice or a dialog's message as it appeared.
EM_JS(void, df_announce, (const char* text), {
    if (Module.deskforgeAnnounce) Module.deskforgeAnnounce(UTF8ToString(text));
});

// Into the page's offscreen element that names what the keyboard's focus is on; empty: nothing.
EM_JS(void, df_focus_named, (const char* name), {
    if (Module.deskforgeFocusNamed) Module.deskforgeFocusNamed(UTF8ToString(name));
});
// The browser and the system it runs on, as the browser names them.
EM_JS(char*, df_user_agent, (), {
    const agent = String(navigator.userAgent || "");
    const size = lengthBytesUTF8(agent) + 1;
    const out = _malloc(size);
    stringToUTF8(agent, out, size);
    return out;
});
// clang-format on

namespace {

// Longer frames (a tab in the background, a debugger stop) advance the game by this much only.
constexpr double kLongestFrameSeconds = 0.1;
// MEMFS: the screenshots of a share live here for the page's lifetime.
constexpr const char* kDataFolder = "/deskforge";

struct Page {
    df::render::MeshLibrary meshes;
    std::unique_ptr<df::gles::Renderer> renderer;
    std::unique_ptr<df::FontFace> face;
    std::unique_ptr<df::UiAtlas> atlas;
    std::unique_ptr<df::gles::UiPass> ui;
    app::RenderTotals totals;
    std::unique_ptr<app::RenderQuality> quality;
    bool drawn = false;
    std::unique_ptr<app::HeadlessGame> game;
    std::unique_ptr<app::FrameDriver> driver;
    std::unique_ptr<app::Console> console;
    std::ostringstream consoleOut;
    std::string answer;
    std::string focusedName;
    const df::SceneNode* lastFocused = nullptr;
    int consoleLine = 0;
    std::unique_ptr<df::PointerInput> pointer;
    app::Announcer announcer;
    std::string focusName;
    double lastFrameMs = 0.0;
    df::gles::GlScreen* screen = nullptr;
    // The frame runs inside a tap's or a key's handler, between two of the browser's frames.
    bool gestureFrame = false;
    float canvasRatio = 0.0f;  // as last set on the page
    bool drewFirstFrame = false;
    bool ended = false;
    std::unique_ptr<app::ProblemReport> report;
};

// The canvas's WebGL2 context, made current; false when the browser has none to give.
bool OpenContext(std::string& why) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The renderer multisamples in its own target; the page behind never shows through.
    attributes.alpha = false;
    attributes.antialias = false;
    // The 3D pass has a depth buffer of its own; the canvas's would only be cleared every frame.
    attributes.depth = false;
    attributes.stencil = false;
    attributes.preserveDrawingBuffer = false;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) {
        why = "this browser gives no WebGL2 context";
        return false;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        why = "the WebGL2 context cannot be made current";
        return false;
    }
    return true;
}

Page& ThePage() {
    static Page page;
    return page;
}

// The canvas in device pixels, as the page sizes it to the viewport.
glm::vec2 CanvasSize() {
    const int width = df_canvas_width();
    const int height = df_canvas_height();
    if (width <= 0 || height <= 0) return {1280.0f, 720.0f};
    return {static_cast<float>(width), static_cast<float>(height)};
}

// The screen the game lays out: the canvas in CSS pixels, so its controls and texts keep their
// size on the phone whatever its pixel density.
glm::vec2 LayoutSize() {
    const glm::vec2 pixels = CanvasSize();
    const double css = df_canvas_css_width();
    if (!(css > 0.0)) return pixels;
    return pixels * (static_cast<float>(css) / pixels.x);
}

// The canvas's pixels per layout unit.
float PixelsPerUnit() {
    return CanvasSize().x / LayoutSize().x;
}

// The page's seed, read once: the random source and the session's record must agree on it.
uint64_t PageSeed() {
    static const uint64_t seed = static_cast<uint64_t>(df_page_seed());
    return seed;
}

// The page's session, always kept so that a report can replay its last minutes.
app::SessionRecord& PageRecord() {
    static app::SessionRecord record(PageSeed());
    return record;
}

// The page's pointer, touches, wheel, keys and the canvas's size reach the game through its input,
// which the record is told of frame by frame, from the store and clock the game starts with.
void RecordPageInput(Page& page) {
    page.game->RecordPlayer(*page.pointer, true, PageRecord(), glm::ivec2(CanvasSize()), LayoutSize());
}

// Before each frame: a canvas the page resized is a resize in the record.
void RecordCanvas() {
    PageRecord().WindowSize(glm::ivec2(CanvasSize()), LayoutSize());
}

df::Process::Services PageServices() {
    df::Process::Services s;
    s.log = std::make_unique<df::Log>();
    s.log->SetSink([](std::string_view line) { df_log_line(std::string(line).c_str()); });
    char* tab = df_page_tab();
    s.store = df::LocalStoragePreferenceStore::Open(df::OpenBrowserStorage(), *s.log, tab);
    std::free(tab);
    s.files = std::make_unique<df::PosixFiles>(kDataFolder);
    s.random = std::make_unique<df::SeededRandom>(PageSeed());
    s.clock = std::make_unique<app::SessionClock>(std::make_unique<df::SystemClock>());
    s.links = std::make_unique<df::BrowserLinkOpener>();
    s.share =
        std::make_unique<df::BrowserShareSheet>([](const std::string& notice) { Toast::ShowNotice(notice); });
    // The browser keeps audio locked until the player's first tap, click or key; the sound
    // device resumes on that gesture by itself.
    s.sound = df::OpenSoundDevice(*s.log);
    auto screen = std::make_unique<df::gles::GlScreen>(*ThePage().renderer);
    ThePage().screen = screen.get();
    s.screen = std::move(screen);
    s.ads = std::make_unique<df::FakeAdsSdk>();
    return s;
}

// The name of the control the keyboard's focus is on, empty when none: what a screen reader says
// when Tab reaches it.
std::string FocusedControlName(df::World& world) {
    const df::SceneNode* node = world.Ui().Focused();
    return node ? df::AccessibleName(*node) : std::string();
}

// What a screen reader should hear of the frame just run: the page speaks it, the game never
// calls the page for it.
void Tell(Page& page) {
    df::World& world = page.game->World();
    for (const std::string& text : page.announcer.Look(world)) df_announce(text.c_str());
    // Told when the ring moves, or when what it is on changes its caption.
    const df::SceneNode* focused = world.Ui().Focused();
    if (std::string name = FocusedControlName(world); focused != page.lastFocused || name != page.focusName) {
        page.lastFocused = focused;
        page.focusName = std::move(name);
        df_focus_named(page.focusName.c_str());
    }
}

// The canvas's density as the quality chose it, set before a frame so that a resize, which clears
// the canvas, is drawn over in the same frame.
void FollowCanvasRatio(Page& page) {
    const float ratio = page.quality->CanvasRatio();
    if (ratio <= 0.0f || ratio == page.canvasRatio) return;
    page.canvasRatio = ratio;
    df_set_canvas_ratio(ratio);
}

// Whether this frame is drawn: a hidden page shows nothing, and a frame run inside a handler would
// be drawn over by the browser's next one before anybody saw it, unless a capture waits for it.
bool DrawsThisFrame(const Page& page) {
    if (df_page_hidden()) return false;
    return !page.gestureFrame || page.screen->CapturesPending();
}

void Frame() {
    Page& page = ThePage();
    if (!page.gestureFrame) FollowCanvasRatio(page);
    const double now = emscripten_get_now();
    const double seconds = page.lastFrameMs == 0.0 ? 0.0 : (now - page.lastFrameMs) / 1000.0;
    page.lastFrameMs = now;
    page.game->World().SetScreenSize(page.game->RecordedLayout().value_or(LayoutSize()));
    RecordCanvas();
    page.pointer->SetGamepad(df::ReadBrowserGamepad());
    page.drawn = false;
    if (!page.driver->RunFrame(seconds)) {
        page.ended = true;
        emscripten_cancel_main_loop();
        df_game_ended();
        return;
    }
    Tell(page);
    // A frame in a handler falls between two of the browser's and measures neither.
    if (!page.gestureFrame || page.drawn) page.quality->FrameEnded(emscripten_get_now() / 1000.0, page.drawn);
    if (!page.drewFirstFrame) {
        page.drewFirstFrame = true;
        df_first_frame();
    }
}

}  // namespace

extern "C" {

// One console line run in the running game; its answer without the final line feed, empty for a
// command that prints nothing.
EMSCRIPTEN_KEEPALIVE const char* deskforge_console(const char* line) {
    Page& page = ThePage();
    if (!page.console) return nullptr;
    page.consoleOut.str({});
    page.console->Execute(++page.consoleLine, line ? line : "");
    // The frames a console line ran tell nothing of the browser's pace.
    if (page.quality) page.quality->FrameEnded(emscripten_get_now() / 1000.0, false);
    page.answer = page.consoleOut.str();
    if (!page.answer.empty() && page.answer.back() == '\n') page.answer.pop_back();
    return page.answer.c_str();
}

// kind: 0 press, 1 move, 2 release, 3 cancel; x and y in canvas pixels from the top left, taken to
// the layout's units; touch: the pointer is a finger.
EMSCRIPTEN_KEEPALIVE void deskforge_pointer(int kind, double x, double y, int touch) {
    df::PointerInput& pointer = *ThePage().pointer;
    const glm::vec2 at = glm::vec2(static_cast<float>(x), static_cast<float>(y)) / PixelsPerUnit();
    if (kind == 0) pointer.Press(at, touch != 0);
    if (kind == 1) pointer.Move(at);
    if (kind == 2) pointer.Release(at);
    if (kind == 3) pointer.Cancel();
}

EMSCRIPTEN_KEEPALIVE void deskforge_wheel(double notches) {
    if (std::isfinite(notches)) ThePage().pointer->Wheel(static_cast<float>(notches));
}

// pinching: two fingers are down, or were since the gesture's first; spread: how many times further
// apart they are than at the last call.
EMSCRIPTEN_KEEPALIVE void deskforge_pinch(int pinching, double spread) {
    ThePage().pointer->Pinch(pinching != 0, std::isfinite(spread) ? static_cast<float>(spread) : 1.0f);
}

// Called at the end of the page's handlers of a release and a key, where the browser lets a page
// change fullscreen: the game runs its frame now, so that a toggle the gesture fires is answered in
// the gesture's own event. Gives 1 when the game wants the whole screen and the page does not show
// it, 2 for the other way round, 0 when they agree.
EMSCRIPTEN_KEEPALIVE int deskforge_gesture() {
    Page& page = ThePage();
    if (!page.game || page.ended) return 0;
    // A quick tap can come and go between two frames: one frame sees its press, the next its
    // release, where the control fires.
    const bool tapUnseen = page.pointer && page.pointer->PressUnseen();
    page.gestureFrame = true;
    Frame();
    if (tapUnseen && !page.ended) Frame();
    page.gestureFrame = false;
    const df::World& world = page.game->World();
    if (world.FullscreenRequested() == world.FullscreenShown()) return 0;
    return world.FullscreenRequested() ? 1 : 2;
}

// What the page shows after a change (the toggle's, or the browser's own Escape), or after the
// browser refused one. The setting follows, so nothing waits for a later tap.
EMSCRIPTEN_KEEPALIVE void deskforge_fullscreen(int shown, int refused) {
    Page& page = ThePage();
    if (!page.game) return;
    df::World& world = page.game->World();
    world.ReportFullscreen(shown != 0);
    // The browser tells between frames; the setting and the notice follow in the next frame's
    // input step, where every other rule of the game runs.
    world.Events()->Post([&world, shown, refused] {
        Settings::SetFullscreen(world, shown != 0);
        if (refused) Toast::ShowNotice("This browser cannot show the game on the whole screen");
    });
}

// A key went down (down 1) or up (0), as the page names it (KeyOfPageCode).
EMSCRIPTEN_KEEPALIVE void deskforge_key(const char* code, int down) {
    const std::optional<df::Key> key = df::KeyOfPageCode(code ? code : "");
    if (!key) return;
    if (down)
        ThePage().pointer->PressKey(*key);
    else
        ThePage().pointer->ReleaseKey(*key);
}

// The page lost the focus: no key it knew of is down any more.
EMSCRIPTEN_KEEPALIVE void deskforge_keys_released() {
    if (ThePage().pointer) ThePage().pointer->ReleaseKeys();
}

// What the keyboard's focus is on, as a player is told it ("Start Business"); empty when nothing
// has it. The page is told of each change (Tell); this answers a test's question at any time.
EMSCRIPTEN_KEEPALIVE const char* deskforge_focused_name() {
    Page& page = ThePage();
    page.focusedName = page.game && !page.ended ? FocusedControlName(page.game->World()) : std::string();
    return page.focusedName.c_str();
}

}  // extern "C"

namespace {

// The page's problem reports: written into its folder in memory, then offered for download.
void InstallProblemReports(Page& page, const std::string& glRenderer) {
    page.report = std::make_unique<app::ProblemReport>(kDataFolder, &page.game->Process().Log());
    page.report->SetGlRenderer(glRenderer);
    char* agent = df_user_agent();
    page.report->SetSystem(agent);
    std::free(agent);
    page.report->SetDelivery([](const std::string& path, const std::string& text) {
        const std::string name = path.substr(path.rfind('/') + 1);
        df::OfferDownload(name, text.data(), text.size(), "text/plain");
        return "The problem report is offered as a download: " + name;
    });
    df::ProblemReporter::Install(page.report.get());
}

}  // namespace

int main() {
    Page& page = ThePage();
    std::string why;
    std::string glRenderer;
    art::AddOfficeMeshes(page.meshes);
    // The first frames start cheap; the quality's choice follows before the first is drawn.
    if (OpenContext(why)) page.renderer = df::gles::Renderer::Create(page.meshes, {0, 1024}, why);
    if (page.renderer) {
        char* name = df_gl_renderer();
        // ?msaa=N fixes the multisampling at full resolution, as the benchmark compares them.
        const int msaa = df_page_number("msaa", 0, 16);
        // A software rasteriser starts on a coarser canvas, and the 3D pass's scale is chosen for it.
        if (msaa < 0) {
            const app::CanvasDensity start(static_cast<float>(df_device_ratio()),
                                           df::render::IsSoftwareRenderer(name), df_canvas_css_area());
            page.canvasRatio = start.Ratio();
            df_set_canvas_ratio(page.canvasRatio);
        }
        page.quality =
            std::make_unique<app::RenderQuality>(*page.renderer, name, glm::ivec2(CanvasSize()), msaa);
        if (msaa < 0) page.quality->AdaptCanvas(static_cast<float>(df_device_ratio()), df_canvas_css_area());
        glRenderer = name;
        std::free(name);
        if (const int size = df_page_number("shadow", 256, 4096); size >= 0)
            page.renderer->SetShadowMapSize(size);
    }
    if (page.renderer) {
        // The UI's glyphs and pictures, made once for the page's life.
        page.face = df::LoadFontFace(df::UiFontData());
        if (!page.face) why = "the UI's font cannot be read";
    }
    if (page.face) {
        page.atlas = std::make_unique<df::UiAtlas>(*page.face, art::UiPictures());
        page.ui = df::gles::UiPass::Create(*page.atlas, nullptr, why);
    }
    if (!page.ui) {
        df_cannot_draw(why.c_str());
        return 0;
    }
    page.renderer->AddWorldOverlay(page.ui.get());
    page.renderer->AddOverlay(page.ui.get());
    page.game = std::make_unique<app::HeadlessGame>(PageServices(), StartGame);
    InstallProblemReports(page, glRenderer);
    page.pointer = std::make_unique<df::PointerInput>(
        [&page]() -> df::ScriptedInput& { return page.game->World().Script(); },
        [] { return LayoutSize().y; });
    RecordPageInput(page);
    // Every world the game opens (a console restart makes a new one) is drawn into the canvas.
    page.game->SetWorldSetup([&page](df::World& world, df::Process& process) {
        // A page goes fullscreen only on a tap, so a stored wish to start so cannot be kept: each
        // world starts from what the page shows.
        const bool fullscreen = df_page_fullscreen() != 0;
        world.RequestFullscreen(fullscreen);
        world.ReportFullscreen(fullscreen);
        world.SetSystemReducedMotion(df_page_reduced_motion() != 0);
        page.ui->SetWorld(&world, &process.Log());
        world.SetEveryFrameSeen(true);
        world.renderHook = [&world, &process, &page] {
            page.quality->Apply(world);
            page.drawn = DrawsThisFrame(page) &&
                         page.renderer->Render(world.Roots(), world.MainCamera(), glm::ivec2(CanvasSize()),
                                               LayoutSize(), world.Time().time);
            if (page.drawn)
                page.totals.Add(page.renderer->LastStats(), page.ui->LastDrawCalls(), page.ui->LastQuads());
            process.Display().FrameRendered(process.Storage());
        };
    });
    page.game->renderReport = [&page] {
        return page.totals.Report(page.renderer->Samples(), page.renderer->ShadowMapSize());
    };
    // The console's lines come from the page one at a time and answer at once, so its waits run
    // their frames then and there.
    page.console = std::make_unique<app::Console>(*page.game, app::ConsoleCommands(), page.consoleOut);
    page.driver = std::make_unique<app::FrameDriver>(*page.game,
                                                     app::FrameDriver::Options{false, kLongestFrameSeconds});
    page.game->World().SetScreenSize(LayoutSize());
    page.game->Start();
    if (const std::string problem = page.game->Process().Store().SaveProblem(); !problem.empty())
        df::LogLine("nothing will be saved: " + problem);
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
