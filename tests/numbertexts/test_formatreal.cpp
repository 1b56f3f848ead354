// SPDX-License-Identifier: GPL-3.0-or-later
// FormatReal: code w.d, field width w (+ d + 2 with decimals).
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>

#include "GermanLocale.h"
#include "study/NumberTexts.h"

namespace {

// The value, the code w.d as a long double, and the exact text expected; the name labels a
// failure.
struct FormatCase {
    const char* name;
    long double value;
    long double code;
    const char* text;
};

// Shared by the decimal, integer and locale tests; SCOPED_TRACE puts the case name on any failing
// comparison.
void CheckAll(const FormatCase* begin, const FormatCase* end)
{
    for (const FormatCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        EXPECT_EQ(FormatReal(c->value, c->code), c->text);
    }
}

// With d decimals the field is w + d + 2 wide, right-aligned, and halves round away from zero.
// Example: pi with code 5.2 gives the 4-character "3.14" in a field of 5 + 2 + 2 = 9, so 5 blanks
// lead it.
const FormatCase DecimalCases[] = {
    {"pi, code 5.2: five blanks", 3.14159L, 5.2L, "     3.14"},
    {"-0.5, code 1.1: fills the field", -0.5L, 1.1L, "-0.5"},
    {"0.25, code 1.1: half away from zero", 0.25L, 1.1L, " 0.3"},
    {"0.125, code 0.2", 0.125L, 0.2L, "0.13"},
    {"-0.125, code 0.2: away from zero", -0.125L, 0.2L, "-0.13"},
    {"0.35 is not exact, but 18 digits round it to a half", 0.35L, 0.1L, "0.4"},
    {"2.675 likewise", 2.675L, 0.2L, "2.68"},
    {"1.005 likewise", 1.005L, 0.2L, "1.01"},
    {"-2.5, one decimal, exact", -2.5L, 4.1L, "   -2.5"},
    {"leading zero kept", 0.04L, 0.1L, "0.0"},
    {"carry into a new digit", 9.96L, 0.1L, "10.0"},
    {"carry through all nines", -999.999L, 0.2L, "-1000.00"},
    {"longer text is not cut", 123456.789L, 1.2L, "123456.79"},
    {"wide field", 1.5L, 10.3L, "          1.500"},
    {"nine decimals", 1.0L / 3, 0.9L, "0.333333333"},
    {"large value, 18 digits then zeros", 1234567890123456789012.0L, 0.1L, "1234567890123456790000.0"},
    {"tiny value", 1e-30L, 0.2L, "0.00"},
    {"tiny value rounding up", 0.006L, 0.2L, "0.01"},
    {"zero", 0.0L, 3.2L, "   0.00"},
    {"hours on a chart axis", 23.5L, 2.1L, " 23.5"},
    {"degrees with a sign", -12.25L, 3.2L, " -12.25"},
};

TEST(FormatReal, Decimals)
{
    CheckAll(std::begin(DecimalCases), std::end(DecimalCases));
}

// With code w.0 the field is w wide and halves round to even: 2.5 gives 2, 3.5 gives 4. A width of
// 0 or below adds no blanks, and a longer text is never cut.
const FormatCase IntegerCases[] = {
    {"2.5 to even", 2.5L, 3.0L, "  2"},
    {"3.5 to even", 3.5L, 3.0L, "  4"},
    {"-2.5 to even", -2.5L, 3.0L, " -2"},
    {"-3.5 to even", -3.5L, 3.0L, " -4"},
    {"0.5 to even", 0.5L, 1.0L, "0"},
    {"not half: 2.51", 2.51L, 1.0L, "3"},
    {"wider than the field", 12.4L, 1.0L, "12"},
    {"width 0", 7.0L, 0.0L, "7"},
    {"negative code width", 7.0L, -3.0L, "7"},
    {"big integer", 1e20L, 0.0L, "100000000000000000000"},
    {"negative", -1234.4L, 6.0L, " -1234"},
};

TEST(FormatReal, Integers)
{
    CheckAll(std::begin(IntegerCases), std::end(IntegerCases));
}

TEST(FormatReal, CodeDigitsComeFromRounding)
{
    // (5.2 - 5) · 10 is 2.0000000000000000xxx, 3.3 gives 2.999..., both round.
    EXPECT_EQ(FormatReal(1.0L, 5.2L), "     1.00");
    EXPECT_EQ(FormatReal(1.0L, 3.3L), "   1.000");
    // Code 0.7 means 7 decimals in a field of 0 + 7 + 2 = 9, which "1.0000000" fills exactly.
    EXPECT_EQ(FormatReal(1.0L, 0.7L), "1.0000000");
    // Code 2.6 means 6 decimals, a field of 2 + 6 + 2 = 10, so one 8-character text gets 2 blanks.
    EXPECT_EQ(FormatReal(1.0L, 2.6L), "  1.000000");
    // The code 5.2 as a double literal behaves the same.
    EXPECT_EQ(FormatReal(1.0L, 5.2), "     1.00");
}

TEST(FormatReal, MinusSignOfNegativeValues)
{
    // With decimals every negative value carries its "-", also when its
    // digits round to zero; -0 is not negative.
    const FormatCase cases[] = {
        {"negative, rounds to zero", -0.0001L, 0.1L, "-0.0"},
        {"an axis tick a hair below zero", -1.3877787807814457e-17L, 1.1L, "-0.0"},
        {"negative, rounds away from zero", -0.05L, 0.1L, "-0.1"},
        {"minus zero with decimals", -0.0L, 0.2L, "0.00"},
        // Without decimals the rounded integer is written: 0 has no sign.
        {"negative, rounds to the integer 0", -0.4L, 0.0L, "0"},
        {"minus zero as an integer", -0.0L, 2.0L, " 0"},
    };
    CheckAll(std::begin(cases), std::end(cases));
}

TEST(FormatReal, NonFiniteValues)
{
    // Non-finite values are padded like numbers: code 5.1 gives a field of 5 + 1 + 2 = 8, and
    // "Inf" gets 5 blanks; code 4.0 gives " NaN", code 0.0 no blanks.
    EXPECT_EQ(FormatReal(std::numeric_limits<long double>::infinity(), 5.1L), "     Inf");
    EXPECT_EQ(FormatReal(-std::numeric_limits<long double>::infinity(), 0.0L), "-Inf");
    EXPECT_EQ(FormatReal(std::numeric_limits<long double>::quiet_NaN(), 4.0L), " NaN");
}

TEST(FormatReal, HugeWidthIsCapped)
{
    // A width of about 1e30 is held to 1000 characters in all.
    EXPECT_EQ(FormatReal(1.0L, 1e30L).size(), 1000u);
}

TEST(FormatReal, IndependentOfTheLocale)
{
    // A desktop program runs with the user's locale, where "," may be the
    // decimal mark; the texts must not change.
    CLocaleAfterwards restore;
    // The restorer is declared first, so the "C" locale comes back even when the test is skipped
    // here.
    if (!SetGermanLocale())
        GTEST_SKIP() << "no German locale to be had";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5");  // the locale is really in force
    // The same tables as in the locale-free tests, so every "." must survive the comma locale.
    CheckAll(std::begin(DecimalCases), std::end(DecimalCases));
    CheckAll(std::begin(IntegerCases), std::end(IntegerCases));
}

}  // namespace
