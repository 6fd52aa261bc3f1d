# Writes the UI's typeface into a C++ source as bytes, so the program carries its own font.
# Usage: cmake -DINPUT=font.ttf -DOUTPUT=UiFontData.cpp -P EmbedFont.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" bytes "${hex}")
file(WRITE "${OUTPUT}.tmp"
"// Made by cmake/EmbedFont.cmake from ${INPUT}; do not edit.
#include \"platform/ui/Font.h\"

// One string literal: the compiler reads it many times faster than the same bytes as a list of numbers.
#pragma GCC diagnostic ignored \"-Woverlength-strings\"
namespace {
const unsigned char kFont[] = \"${bytes}\";
}  // namespace

df::EmbeddedFont df::UiFontData() {
    return {kFont, ${size}};
}
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
