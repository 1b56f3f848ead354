// SPDX-License-Identifier: GPL-3.0-or-later
// TextToInt and TextToReal: Code 0 on success, else the 1-based position of
// the first character that does not fit (one past the end when the text stops
// too early).
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "GermanLocale.h"
#include "study/NumberTexts.h"

namespace {

struct IntCase {
    const char* text;
    int32_t code;
    int32_t value;  // checked when code is 0
};

const IntCase IntCases[] = {
    {"42", 0, 42},
    {"   42", 0, 42},
    {"\t7", 0, 7},
    {"+5", 0, 5},
    {"-17", 0, -17},
    {"007", 0, 7},
    {"2147483647", 0, 2147483647},
    {"-2147483648", 0, INT32_MIN},
    {"$FF", 0, 255},
    {"$ff", 0, 255},
    {"x10", 0, 16},
    {"X1a", 0, 26},
    {"0x7FFFFFFF", 0, 2147483647},
    {"0X10", 0, 16},
    {"-$10", 0, -16},
    {"-0x80000000", 0, INT32_MIN},
    {"0", 0, 0},
    {"-0", 0, 0},
    // Errors
    {"", 1, 0},
    {"   ", 4, 0},
    {"-", 2, 0},
    {"+", 2, 0},
    {"abc", 1, 0},
    {"12a", 3, 0},
    {"12 ", 3, 0},
    {"1.5", 2, 0},
    {"1,5", 2, 0},
    {"1e3", 2, 0},
    {"--1", 2, 0},
    {"$", 2, 0},
    {"0x", 3, 0},  // the hexadecimal digits are missing
    {"$G", 2, 0},
    {"2147483648", 10, 0},   // the last digit leaves the range
    {"-2147483649", 11, 0},
    {"99999999999999999999", 10, 0},
    {"$80000000", 9, 0},
    {"0xFFFFFFFF", 10, 0},
    {"NaN", 1, 0},
};

TEST(TextToInt, Table)
{
    for (const auto& c : IntCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        int32_t value = 12345, code = -1;
        TextToInt(c.text, value, code);
        EXPECT_EQ(code, c.code);
        if (c.code == 0) {
            EXPECT_EQ(value, c.value);
        }
    }
}

struct RealCase {
    const char* text;
    int32_t code;
    long double value;  // checked when code is 0
};

const RealCase RealCases[] = {
    {"48.93", 0, 48.93L},
    {"  8.95", 0, 8.95L},
    {"-1.30", 0, -1.30L},
    {"+21.172", 0, 21.172L},
    {"12", 0, 12.0L},
    {".5", 0, 0.5L},
    {"-.5", 0, -0.5L},
    {"5.", 0, 5.0L},
    {"1e3", 0, 1000.0L},
    {"1E+3", 0, 1000.0L},
    {"2.5e-2", 0, 0.025L},
    {"1e4000", 0, 1e4000L},   // beyond double, within extended
    {"1e-5000", 0, 0.0L},     // underflow: zero
    {"0.1", 0, 0.1L},
    // Errors
    {"", 1, 0},
    {"  ", 3, 0},
    {"-", 2, 0},
    {".", 2, 0},
    {"-.", 3, 0},
    {"e5", 1, 0},
    {"1,5", 2, 0},
    {"12.3.4", 5, 0},
    {"1e", 3, 0},
    {"1e+", 4, 0},
    {"1e5x", 4, 0},
    {"7 ", 2, 0},
    {"1e5000", 1, 0},        // overflow: the position of the first digit
    {"  -1e5000", 4, 0},
    {"NaN", 1, 0},
    {"nan", 1, 0},
    {"inf", 1, 0},
    {"-Infinity", 2, 0},
    {"0x1p3", 2, 0},         // no hexadecimal reals
    {"abc", 1, 0},
};

TEST(TextToReal, Table)
{
    for (const auto& c : RealCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        long double value = 12345;
        int32_t code = -1;
        TextToReal(c.text, value, code);
        EXPECT_EQ(code, c.code);
        if (c.code == 0) {
            // The nearest extended value to the decimal, as the compiler reads the literal.
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(TextToReal, ManyDigitsRoundCorrectly)
{
    int32_t code = -1;
    long double value = 0;
    TextToReal("3.14159265358979323846264338327950288", value, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(value, 3.14159265358979323846264338327950288L);
    TextToReal(std::string(300, '9'), value, code);
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(static_cast<double>(value / 1e300L), 1.0, 1e-15);
}

TEST(NumberTexts, ParsingIndependentOfTheLocale)
{
    CLocaleAfterwards restore;
    if (!SetGermanLocale())
        GTEST_SKIP() << "no German locale to be had";
    for (const auto& c : RealCases) {
        SCOPED_TRACE(c.text);
        long double value = 0;
        int32_t code = -1;
        TextToReal(c.text, value, code);
        EXPECT_EQ(code, c.code);
        if (c.code == 0) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(NumberTexts, FormatThenParseGivesTheRoundedValue)
{
    for (int i = -2000; i <= 2000; i += 7) {
        const long double v = i * 0.0137L;
        const std::string text = FormatReal(v, 0.4L);
        SCOPED_TRACE(text);
        long double back = 0;
        int32_t code = -1;
        TextToReal(text, back, code);
        ASSERT_EQ(code, 0);
        EXPECT_LE(std::fabs(back - v), 0.00005L + 1e-15L);
    }
}

}  // namespace
