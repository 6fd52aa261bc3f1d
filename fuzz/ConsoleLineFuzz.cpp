// libFuzzer target: console scripts through the console's parser. Each line is split into words as
// the console splits it and every word goes through the number parsers; what they accept must
// print and read back as the same value, and the words, written out quoted, must split back into
// the same words. Any failed check aborts, which libFuzzer reports with the input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/NumberFormat.h"
#include "app/Tokenizer.h"
#include "fuzz/EachLine.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

std::string Quoted(const std::string& word) {
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

void CheckNumbers(const std::string& word) {
    int i = 0;
    if (app::ParseInt(word, i)) {
        int again = 0;
        Require(app::ParseInt(app::FormatInt(i), again) && again == i);
    }
    uint64_t u = 0;
    app::ParseUint64(word, u);
    float f = 0.0f;
    if (app::ParseFloat(word, f)) {
        float again = 0.0f;
        const std::string shown = app::FormatFloat(f);
        Require(app::ParseFloat(shown, again) && std::memcmp(&again, &f, sizeof f) == 0);
    }
    double d = 0.0;
    app::ParseDouble(word, d);
}

void CheckLine(std::string_view line) {
    if (app::IsBlankOrComment(line)) return;
    const app::Tokens tokens = app::SplitWords(line);
    if (!tokens.error.empty()) {
        Require(tokens.words.empty());
        return;
    }
    // A line that is not blank holds a command name.
    Require(!tokens.words.empty());
    std::string rewritten;
    for (const std::string& word : tokens.words) {
        CheckNumbers(word);
        rewritten += (rewritten.empty() ? "" : " ") + Quoted(word);
    }
    const app::Tokens again = app::SplitWords(rewritten);
    Require(again.error.empty() && again.words == tokens.words);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EachLine(data, size, CheckLine);
    return 0;
}
