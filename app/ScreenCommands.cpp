// Commands about what the screen shows: screenshots, the colour at a point of the world, and the
// renderer's statistics.
#include <cmath>
#include <fstream>

#include "app/Command.h"
#include "app/HeadlessGame.h"
#include "app/NumberFormat.h"
#include "platform/core/World.h"
#include "platform/services/Png.h"
#include "platform/services/Screen.h"

namespace app {

namespace {

Reply Screenshot(HeadlessGame& game, const Words& args) {
    df::Screen& screen = game.Process().Display();
    const glm::vec2 size = screen.Size();
    const std::vector<uint8_t> png =
        df::EncodePng(screen.ReadPixels(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)));
    if (png.empty()) return Reply::Fail("screenshot: nothing has been drawn yet");
    std::ofstream out(args[0], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) return Reply::Fail("screenshot: cannot write " + args[0]);
    return Reply::Done();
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
    const glm::vec2 layout = world.ScreenSize();
    if (point.z <= 0.0f || point.x < 0.0f || point.y < 0.0f || point.x >= layout.x || point.y >= layout.y)
        return Reply::Fail("probe: the point is not on the screen");
    df::Screen& screen = game.Process().Display();
    const glm::vec2 scale = screen.Size() / layout;
    const int px = static_cast<int>(std::floor(point.x * scale.x));
    const int fromTop =
        static_cast<int>(screen.Size().y) - 1 - static_cast<int>(std::floor(point.y * scale.y));
    const df::Texture pixel = screen.ReadPixels(px, fromTop, 1, 1);
    return Reply::Line(FormatInt(static_cast<int>(std::floor(point.x))) + " " +
                       FormatInt(static_cast<int>(std::floor(point.y))) + " " + FormatInt(pixel.pixels[0]) +
                       " " + FormatInt(pixel.pixels[1]) + " " + FormatInt(pixel.pixels[2]));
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
    table.push_back({true, "render", "",
                     "the window's drawing since the last ask: frames, frames per second, draw-list\n"
                     "milliseconds and draw calls per frame, instances, MSAA samples",
                     0, 0, Render});
}

}  // namespace app
