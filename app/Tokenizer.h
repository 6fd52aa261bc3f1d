#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Tokens {
    std::vector<std::string> words;
    std::string error;  // empty when the line split cleanly
};

// Splits a console line into words. Words are separated by blanks (spaces, tabs). A double-quoted
// part may hold blanks or be empty (""); inside it \" is a quote and \\ a backslash, any other
// backslash stays as written. Quoted and plain parts that touch make one word, as in a shell:
// Project:"1 timeline" is the word Project:1 timeline.
Tokens SplitWords(std::string_view line);

// Whether the line carries no command: blank, or a comment starting with '#'.
bool IsBlankOrComment(std::string_view line);

}  // namespace app
