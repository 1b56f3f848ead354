// SPDX-License-Identifier: GPL-3.0-or-later
// Division and square root of long double at the edges of a binade, where
// the browser build's software quad arithmetic went wrong. The expected
// values come from series (1/(1 - d) = 1 + d + d², √(1 - d) = 1 - d/2 - d²/8)
// and hold for any significand width: e below is LDBL_EPSILON, the gap above 1.
// Runs natively (80-bit) and in the WebAssembly build (113-bit) alike.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

constexpr long double Eps = LDBL_EPSILON;
/// The largest number below 1: a significand of all ones.
constexpr long double BelowOne = 1 - Eps / 2;

/// r² split exactly into p + err (Dekker's product with Veltkamp's split),
/// so that x - r² is known to the last bit without a wider type.
long double ExactResidual(long double x, long double r)
{
    constexpr int Half = (LDBL_MANT_DIG + 1) / 2;
    const long double splitter = std::ldexp(1.0L, Half) + 1;
    const long double c = splitter * r;
    const long double hi = c - (c - r);
    const long double lo = r - hi;
    const long double p = r * r;
    const long double err = ((hi * hi - p) + 2 * hi * lo) + lo * lo;
    return (x - p) - err;
}

/// Within an ulp of √x: (r ± ulp)² brackets x. (Whether it is the nearest
/// can hang on the 2^-229th part; the tables' exact values decide that.)
bool IsWithinAnUlpOfTheRoot(long double x, long double r)
{
    const long double ulp = std::nextafter(r, 2 * r + 1) - r;
    return std::fabs(ExactResidual(x, r)) <= 2 * r * ulp;
}

struct QuotientCase {
    const char* name;
    long double a, b, expected;
};

TEST(LongDoubleArithmetic, PowersOfTwoOverAnAllOnesSignificand)
{
    // 1 / (1 - e/2) = 1 + e/2 + e²/4: just above the midpoint of 1 and 1 + e.
    // WebAssembly's quad division once gave twice that for these operands.
    const QuotientCase cases[] = {
        {"1 / below one", 1, BelowOne, 1 + Eps},
        {"2 / below one", 2, BelowOne, 2 + 2 * Eps},
        {"0.25 / below one", 0.25L, BelowOne, (1 + Eps) / 4},
        {"1 / below two", 1, 2 * BelowOne, (1 + Eps) / 2},
        {"2^40 / below 2^-30", std::ldexp(1.0L, 40), std::ldexp(BelowOne, -30), std::ldexp(1 + Eps, 70)},
        {"-1 / below one", -1, BelowOne, -1 - Eps},
        {"1 / -below one", 1, -BelowOne, -1 - Eps},
        {"-4 / -below one", -4, -BelowOne, 4 + 4 * Eps},
        {"2^-1000 / below 2^1000", std::ldexp(1.0L, -1000), std::ldexp(BelowOne, 1000),
         std::ldexp(1 + Eps, -2000)},
        // Neighbours of the pattern, divided as always.
        {"1 / one", 1, 1, 1},
        {"(1 - e/2) / (1 - e/2)", BelowOne, BelowOne, 1},
        {"(1 + e) / (1 + e)", 1 + Eps, 1 + Eps, 1},
        {"3 / 1.5", 3, 1.5L, 2},
        {"1 / 0.5", 1, 0.5L, 2},
    };
    for (const QuotientCase& c : cases) {
        SCOPED_TRACE(c.name);
        const long double q = c.a / c.b;
        EXPECT_EQ(q, c.expected) << static_cast<double>(q);
        // The quotient times the divisor gives the dividend back to an ulp.
        EXPECT_LE(std::fabs(q * c.b - c.a), 2 * Eps * std::fabs(c.a));
    }
}

struct RootCase {
    const char* name;
    long double x, expected;
};

TEST(LongDoubleArithmetic, SquareRootsRoundToTheNearest)
{
    // Nearest values from √(1 + d) = 1 + d/2 - d²/8: each lies just beside a
    // midpoint, which the last term decides.
    const RootCase cases[] = {
        {"1 - e", 1 - Eps, BelowOne},
        {"below one", BelowOne, BelowOne},
        {"1 - 2e", 1 - 2 * Eps, 1 - Eps},
        {"1 + e", 1 + Eps, 1},
        {"1 + 2e", 1 + 2 * Eps, 1 + Eps},
        {"1", 1, 1},
        {"4", 4, 2},
        {"0.25", 0.25L, 0.5L},
        {"9", 9, 3},
        {"2^-2000", std::ldexp(1.0L, -2000), std::ldexp(1.0L, -1000)},
        {"2^2000", std::ldexp(1.0L, 2000), std::ldexp(1.0L, 1000)},
        {"2^40 (1 - e)", std::ldexp(1 - Eps, 40), std::ldexp(BelowOne, 20)},
        {"2^-40 (1 - e)", std::ldexp(1 - Eps, -40), std::ldexp(BelowOne, -20)},
        {"(2^30 + 1)², 61 bits", 1152921506754330625.0L, 1073741825.0L},
        {"(1.5)²", 2.25L, 1.5L},
    };
    for (const RootCase& c : cases) {
        SCOPED_TRACE(c.name);
        const long double r = std::sqrt(c.x);
        EXPECT_EQ(r, c.expected) << static_cast<double>(r);
        EXPECT_TRUE(IsWithinAnUlpOfTheRoot(c.x, r));
        // Such a root is a sound divisor: the reciprocal is near 1/r.
        const long double inverse = 1 / r;
        EXPECT_LE(std::fabs(inverse * r - 1), 2 * Eps);
    }
}

TEST(LongDoubleArithmetic, SquareRootsOnBothSidesOfPowersOfFour)
{
    // Scaling by 4^k moves the root by exactly 2^k; every root within an ulp.
    constexpr int Steps = 40;
    for (int k : {-8000, -600, -40, -1, 0, 1, 37, 600, 8000}) {
        if (k < LDBL_MIN_EXP / 2 || k > LDBL_MAX_EXP / 2 - 1) {
            continue;  // beyond a narrower long double's range
        }
        SCOPED_TRACE(k);
        long double below = std::ldexp(1.0L, 2 * k);
        long double above = below;
        for (int i = 0; i < Steps; ++i) {
            below = std::nextafter(below, 0.0L);
            above = std::nextafter(above, 2 * above);
            for (long double x : {below, above}) {
                const long double r = std::sqrt(x);
                ASSERT_TRUE(IsWithinAnUlpOfTheRoot(x, r)) << "step " << i;
                ASSERT_EQ(std::ldexp(r, -k), std::sqrt(std::ldexp(x, -2 * k))) << "step " << i;
                ASSERT_LE(std::fabs(std::ldexp(r, -k) * (1 / std::ldexp(r, -k)) - 1), 2 * Eps);
            }
        }
    }
}

TEST(LongDoubleArithmetic, UnitVectorsKeepTheirLength)
{
    // The cross product of two unit vectors: its squared length lies a few
    // ulps below 1, and normalising must give a unit vector, not a doubled one.
    const long double ax = 0.6L, ay = 0.8L;
    const long double n = std::sqrt(0.2L * 0.2L + 0.15L * 0.15L + 0.9682458L * 0.9682458L);
    const long double bx = 0.2L / n, by = -0.15L / n, bz = 0.9682458L / n;
    const long double cx = ay * bz, cy = -ax * bz, cz = ax * by - ay * bx;
    const long double len = std::sqrt(cx * cx + cy * cy + cz * cz);
    const long double ux = cx / len, uy = cy / len, uz = cz / len;
    EXPECT_LE(std::fabs(ux * ux + uy * uy + uz * uz - 1), 8 * Eps);
    for (int k = 1; k <= 8; ++k) {
        const long double lengthSquared = 1 - k * Eps / 2;
        const long double root = std::sqrt(lengthSquared);
        EXPECT_LE(std::fabs(1 / root - 1), 4 * Eps) << k;
        EXPECT_LE(std::fabs(1 / root * root - 1), 2 * Eps) << k;
    }
}

}  // namespace
