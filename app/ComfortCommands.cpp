// Commands of the time controls, the new company, the company's history and the camera's zoom.
#include "app/Command.h"
#include "app/HeadlessGame.h"
#include "app/NumberFormat.h"
#include "comforts/CompanyHistory.h"
#include "comforts/GameSpeed.h"
#include "comforts/NewCompany.h"
#include "comforts/ZoomCamera.h"
#include "platform/core/World.h"

using namespace df::game;

namespace app {

namespace {

Reply Pause(HeadlessGame& game, const Words&) {
    GameSpeed::Pause(game.World());
    // One frame runs with the change in place before the command answers, so the next command
    // meets a game that has already lived through it.
    game.Frames(1);
    return Reply::Done();
}

Reply Resume(HeadlessGame& game, const Words&) {
    GameSpeed::Resume(game.World());
    game.Frames(1);
    return Reply::Done();
}

Reply Speed(HeadlessGame& game, const Words& args) {
    int speed = 0;
    // ParseInt goes first, so a word that is no number never reaches SetSpeed and the speed stays
    // as it was. The range is checked by SetSpeed, which answers false when it refuses.
    if (!ParseInt(args[0], speed) || !GameSpeed::SetSpeed(game.World(), speed))
        return Reply::Fail("speed: not a whole number from 1 to " + std::to_string(GameSpeed::kMaxSpeed) +
                           ": " + args[0]);
    game.Frames(1);
    return Reply::Done();
}

Reply Timing(HeadlessGame& game, const Words&) {
    const df::World& world = game.World();
    return Reply::Line(std::string(world.Paused() ? "paused " : "running ") +
                       std::to_string(world.TimeScale()) + "x");
}

Reply Focus(HeadlessGame& game, const Words& args) {
    // Only the two exact words pass, so below, whatever is not gained is lost.
    if (args[0] != "lost" && args[0] != "gained") return Reply::Fail("focus: lost or gained, not " + args[0]);
    game.World().Script().Focus(args[0] == "gained");
    game.DrainInput();
    return Reply::Done();
}

Reply NewGame(HeadlessGame& game, const Words&) {
    df::World& world = game.World();
    // As a player would: out of the office first, so nothing of it runs on in the fresh save.
    if (world.ActiveSceneName() != "HomeScene") world.LoadSceneNow("HomeScene");
    std::string error;
    // An empty result is the failure here, with the reason in error; the store's Restore below
    // works the other way round, where an empty string means success.
    if (NewCompany::StartFresh(error).empty())
        return Reply::Fail("newgame: the old save could not be kept: " + error);
    return Reply::Done();
}

Reply Restore(HeadlessGame& game, const Words& args) {
    const std::string& file = args[0];
    // The file is first tried with true while the game still runs, so a refused one ends the
    // command without a restart.
    if (const std::string refused = game.Process().Store().Restore(file, true); !refused.empty())
        return Reply::Fail("restore: " + refused);
    // Nothing of the old process may write after the save is replaced, so it goes first.
    std::string error;
    // The real replacement can still fail after the trial passed, so its message is carried out of
    // the callback by reference. That needs Restart to run the callback before it returns. A
    // failure found here is reported after the game has restarted.
    game.Restart([&](df::PreferenceStore& store) { error = store.Restore(file, false); });
    if (!error.empty()) return Reply::Fail("restore: " + error);
    return Reply::Done();
}

Reply History(HeadlessGame&, const Words&) {
    const std::vector<HistoryRecord> records = CompanyHistory::Read();
    // Answered apart because back() needs at least one record. With three records the line is 3, a
    // blank and the newest one.
    if (records.empty()) return Reply::Line("0");
    return Reply::Line(std::to_string(records.size()) + " " + CompanyHistory::Format(records.back()));
}

// Used by both the refusal and the help text, so the two quote the same limits as the check.
std::string ZoomLimits() {
    return FormatFloat(ZoomCamera::kMinZoom) + " to " + FormatFloat(ZoomCamera::kMaxZoom);
}

Reply Zoom(HeadlessGame& game, const Words& args) {
    ZoomCamera* zoom = game.World().FindObjectOfType<ZoomCamera>();
    if (!zoom) return Reply::Fail("zoom: no camera here zooms (open an office)");
    float factor = 0.0f;
    // Written as not inside the range, so a NaN, which fails both comparisons, is refused; the two
    // limits themselves are accepted.
    if (!ParseFloat(args[0], factor) || !(factor >= ZoomCamera::kMinZoom && factor <= ZoomCamera::kMaxZoom))
        return Reply::Fail("zoom: not a factor from " + ZoomLimits() + ": " + args[0]);
    zoom->SetZoom(factor);
    return Reply::Done();
}

}  // namespace

// Appends in the order --help lists them. The two numbers are the fewest and the most words a
// command takes, and the handlers that read args[0] without looking at the size rely on their 1,
// 1. A line feed in a summary starts a further line, which HelpText indents.
void AddComfortCommands(CommandTable& table) {
    table.push_back(
        {false, "pause", "", "stop game time (the frames run on), then run a frame", 0, 0, Pause});
    table.push_back({false, "resume", "", "let game time run again, then run a frame", 0, 0, Resume});
    table.push_back({false, "speed", "N",
                     "game time runs N times as fast (1 to " + std::to_string(GameSpeed::kMaxSpeed) +
                         "), then run a frame",
                     1, 1, Speed});
    table.push_back({false, "focus", "lost|gained", "the window loses or regains the focus in the next frame",
                     1, 1, Focus});
    table.push_back({false, "newgame", "",
                     "leave the office if one is open, keep the save aside in the data folder\n"
                     "and start a new company (the settings carry over)",
                     0, 0, NewGame});
    table.push_back({false, "zoom", "F",
                     "move the office camera along its view to zoom factor F (" + ZoomLimits() +
                         ";\n1 is the scene's pose; pos MainCamera shows where it is; no frame runs)",
                     1, 1, Zoom});
    table.push_back({false, "restore", "FILE",
                     "replace the save with FILE (a daily copy in <data-dir>/backups/, say), keeping\n"
                     "the current one in backups/before-restore-N.sqlite, and restart the game",
                     1, 1, Restore});
    table.push_back({true, "timing", "", "running or paused, and the speed: e.g. running 1x", 0, 0, Timing});
    table.push_back({true, "history", "",
                     "how many history records are kept and the last one,\n"
                     "MINUTE,MONEY,VALUE,RANKING,EMPLOYEES; or 0",
                     0, 0, History});
}

}  // namespace app
