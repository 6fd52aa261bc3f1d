#include <gtest/gtest.h>

#include <deque>

#include "ConsoleFixture.h"
#include "app/FrameDriver.h"

using console_fixture::ConsoleRig;

namespace {

// A console fed line by line, as a window's standard input would be, with frames from outside.
struct DrivenRig : ConsoleRig {
    std::deque<std::string> pending;
    app::FrameDriver driver;

    explicit DrivenRig(bool fixedStep)
        : driver(*game, {fixedStep, 0.1}, console.get(), [this]() -> std::optional<std::string> {
              if (pending.empty()) return std::nullopt;
              std::string line = pending.front();
              pending.pop_front();
              return line;
          }) {
        game->SetExternalFrames(true);
    }
};

}  // namespace

TEST(FrameDriver, LinesWaitForTheFramesAndGameTimeTheyAskForWhileFramesGoOn) {
    DrivenRig rig(true);
    rig.pending = {"frames 3", "text Clock", "wait 0.5", "text Clock", "quit", "text Clock"};
    std::vector<std::string> printedAfter;  // the output after each frame
    int frames = 0;
    while (rig.driver.RunFrame(0.0) && frames < 200) {
        ++frames;
        printedAfter.push_back(rig.out.str());
    }
    // Three frames pass before the clock is read, then half a second of 1/60 s frames.
    EXPECT_EQ(rig.out.str(), "3\n33\n");
    EXPECT_EQ(frames, 33);
    EXPECT_EQ(printedAfter[2], "");
    EXPECT_EQ(printedAfter[3], "3\n");
    // The line after quit is never read, and no frame runs once the game is over.
    EXPECT_EQ(rig.pending.size(), 1u);
    EXPECT_FALSE(rig.driver.RunFrame(0.0));
    EXPECT_EQ(rig.game->World().Time().frameCount, 33u);
    EXPECT_EQ(rig.driver.ExitCode(), 0);
}

TEST(FrameDriver, FramesFollowTheClockClampedOrAFixedStep) {
    const struct {
        bool fixedStep;
        double elapsed;
        double advanced;
    } cases[] = {{false, 0.02, 0.02},
                 {false, 5.0, 0.1},
                 {false, -1.0, 0.0},
                 {true, 5.0, 1.0 / 60.0},
                 {true, 0.0, 1.0 / 60.0}};
    for (const auto& c : cases) {
        DrivenRig rig(c.fixedStep);
        const double before = rig.game->World().Time().time;
        ASSERT_TRUE(rig.driver.RunFrame(c.elapsed));
        EXPECT_NEAR(rig.game->World().Time().time - before, c.advanced, 1e-6)
            << c.fixedStep << " " << c.elapsed;
    }
}

TEST(FrameDriver, AGameThatQuitsByItselfEndsTheLoopAndTheConsoleSaysSo) {
    DrivenRig rig(true);
    rig.pending = {"nonsense", "press escape", "text Clock"};
    int frames = 0;
    while (rig.driver.RunFrame(0.0) && frames < 50) ++frames;
    EXPECT_LT(frames, 50);
    EXPECT_EQ(rig.out.str(), "error: 1: unknown command \"nonsense\" (see --help)\nquit\n");
    EXPECT_EQ(rig.driver.ExitCode(), 1);

    // A window closed by the player ends the game the same way.
    DrivenRig closed(true);
    closed.driver.Quit();
    EXPECT_TRUE(closed.game->QuitRequested());
    EXPECT_FALSE(closed.driver.RunFrame(0.0));
    EXPECT_EQ(closed.out.str(), "quit\n");
}
