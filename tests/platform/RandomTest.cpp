/*
 * Checks that two generators with one seed stay in step through mixed calls, that integer and real
 * ranges reach their ends, and that a log passes lines to its sink while TakeNew hands each out
 * once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

TEST(Random, RangesCoverTheirEndsAndRepeatForASeed) {
    df::SeededRandom a(42), b(42);
    std::set<int> inclusive, exclusive;
    for (int i = 0; i < 20000; ++i) {
        const int x = a.RangeInclusive(30, 33);
        EXPECT_EQ(x, b.RangeInclusive(30, 33));
        inclusive.insert(x);
        exclusive.insert(a.Range(0, 3));
        const float f = a.Value(0.75f, 0.9f);
        // Repeats the other two draws of a, with the results unused, so both generators have moved
        // on equally before the next pass compares them.
        b.Range(0, 3);
        b.Value(0.75f, 0.9f);
        EXPECT_GE(f, 0.75f);
        EXPECT_LE(f, 0.9f);
    }
    EXPECT_EQ(inclusive, (std::set<int>{30, 31, 32, 33}));
    EXPECT_EQ(exclusive, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(a.Range(5, 5), 5);  // an empty range gives its start
}

TEST(Random, RealRangeIncludesBothEnds) {
    // Value maps a whole number from 0 to 2^24 inclusive onto the range, so both ends can come up.
    df::SeededRandom r(3);
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = r.Value(0.0f, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // About 20 of the 200000 draws should fall below 1e-4, so the check needs no exact 0.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
}

TEST(Log, KeepsLinesAndHandsOutOnlyNewOnes) {
    df::Log log;
    std::string echoed;
    log.SetSink([&](std::string_view line) { echoed += std::string(line) + ";"; });
    log.Write("Level 0");
    log.Write("Exit");
    EXPECT_EQ(log.TakeNew(), (std::vector<std::string>{"Level 0", "Exit"}));
    EXPECT_TRUE(log.TakeNew().empty());
    log.Write("Mouse Button Down");
    EXPECT_EQ(log.TakeNew(), (std::vector<std::string>{"Mouse Button Down"}));
    EXPECT_EQ(echoed, "Level 0;Exit;Mouse Button Down;");
}
