/*
 * Runs short scripts through the console against the fixture game and compares what it prints, its
 * exit code and the state left in the game. A rig keeps its game, console and recorders from one
 * Run to the next, so a later script carries on where the earlier one stopped, while the returned
 * text covers just the latest script. Clock shows the world's frame count, which is how the tests
 * measure how far a command advanced the game. One test checks df::Record by itself, for the rule
 * by which old entries make room.
 */
#include <gtest/gtest.h>

#include <string>

#include "ConsoleFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"
#include "platform/core/SceneNode.h"
#include "platform/services/Links.h"

using console_fixture::ConsoleRig;

TEST(ConsoleActions, FramesWaitAndClickAdvanceTheGame) {
    ConsoleRig rig;
    int code = -1;
    // Traced by the frame count: 3 frames give 3, waiting 1 second adds 60 for 63, half a second
    // adds 30 for 93, frames 0 adds none, and the click takes one frame for 94.
    EXPECT_EQ(rig.Run("frames 3\n"
                      "text Clock\n"
                      "wait 1\n"
                      "text Clock\n"
                      "wait 0.5\n"
                      "frames 0\n"
                      "text Clock\n"
                      "click Go\n"
                      "text Clock\n",
                      &code),
              "3\n63\n93\n94\n");
    EXPECT_EQ(code, 0);
    // A click also moves the UI's selection to the button, as the game itself would see it.
    EXPECT_EQ(rig.game->World().Ui().CurrentSelected(), rig.game->World().FindNode("Go"));

    // The one frame that a click runs is enough for the scene change to be done by the next
    // command.
    EXPECT_EQ(rig.Run("scene\nclick Leave\nscene\ntext Label\n"), "Fixture\nSecond\nsecond scene\n");
}

TEST(ConsoleActions, KeysAndDragsReachTheGameThroughItsInput) {
    ConsoleRig rig;
    // A key press takes one frame, so Clock reads 2 after two presses. The drag covers 30 by 60
    // pixels in 3 moves, which makes steps of 10 by 20, and the release is logged at the end
    // point.
    EXPECT_EQ(rig.Run("press 1\n"
                      "log\n"
                      "press 2\n"
                      "text Clock\n"
                      "drag 100 200 130 260 3\n"
                      "text Clock\n"
                      "log\n"
                      "log\n"),
              "key 1\n"
              "2\n"
              "7\n"  // down, three moves, release
              "key 2 | down 100 200 | held 110 220 | held 120 240 | held 130 260 | up 130 260\n"
              "-\n");
}

TEST(ConsoleActions, StoreWritesReadBackWithTheirTypes) {
    ConsoleRig rig;
    // A read of a missing key gives the default typed after it, or 0 or a blank line without one.
    // Name holds a string, so reading it as an int counts as missing and gives the 9.
    EXPECT_EQ(rig.Run("set int Revenue -250\n"
                      "get int Revenue\n"
                      "set float \"Skill:0 now\" 0.78\n"
                      "get float \"Skill:0 now\"\n"
                      "get float Missing 0.5\n"
                      "get int Missing\n"
                      "get string Missing\n"
                      "get string Missing \"a b\"\n"
                      "set string Name \"say \\\"hi\\\"\"\n"
                      "get string Name\n"
                      "get int Name 9\n"
                      "has Name\n"
                      "has Nope\n"
                      "set string Multi \"a\"\n"),
              "-250\n0.78\n0.5\n0\n\na b\nsay \"hi\"\n9\n1\n0\n");
    // Written straight to the store to get a real line break into the value. The console prints it
    // as \n, which keeps one answer to one line of output.
    rig.game->Process().Store().SetString("Multi", "one\ntwo");
    EXPECT_EQ(rig.Run("get string Multi\n"), "one\\ntwo\n");
}

TEST(ConsoleActions, RestartRelaunchesOverTheSameStoreAndKeepsTheRecorders) {
    ConsoleRig rig;
    // After the restart the scene is Fixture again and Clock is 0, so the new game has run no
    // frame yet, while Level is still 2. The sounds and the log still hold what the first game
    // did: its BGSound and BeepSound come before the new game's BGSound.
    EXPECT_EQ(rig.Run("set int Level 2\n"
                      "click Go\n"
                      "click Leave\n"
                      "frames 5\n"
                      "restart\n"
                      "scene\n"
                      "text Clock\n"
                      "get int Level\n"
                      "frames 1\n"
                      "sounds\n"
                      "log\n"),
              "Fixture\n0\n2\nBGSound BeepSound BGSound\ngo pressed\n");
    EXPECT_EQ(rig.relaunches, 1);
    EXPECT_FALSE(rig.game->QuitRequested());
}

TEST(ConsoleActions, QuitStopsTheScriptAndSoDoesTheGameQuitting) {
    {
        ConsoleRig rig;
        int code = -1;
        // The script's own quit ends the run without printing anything, so the second scene
        // command gives no output.
        EXPECT_EQ(rig.Run("scene\nquit\nscene\n", &code), "Fixture\n");
        EXPECT_EQ(code, 0);
    }
    {
        ConsoleRig rig;
        int code = -1;
        // Here the game quits by itself on Escape, which the console reports as "quit" before it
        // stops. The earlier mistake did not end the script, yet it still makes the exit code 1.
        EXPECT_EQ(rig.Run("bogus\npress escape\nscene\n", &code),
                  "error: 1: unknown command \"bogus\" (see --help)\nquit\n");
        EXPECT_EQ(code, 1);
    }
}

TEST(ConsoleQueries, NodesAndTheirWidgets) {
    ConsoleRig rig;
    // Inner reads 0 because its parent is switched off. Indexes after # count from 0, so Panel/#1
    // is the second Row, and a fill above 1 comes back as it was set.
    EXPECT_EQ(rig.Run("active Go\n"
                      "active Inner\n"
                      "fill Bar\n"
                      "sprite Bar\n"
                      "name Panel/#1\n"
                      "children Panel\n"
                      "children Bar\n"
                      "pos Bar\n"
                      "text Keeper/Label\n"
                      "text Panel/#1/Label\n"),
              "1\n0\n1.25\nbar_green\nRow\n2\n0\n1.5 -2 0.25\nkept\nsecond\n");
}

TEST(ConsoleQueries, RecordersReportWhatIsNewSinceTheLastQuery) {
    ConsoleRig rig;
    // Each recorder has its own reading position: a query prints what came since the last query of
    // the same kind, joined by bars, or a dash when there is nothing new.
    EXPECT_EQ(rig.Run("sounds\n"
                      "opened\n"
                      "shared\n"
                      "log\n"
                      "click Go\n"
                      "click Go\n"
                      "sounds\n"
                      "sounds\n"
                      "opened\n"
                      "shared\n"
                      "log\n"),
              "BGSound\n"
              "-\n"
              "-\n"
              "-\n"
              "BeepSound BeepSound\n"
              "-\n"
              "https://example.test/page?id=1 | https://example.test/page?id=1\n"
              "/data/shot.png ; Look ; first line\\nsecond line | /data/shot.png ; Look ; first "
              "line\\nsecond line\n"
              "go pressed | go pressed\n");
}

TEST(ConsoleQueries, RecordersKeepTheirNewestEntriesAndSayHowManyWentFirst) {
    ConsoleRig rig;
    // Takes the opening BGSound out of the way, so that the sounds read later begin with the
    // beeps.
    rig.Run("sounds\n");
    std::string clicks;
    // Three clicks more than the link recorder holds, so its three oldest unread entries are lost.
    for (size_t i = 0; i < df::RecordingLinkOpener::kKept + 3; ++i) clicks += "click Go\n";
    rig.Run(clicks);
    const std::string link = "https://example.test/page?id=1";
    std::string links = "(3 earlier dropped)";
    for (size_t i = 0; i < df::RecordingLinkOpener::kKept; ++i) links += " | " + link;
    const std::string shared = rig.Run("opened\nshared\nopened\n");
    EXPECT_EQ(shared.substr(0, links.size() + 1), links + "\n");
    // The 20 characters are the length of the expected text, its closing space included. The share
    // recorder lost three entries as well.
    EXPECT_EQ(shared.substr(links.size() + 1, 20), "(3 earlier dropped) ");
    EXPECT_EQ(shared.substr(shared.size() - 3), "\n-\n");
    // Below their bounds the sounds and the log lost nothing.
    const std::string sounds = rig.Run("sounds\n");
    EXPECT_EQ(sounds.rfind("BeepSound BeepSound", 0), 0u);
    EXPECT_EQ(sounds.find("dropped"), std::string::npos);

    // Reads off the "go pressed" lines first, so they are not counted among the dropped ones
    // below.
    rig.Run("log\n");
    df::Log& log = rig.game->Process().Log();
    for (size_t i = 0; i < df::Log::kKept + 2; ++i) log.Write("line " + std::to_string(i));
    const std::string lines = rig.Run("log\nlog\n");
    EXPECT_EQ(lines.rfind("(2 earlier dropped) | line 2 | line 3 | ", 0), 0u) << lines.substr(0, 80);
    const std::string end = " | line " + std::to_string(df::Log::kKept + 1) + "\n-\n";
    EXPECT_EQ(lines.substr(lines.size() - end.size()), end);
}

TEST(Record, LetsTheTakenEntriesGoFirstAndCountsTheOthers) {
    df::Record<int> record(3);
    record.Add(1);
    record.Add(2);
    EXPECT_EQ(record.TakeNew(), (std::vector<int>{1, 2}));
    // The record holds 3, so adding 3, 4 and 5 pushes out 1 and 2. Both were already taken, so
    // neither counts as dropped.
    for (int i = 3; i <= 5; ++i) record.Add(i);
    // Starts at 99 so that the 0 below proves TakeNew wrote to it.
    size_t dropped = 99;
    EXPECT_EQ(record.TakeNew(&dropped), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(dropped, 0u);
    // Of these five, 8, 9 and 10 fit; 6 and 7 go before anyone took them, which makes 2 dropped.
    // Taking also clears that count, as the next call shows.
    for (int i = 6; i <= 10; ++i) record.Add(i);
    EXPECT_EQ(record.TakeNew(&dropped), (std::vector<int>{8, 9, 10}));
    EXPECT_EQ(dropped, 2u);
    EXPECT_EQ(record.TakeNew(&dropped), std::vector<int>{});
    EXPECT_EQ(dropped, 0u);
    // Taking marks entries as read but leaves them in the record until newer ones push them out.
    EXPECT_EQ(record.All(), (std::vector<int>{8, 9, 10}));
}

TEST(ConsoleErrors, EachFailureIsOneLineWithItsLineNumberAndTheScriptGoesOn) {
    ConsoleRig rig;
    int code = -1;
    EXPECT_EQ(rig.Run("# a comment, then a blank line\n"
                      "\n"
                      "bogus 1 2\n"
                      "click Nope\n"
                      "click Inner\n"
                      "click Label\n"
                      "frames\n"
                      "frames -1\n"
                      "wait soon\n"
                      "wait -1\n"
                      "press f13\n"
                      "drag 1 2 3 4 0\n"
                      "set int K 1.5\n"
                      "get bool K\n"
                      "scene now\n"
                      "get int \"unterminated\n"
                      "text Go\n"
                      "fill Label\n"
                      "active Panel/#9\n"
                      "drag 1 2 3 4 2147483647\n"
                      "scene\n",
                      &code),
              "error: 3: unknown command \"bogus\" (see --help)\n"
              "error: 4: no node \"Nope\"\n"
              "error: 5: Inner is not active\n"
              "error: 6: Label is not a button\n"
              "error: 7: usage: frames N\n"
              "error: 8: frames: not a frame count: -1\n"
              "error: 9: wait: not a number of seconds: soon\n"
              "error: 10: wait: not a number of seconds: -1\n"
              "error: 11: press: unknown key f13 (keys: 1, 2, escape, space, enter, tab, shift+tab, left, "
              "right, up, "
              "down, +, -, pad-a, pad-b, pad-lb, pad-rb)\n"
              "error: 12: drag: not a frame count of 1 or more: 0\n"
              "error: 13: set: not an int: 1.5\n"
              "error: 14: get: the type must be int, float or string, not bool\n"
              "error: 15: usage: scene\n"
              "error: 16: unterminated quote at column 9\n"
              "error: 17: Go has no text\n"
              "error: 18: Label has no image\n"
              "error: 19: \"Panel\" has no child #9 (it has 2)\n"
              "error: 20: drag: at most 216000 frames, not 2147483647\n"
              "Fixture\n");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(rig.console->Failures(), 18);
    // Nothing ran: the failed commands did not advance the game.
    EXPECT_EQ(rig.game->World().Time().frameCount, 0u);
}
