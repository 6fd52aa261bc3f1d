/*
 * Hands ParseCommandLine lists of arguments without a program name and checks the options and the
 * error text it returns. The first test reads values and flags back and sets them against the
 * defaults; the second goes through a table of mistakes. Messages are compared whole, so rewording
 * one in the parser means changing its row here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

using app::ParseCommandLine;
using Args = std::vector<std::string>;

TEST(CommandLine, OptionsWithSeparateOrJoinedValues) {
    const app::ParsedCommandLine none = ParseCommandLine({});
    EXPECT_EQ(none.error, "");
    EXPECT_FALSE(none.options.headless);
    EXPECT_EQ(none.options.seed, 1u);
    EXPECT_EQ(none.options.dataDir, "");
    EXPECT_EQ(none.options.script, "");

    // A value may follow its option or be joined to it with an equals sign, and one list may mix
    // both forms. The lone dash after --script is taken as its value, not as the start of another
    // option.
    const app::ParsedCommandLine all =
        ParseCommandLine({"--headless", "--data-dir", "/tmp/df", "--seed=42", "--script", "-"});
    EXPECT_EQ(all.error, "");
    EXPECT_TRUE(all.options.headless);
    EXPECT_EQ(all.options.dataDir, "/tmp/df");
    EXPECT_EQ(all.options.seed, 42u);
    EXPECT_EQ(all.options.script, "-");
    EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);

    const app::Options window =
        ParseCommandLine({"--window", "800x600", "--fullscreen", "--fixed-step", "--no-vsync", "--msaa=0",
                          "--redraw-still", "--record", "s.txt"})
            .options;
    EXPECT_EQ(window.windowWidth, 800);
    EXPECT_EQ(window.windowHeight, 600);
    EXPECT_TRUE(window.fullscreen);
    EXPECT_TRUE(window.fixedStep);
    EXPECT_FALSE(window.vsync);
    EXPECT_EQ(window.msaa, 0);
    EXPECT_TRUE(window.redrawStill);
    EXPECT_EQ(window.record, "s.txt");
    // Parsed without arguments, to show that the size, vsync, msaa and redrawStill values above
    // came from the options. The default msaa of -1 lies outside the accepted 0 to 16, so "not
    // given" stays distinct from an explicit 0.
    const app::Options plain = ParseCommandLine({}).options;
    EXPECT_EQ(plain.windowWidth, 1280);
    EXPECT_EQ(plain.windowHeight, 720);
    EXPECT_TRUE(plain.vsync);
    EXPECT_EQ(plain.msaa, -1);
    EXPECT_FALSE(plain.redrawStill);
}

TEST(CommandLine, MistakesAreNamed) {
    // A row needs at least one argument, because the failure message below prints args.front().
    // The -3 row shows that a word starting with a dash is still read as the seed's value and
    // refused as such.
    const struct {
        Args args;
        const char* error;
    } cases[] = {
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-3"}, "--seed needs a whole number of 0 or more, not -3"},
        {{"--seed", "seven"}, "--seed needs a whole number of 0 or more, not seven"},
        {{"--script="}, "--script needs a file, or - for standard input"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--windowed"}, "unknown option --windowed"},
        {{"--window"}, "--window needs a value"},
        {{"--window", "800"}, "--window needs WIDTHxHEIGHT in pixels, 64 to 16384 each, not 800"},
        {{"--window=0x600"}, "--window needs WIDTHxHEIGHT in pixels, 64 to 16384 each, not 0x600"},
        {{"--window", "800x-600"}, "--window needs WIDTHxHEIGHT in pixels, 64 to 16384 each, not 800x-600"},
        {{"--msaa", "32"}, "--msaa needs a number of samples from 0 to 16, not 32"},
        {{"--fullscreen=1"}, "--fullscreen takes no value"},
        {{"--record="}, "--record needs a file"},
        {{"script.txt"}, "unexpected argument script.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args.front();
}
