// Commands about what the screen shows: screenshots, the colour at a point of the world, and the
// renderer's statistics.
#include <cmath>

#include "app/Command.h"
#include "app/HeadlessGame.h"
#include "app/NodePath.h"
#include "app/NumberFormat.h"
#include "app/ScreenshotFile.h"
#include "platform/core/World.h"
#include "platform/physics/Camera.h"
#include "platform/services/Png.h"
#include "platform/services/Screen.h"
#include "platform/ui/Ui.h"

namespace app {

namespace {

Reply Screenshot(HeadlessGame& game, const Words& args) {
    df::Screen& screen = game.Process().Display();
    const glm::vec2 size = screen.Size();
    const std::vector<uint8_t> png =
        df::EncodePng(screen.ReadPixels(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)));
    if (png.empty()) return Reply::Fail("screenshot: nothing has been drawn yet");
    const std::string refused = WriteScreenshot(args[0], png, game.Process().Storage().DataFolder());
    if (!refused.empty()) return Reply::Fail("screenshot: " + refused + "; nothing was written");
    return Reply::Done();
}

// The colour of the last drawn frame at a point of the layout's screen (origin bottom left): "R G
// B", or "X Y R G B" with the point's whole pixel first.
Reply PixelAt(HeadlessGame& game, glm::vec2 point, const std::string& command, bool withPoint) {
    const glm::vec2 layout = game.World().ScreenSize();
    if (point.x < 0.0f || point.y < 0.0f || point.x >= layout.x || point.y >= layout.y)
        return Reply::Fail(command + ": the point is not on the screen");
    df::Screen& screen = game.Process().Display();
    const glm::vec2 scale = screen.Size() / layout;
    const int px = static_cast<int>(std::floor(point.x * scale.x));
    const int fromTop =
        static_cast<int>(screen.Size().y) - 1 - static_cast<int>(std::floor(point.y * scale.y));
    const df::Texture pixel = screen.ReadPixels(px, fromTop, 1, 1);
    if (pixel.pixels.size() < 3) return Reply::Fail(command + ": nothing has been drawn yet");
    const std::string colour =
        FormatInt(pixel.pixels[0]) + " " + FormatInt(pixel.pixels[1]) + " " + FormatInt(pixel.pixels[2]);
    if (!withPoint) return Reply::Line(colour);
    return Reply::Line(FormatInt(static_cast<int>(std::floor(point.x))) + " " +
                       FormatInt(static_cast<int>(std::floor(point.y))) + " " + colour);
}

Reply Probe(HeadlessGame& game, const Words& args) {
    glm::vec3 at;
    if (!ParseFloat(args[0], at.x) || !ParseFloat(args[1], at.y) || !ParseFloat(args[2], at.z))
        return Reply::Fail("probe: X Y Z must be numbers");
    df::World& world = game.World();
    df::Camera* camera = world.MainCamera();
    if (!camera) return Reply::Fail("probe: no camera");
    // The game's own camera math, as a tap would go the other way.
    camera->pixelSize = world.ScreenSize();
    const glm::vec3 point = camera->WorldToScreenPoint(at);
    if (point.z <= 0.0f) return Reply::Fail("probe: the point is not on the screen");
    return PixelAt(game, point, "probe", true);
}

Reply UiProbe(HeadlessGame& game, const Words& args) {
    PathResult found = ResolvePath(game.World(), args[0]);
    if (!found.node) return Reply::Fail(found.error);
    if (!found.node->GetComponent<df::RectTransform>()) return Reply::Fail(args[0] + " is not a UI node");
    const df::Rect rect = df::ScreenRect(*found.node, game.World().ScreenSize());
    return PixelAt(game, rect.min + rect.size * 0.5f, "uiprobe", true);
}

// Pixels of the drawn frame per layout unit: the window lays its screen out in units of its own
// (720 high), while a test that clicks through the X server needs the window's pixels.
glm::vec2 PixelsPerUnit(HeadlessGame& game) {
    const glm::vec2 layout = game.World().ScreenSize();
    const glm::vec2 frame = game.Process().Display().Size();
    if (layout.x <= 0.0f || layout.y <= 0.0f || frame.x <= 0.0f || frame.y <= 0.0f) return glm::vec2(1.0f);
    return frame / layout;
}

Reply Rect(HeadlessGame& game, const Words& args) {
    PathResult found = ResolvePath(game.World(), args[0]);
    if (!found.node) return Reply::Fail(found.error);
    if (!found.node->GetComponent<df::RectTransform>() || !df::CanvasOf(*found.node))
        return Reply::Fail(args[0] + " is not a UI node");
    const glm::vec2 scale = PixelsPerUnit(game);
    // A closed panel's controls are placed only when it opens; the question wants them now.
    df::ApplyAnchors(game.World().Roots(), game.World().ScreenSize(), true);
    const df::Rect r = df::ScreenRect(*found.node, game.World().ScreenSize());
    const glm::vec2 at = r.min * scale, size = r.size * scale;
    return Reply::Line(FormatFloat(at.x) + " " + FormatFloat(at.y) + " " + FormatFloat(size.x) + " " +
                       FormatFloat(size.y));
}

// A pixel of the drawn frame, origin bottom left, in the pixels rect answers.
Reply Pixel(HeadlessGame& game, const Words& args) {
    glm::vec2 at;
    if (!ParseFloat(args[0], at.x) || !ParseFloat(args[1], at.y))
        return Reply::Fail("pixel: X Y must be numbers");
    return PixelAt(game, at / PixelsPerUnit(game), "pixel", false);
}

Reply Render(HeadlessGame& game, const Words&) {
    if (!game.renderReport) return Reply::Fail("render: nothing is drawn without a window");
    return Reply::Line(game.renderReport());
}

}  // namespace

void AddScreenCommands(CommandTable& table) {
    table.push_back({false, "screenshot", "FILE",
                     "write the last drawn frame as a PNG file (headless: the placeholder picture)", 1, 1,
                     Screenshot});
    table.push_back({true, "probe", "X Y Z",
                     "the world point through the main camera: its pixel (origin bottom left) and the\n"
                     "red, green and blue of the last drawn frame there",
                     3, 3, Probe});
    table.push_back({true, "uiprobe", "PATH",
                     "the centre of the UI node at PATH: its pixel (origin bottom left) and the red,\n"
                     "green and blue of the last drawn frame there",
                     1, 1, UiProbe});
    table.push_back({true, "rect", "PATH",
                     "a UI node's rect as drawn, in the frame's pixels (the window's) from the bottom\n"
                     "left: x y width height",
                     1, 1, Rect});
    table.push_back({true, "pixel", "X Y",
                     "the red, green and blue of the last drawn frame at a pixel (origin bottom left, as\n"
                     "rect answers)",
                     2, 2, Pixel});
    table.push_back({true, "render", "",
                     "the window's drawing since the last ask: frames, frames per second, draw-list\n"
                     "milliseconds and draw calls per frame, instances, triangles, MSAA samples, the UI's "
                     "draw calls per frame and quads, the 3D pass's share of the width in percent, the "
                     "shadow map's size, the frames that drew the still shadow map, those that started "
                     "from the kept picture of what stays put, and those of them that laid the movers' "
                     "shadows over it from its kept light",
                     0, 0, Render});
}

}  // namespace app
