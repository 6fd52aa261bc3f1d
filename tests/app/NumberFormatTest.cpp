/*
 * Checks how numbers become text and how words become numbers. Tables fix the exact output for
 * chosen floats and ints, a sweep holds FormatFloat against strtof, and the parsers are given
 * words they must take whole or refuse. Printing and parsing are tested apart, so the sweep reads
 * back with the C library and not with ParseFloat.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "app/NumberFormat.h"

using namespace app;

// For 123456789 the eight digits 12345679 already read back to the same float, so a zero fills the
// last place. In this table plain notation ends between 0.0000001 and 1e-8 at the small end.
TEST(FormatFloat, ShortestDecimalThatReadsBack) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.78f, "0.78"},
        {6000.0f, "6000"},
        {-0.5f, "-0.5"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {1.5f, "1.5"},
        {100.25f, "100.25"},
        {16777216.0f, "16777216"},
        {123456789.0f, "123456790"},  // the float nearest to it is 123456792
        {0.0000001f, "0.0000001"},
        {0.00000001f, "1e-8"},
        {1e21f, "1e+21"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::nanf(""), "nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text) << c.text;
}

TEST(FormatFloat, EveryPrintedValueReadsBackAndNoShorterFormWould) {
    // A sweep over the bit patterns of finite floats of every magnitude.
    for (uint32_t bits = 1; bits < 0x7f800000u; bits += 0x000f4243u) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        const std::string text = FormatFloat(value);
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
        // The significant digits printed are as few as any form that reads back needs.
        std::string digits;
        for (char c : text.substr(0, text.find('e')))
            if (c >= '0' && c <= '9') digits += c;
        // Zeros at either end only place the decimal point: 0.78 leaves 78 and 6000 leaves 6.
        digits.erase(0, digits.find_first_not_of('0'));
        digits.erase(digits.find_last_not_of('0') + 1);
        if (digits.size() > 1) {
            char shorter[32];
            // %e prints one digit more than its precision, so size minus 2 gives one significant
            // digit fewer: 0.78 has two, and precision 0 prints 8e-01, which reads as another
            // float.
            std::snprintf(shorter, sizeof shorter, "%.*e", static_cast<int>(digits.size()) - 2,
                          static_cast<double>(value));
            EXPECT_NE(std::strtof(shorter, nullptr), value) << text << " could be " << shorter;
        }
    }
}

TEST(FormatInt, PrintsPlainDecimals) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(-7), "-7");
    EXPECT_EQ(FormatInt(INT_MIN), "-2147483648");
}

TEST(ParseNumbers, WholeWordsOnly) {
    int i = 0;
    EXPECT_TRUE(ParseInt("-42", i) && i == -42);
    EXPECT_TRUE(ParseInt("+5", i) && i == 5);
    EXPECT_TRUE(ParseInt("2147483647", i) && i == INT_MAX);
    for (const char* bad : {"", "+", "-", "+-1", "1.5", "12a", " 1", "2147483648", "0x10"})
        EXPECT_FALSE(ParseInt(bad, i)) << bad;

    uint64_t u = 0;
    EXPECT_TRUE(ParseUint64("18446744073709551615", u) && u == UINT64_MAX);
    // The C library's strtoull would wrap this to the largest value.
    EXPECT_FALSE(ParseUint64("-1", u));

    float f = 0.0f;
    EXPECT_TRUE(ParseFloat("0.78", f) && f == 0.78f);
    EXPECT_TRUE(ParseFloat("-.5", f) && f == -0.5f);
    EXPECT_TRUE(ParseFloat("3.", f) && f == 3.0f);
    EXPECT_TRUE(ParseFloat("1e-3", f) && f == 0.001f);
    EXPECT_TRUE(ParseFloat("1e-50", f) && f == 0.0f);  // underflow reads as zero, as the store would keep it
    // 1e39 is past the largest float, about 3.4e38, and is refused, while an underflow is taken.
    for (const char* bad : {"", ".", "e5", "1e", "1e+", "nan", "inf", "0x1p3", "1.5.2", " 1", "1 ", "1e39"})
        EXPECT_FALSE(ParseFloat(bad, f)) << bad;

    double d = 0.0;
    EXPECT_TRUE(ParseDouble("0.25", d) && d == 0.25);
    EXPECT_FALSE(ParseDouble("1e400", d));
}
