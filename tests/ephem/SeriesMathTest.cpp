// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephem/SeriesMath.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <random>

namespace {

bool SameBits(long double a, long double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // The 80 bits of the x87 format (the rest is padding), every byte of a
    // wider type; the sign of zero included.
    constexpr std::size_t ValueBytes = LDBL_MANT_DIG == 64 ? 10 : sizeof(long double);
    return std::memcmp(&a, &b, ValueBytes) == 0;
}

// Frac takes its whole part with rint and steps back by one turn; the result
// must be x - trunc(x) to the last bit, the sign of a zero too.
TEST(SeriesMath, FracIsXMinusTruncBitForBit)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    struct Case {
        const char* name;
        long double x;
    };
    const Case cases[] = {
        {"+0", 0.0L},
        {"-0", -0.0L},
        {"whole", 7.0L},
        {"negative whole", -7.0L},
        {"half, rint rounds to even below", 2.5L},
        {"half, rint rounds to even above", 3.5L},
        {"negative half", -2.5L},
        {"negative half, odd", -3.5L},
        {"just below one", std::nextafter(1.0L, 0.0L)},
        {"just above minus one", std::nextafter(-1.0L, 0.0L)},
        {"just above a half", std::nextafter(0.5L, 1.0L)},
        {"tiny positive", 1e-4000L},
        {"tiny negative", -1e-4000L},
        {"last with a fraction", 0x1p62L + 0.5L},
        {"2^63, whole", 0x1p63L},
        {"huge", 1e300L},
        {"+inf", inf},
        {"-inf", -inf},
        {"NaN", std::numeric_limits<long double>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameBits(series_math::Frac(c.x), c.x - std::trunc(c.x)));
    }

    // Random magnitudes from 2^-70 to 2^66, both signs.
    std::mt19937_64 gen(20261217);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-70, 66);
    int differences = 0;
    for (int i = 0; i < 200000; ++i) {
        const long double x =
            std::ldexp(static_cast<long double>(mantissa(gen)) +
                           static_cast<long double>(mantissa(gen)) * 0x1p-53L,
                       exponent(gen));
        if (!SameBits(series_math::Frac(x), x - std::trunc(x)))
            ++differences;
    }
    EXPECT_EQ(differences, 0);
}

// The sine and cosine after the reduction by quarter turns, against the
// library's own sine and cosine of the full argument: they may differ only by
// rounding, a few units of 2^-64 (5.4e-20).
TEST(SeriesMath, SinCosAgreeWithTheLibrary)
{
    constexpr long double Tolerance = 4e-19L;   // seven units of 2^-64
    constexpr long double HalfPi = 1.57079632679489661923132169163975144L;
    struct Case {
        const char* name;
        long double x;
    };
    const Case cases[] = {
        {"zero", 0.0L},
        {"small", 1e-10L},
        {"just below π/4", 0.78539816339744830L},
        {"just above π/4", 0.78539816339744831L},
        {"π/2", HalfPi},
        {"3π/4, between quadrants", 3.0L * HalfPi / 2.0L},
        {"π", 2.0L * HalfPi},
        {"3π/2", 3.0L * HalfPi},
        {"2π, the series' range", 4.0L * HalfPi},
        {"negative, third quadrant", -2.5L},
        {"negative multiple of π/2", -7.0L * HalfPi},
        {"long-period argument at T = 10", 157.6L},
        {"near the end of the reduction", 2999.9L},
        {"beyond it: the library alone", 3000.5L},
        {"far beyond", -1e9L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long double s = 2.0L, co = 2.0L;
        series_math::SinCos(c.x, s, co);
        EXPECT_NEAR(s, std::sin(c.x), Tolerance);
        EXPECT_NEAR(co, std::cos(c.x), Tolerance);
        EXPECT_NEAR(series_math::Sin(c.x), std::sin(c.x), Tolerance);
    }

    std::mt19937_64 gen(4711);
    std::uniform_real_distribution<long double> anywhere(-2000.0L, 2000.0L);
    long double worst = 0.0L;
    for (int i = 0; i < 100000; ++i) {
        const long double x = anywhere(gen);
        long double s, co;
        series_math::SinCos(x, s, co);
        worst = std::fmax(worst, std::fabs(s - std::sin(x)));
        worst = std::fmax(worst, std::fabs(co - std::cos(x)));
        worst = std::fmax(worst, std::fabs(series_math::Sin(x) - std::sin(x)));
    }
    EXPECT_LT(worst, Tolerance);
}

TEST(SeriesMath, SinCosOfNonFiniteArgumentsAreNaN)
{
    for (long double x : {std::numeric_limits<long double>::infinity(),
                          -std::numeric_limits<long double>::infinity(),
                          std::numeric_limits<long double>::quiet_NaN()}) {
        long double s = 0.0L, c = 0.0L;
        series_math::SinCos(x, s, c);
        EXPECT_TRUE(std::isnan(s));
        EXPECT_TRUE(std::isnan(c));
        EXPECT_TRUE(std::isnan(series_math::Sin(x)));
    }
}

// cos and sin of a + b from those of a and b, against the library's values of
// the sum.
TEST(SeriesMath, AddCosSinIsTheAdditionTheorem)
{
    struct Case {
        long double a, b;
    };
    const Case cases[] = {{0.3L, 0.4L}, {2.0L, -5.1L}, {-1.0L, 1.0L}, {6.2L, 6.2L}};
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<double>(k.a));
        long double c = 0.0L, s = 0.0L;
        series_math::AddCosSin(std::cos(k.a), std::sin(k.a), std::cos(k.b), std::sin(k.b), c, s);
        EXPECT_NEAR(c, std::cos(k.a + k.b), 1e-18L);
        EXPECT_NEAR(s, std::sin(k.a + k.b), 1e-18L);
    }
}

}  // namespace
