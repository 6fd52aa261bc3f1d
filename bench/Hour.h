#pragma once
#include <string>

namespace bench {

// One game hour of the staffed office (216,000 frames) in a process of its own, so its peak
// memory is its own.
struct HourFigures {
    bool ok = false;
    double worstUs = 0.0;
    double meanUs = 0.0;
    int overBudget = 0;  // frames over 1/60 s
    int overTwoMs = 0;
    long peakKb = 0;
    int typing = 0;
    int checkpoints = 0;
    std::string fileSystem;
};
// The child's side: runs the hour and prints its figures on standard output.
int RunHourChild(bool onDisk);
// Starts this program again as the child and reads its figures.
HourFigures RunHour(const char* self, bool onDisk);

}  // namespace bench
