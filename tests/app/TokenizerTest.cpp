/*
 * Checks how a console line becomes words: blanks separate them, double quotes keep blanks inside
 * a word, and a quote left open is an error. SplitWords returns the words together with an error
 * text, while IsBlankOrComment separately tells which lines carry no command.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Tokenizer.h"

using app::SplitWords;
using Words = std::vector<std::string>;

// Quotes group characters but do not end a word, so Project:"1 timeline" is one word. An empty
// pair still yields an empty word.
TEST(Tokenizer, SplitsOnBlanksAndHonoursQuotes) {
    const struct {
        const char* line;
        Words words;
    } cases[] = {
        {"frames 10", {"frames", "10"}},
        {"  \tclick   StartBusiness \r", {"click", "StartBusiness"}},
        {R"(get int "Project:1 timeline")", {"get", "int", "Project:1 timeline"}},
        {R"(set string Name "")", {"set", "string", "Name", ""}},
        {R"(set string K "say \"hi\"")", {"set", "string", "K", "say \"hi\""}},
        {R"(set string K "a\\b")", {"set", "string", "K", "a\\b"}},
        {R"(set string K "C:\dir\n")", {"set", "string", "K", "C:\\dir\\n"}},  // other escapes stay
        {R"(set string K a\b)", {"set", "string", "K", "a\\b"}},               // no escapes outside quotes
        {R"(get int Project:"1 timeline")", {"get", "int", "Project:1 timeline"}},
        {R"(x "" "")", {"x", "", ""}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const app::Tokens t = SplitWords(c.line);
        EXPECT_EQ(t.error, "") << c.line;
        EXPECT_EQ(t.words, c.words) << c.line;
    }
}

TEST(Tokenizer, UnterminatedQuoteIsAnError) {
    // In the second line the last quote is escaped, so it belongs to the text and closes nothing.
    for (const char* line : {R"(get int "Project:1)", R"(set string K "ends in \")", "\""}) {
        const app::Tokens t = SplitWords(line);
        EXPECT_NE(t.error, "") << line;
        // No partial words come back with an error.
        EXPECT_TRUE(t.words.empty()) << line;
    }
}

TEST(Tokenizer, BlankAndCommentLines) {
    EXPECT_TRUE(app::IsBlankOrComment(""));
    EXPECT_TRUE(app::IsBlankOrComment("  \t\r"));
    EXPECT_TRUE(app::IsBlankOrComment("# a note"));
    EXPECT_TRUE(app::IsBlankOrComment("   # indented"));
    // A # starts a comment only as the first character that is not blank.
    EXPECT_FALSE(app::IsBlankOrComment("scene # not a comment here"));
}
