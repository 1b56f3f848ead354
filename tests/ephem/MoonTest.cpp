// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephem/Moon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

constexpr long double PiL = 3.14159265358979323846264338327950288L;
constexpr long double DegPerRad = 180.0L / PiL;

// Published reference positions of the series; every value is rounded, so the
// tolerance is half a unit of its last digit.
TEST(MoonPosition, ReferenceInstants)
{
    struct Case {
        const char* name;
        long double T;
        long double lonRad, lonDeg, latRad, latDeg, radiusEarthRadii;
    };
    const Case cases[] = {
        {"JD 2451545.0 (T = 0)", 0.0L, 3.8976502L, 223.31891L, 0.0902496L, 5.170921L, 63.09648L},
        {"T = 0.2", 0.2L, 6.1449491L, 352.07965L, -0.0885589L, -5.074052L, 63.39845L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long double lon = -1, lat = -1, r = -1;
        MoonPosition(c.T, lon, lat, r);
        EXPECT_NEAR(lon, c.lonRad, 0.5e-7L);
        EXPECT_NEAR(lon * DegPerRad, c.lonDeg, 0.5e-5L);
        EXPECT_NEAR(lat, c.latRad, 0.5e-7L);
        EXPECT_NEAR(lat * DegPerRad, c.latDeg, 0.5e-6L);
        EXPECT_NEAR(r, c.radiusEarthRadii, 0.5e-5L);
    }
}

TEST(MoonPosition, HelpersReduceTurnsIntoOneTurn)
{
    using moon_detail::Frac01;
    struct Case {
        const char* name;
        long double x, frac;
    };
    const Case cases[] = {
        {"negative quarter", -0.25L, 0.75L},
        {"whole number", 3.0L, 0.0L},
        {"negative whole number", -3.0L, 0.0L},
        {"positive with integer part", 2.75L, 0.75L},
        {"negative with integer part", -2.75L, 0.25L},
        {"zero", 0.0L, 0.0L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Frac01(c.x), c.frac);
    }

    // sin(6.283185308 · 0.25): the ten-digit 2π leaves the sine 1 within 1e-18.
    EXPECT_NEAR(moon_detail::Sin2Pi(1.25L), 1.0L, 1e-15L);
    EXPECT_NEAR(moon_detail::Sin2Pi(-0.25L), -1.0L, 1e-15L);
    EXPECT_NEAR(moon_detail::Sin2Pi(-1.75L), 1.0L, 1e-15L);
}

// A negative fraction below half an ulp of 1 would round to exactly 1 when
// moved up; the result must still lie in [0, 1).
TEST(MoonPosition, Frac01StaysBelowOneForTinyNegatives)
{
    for (long double x : {-1e-30L, -1e-21L, -5.0L - 1e-19L, -std::ldexp(1.0L, -70)}) {
        SCOPED_TRACE(static_cast<double>(x));
        const long double f = moon_detail::Frac01(x);
        EXPECT_GE(f, 0.0L);
        EXPECT_LT(f, 1.0L);
    }
}

// Frac01 is defined as x - trunc(x), plus 1 where that is negative; it takes
// its whole part with rint instead, which must give the same bits.
TEST(MoonPosition, Frac01IsTheDefinitionBitForBit)
{
    auto definition = [](long double x) {
        long double f = x - std::trunc(x);
        if (f < 0.0L)
            f = f + 1.0L;
        return f >= 1.0L ? 0.0L : f;
    };
    for (long double x : {0.0L, -0.0L, 0.5L, -0.5L, 1.5L, -1.5L, 2.5L, -2.5L, 7.0L, -7.0L,
                          std::nextafter(0.5L, 1.0L), std::nextafter(-0.5L, -1.0L), 1e-30L,
                          -1e-30L, 0x1p62L + 0.5L, -0x1p62L - 0.5L, 1e300L}) {
        SCOPED_TRACE(static_cast<double>(x));
        const long double f = moon_detail::Frac01(x), g = definition(x);
        EXPECT_EQ(std::memcmp(&f, &g, 10), 0);
    }
    // Random magnitudes from 2^-70 to 2^66, both signs.
    std::mt19937_64 gen(1957);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-70, 66);
    int differences = 0;
    for (int i = 0; i < 200000; ++i) {
        const long double x =
            std::ldexp(static_cast<long double>(mantissa(gen)) +
                           static_cast<long double>(mantissa(gen)) * 0x1p-53L,
                       exponent(gen));
        const long double f = moon_detail::Frac01(x), g = definition(x);
        if (std::memcmp(&f, &g, 10) != 0)
            ++differences;
    }
    EXPECT_EQ(differences, 0);
}

// Instants before 2000 make every reduced argument negative before Frac01;
// the longitude must still come out in [0, 2π).
TEST(MoonPosition, NegativeTimesGiveLongitudeInOneTurn)
{
    for (long double T : {-0.000001L, -0.25L, -1.0L, -3.7L, -10.0L}) {
        SCOPED_TRACE(static_cast<double>(T));
        long double lon, lat, r;
        MoonPosition(T, lon, lat, r);
        EXPECT_GE(lon, 0.0L);
        EXPECT_LT(lon, 2.0L * PiL);
        EXPECT_LT(std::fabs(lat), 5.4L / DegPerRad);
        EXPECT_GT(r, 55.0L);
        EXPECT_LT(r, 65.0L);
    }
}

TEST(MoonPosition, IsAPureFunctionOfTime)
{
    long double lon1, lat1, r1, lon2, lat2, r2, scratch;
    MoonPosition(0.123456L, lon1, lat1, r1);
    MoonPosition(-0.7L, scratch, scratch, scratch);
    MoonPosition(0.123456L, lon2, lat2, r2);
    EXPECT_EQ(lon1, lon2);
    EXPECT_EQ(lat1, lat2);
    EXPECT_EQ(r1, r2);
}

}  // namespace
