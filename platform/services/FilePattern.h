#pragma once
#include <string>

namespace df {

// Matches a file name against a pattern of * (any run of characters) and ? (any one character).
bool MatchesPattern(const std::string& name, const std::string& pattern);

}  // namespace df
