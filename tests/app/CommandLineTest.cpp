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

    const app::ParsedCommandLine all =
        ParseCommandLine({"--headless", "--data-dir", "/tmp/df", "--seed=42", "--script", "-"});
    EXPECT_EQ(all.error, "");
    EXPECT_TRUE(all.options.headless);
    EXPECT_EQ(all.options.dataDir, "/tmp/df");
    EXPECT_EQ(all.options.seed, 42u);
    EXPECT_EQ(all.options.script, "-");
    EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
}

TEST(CommandLine, MistakesAreNamed) {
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
        {{"--window"}, "unknown option --window"},
        {{"script.txt"}, "unexpected argument script.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args.front();
}
