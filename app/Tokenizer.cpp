/*
 * Cuts a console line into words in one pass, resolving quotes and escapes on the way, and
 * recognises lines with nothing to run.
 */
#include "app/Tokenizer.h"

namespace app {

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}
}  // namespace

Tokens SplitWords(std::string_view line) {
    Tokens out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        // Blanks at the end add no empty word; only a quoted "" does.
        if (i == line.size()) break;
        std::string word;
        while (i < line.size() && !IsBlank(line[i])) {
            if (line[i] != '"') {
                word += line[i++];
                continue;
            }
            const size_t opened = i++;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // The escaped character is taken here, so an escaped quote cannot close the part.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                    continue;
                }
                word += c;
            }
            // The words already found are dropped, so half a line is never handed on. For say "hi
            // the quote is at index 4, told as column 5.
            if (!closed) {
                out.words.clear();
                out.error = "unterminated quote at column " + std::to_string(opened + 1);
                return out;
            }
        }
        out.words.push_back(std::move(word));
    }
    return out;
}

bool IsBlankOrComment(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    return i == line.size() || line[i] == '#';
}

}  // namespace app
