#pragma once
#include <string>
#include <vector>

namespace bench {

// Milliseconds from starting the program to the first line of its answer to `line` on standard
// input, the median of `runs` starts.
double MedianStartMs(const std::vector<std::string>& argv, const std::string& line, int runs);

}  // namespace bench
