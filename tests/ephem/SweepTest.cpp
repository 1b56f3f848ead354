// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephem/Moon.h"
#include "ephem/Planets1.h"

#include <gtest/gtest.h>

#include <cmath>

// Sweeps over two centuries. The spot values pin the digits; these catch the
// faults the spot values can miss: a wrong sign in a small term, a table read
// out of range at some argument, a jump where an argument changes sign.

namespace {

constexpr long double PiL = 3.14159265358979323846264338327950288L;
constexpr long double DegPerRad = 180.0L / PiL;
constexpr long double DaysPerCentury = 36525.0L;

struct Position {
    long double lon, lat, r;
};

Position Moon(long double T)
{
    Position p;
    MoonPosition(T, p.lon, p.lat, p.r);
    return p;
}

Position Sun(long double T)
{
    Position p;
    SunPosition(T, p.lon, p.lat, p.r);
    return p;
}

// Difference b - a of two longitudes, taken into (-π, π].
long double LonStep(long double a, long double b)
{
    long double d = std::fmod(b - a, 2.0L * PiL);
    if (d > PiL)
        d -= 2.0L * PiL;
    if (d <= -PiL)
        d += 2.0L * PiL;
    return d;
}

// 1900 to 2100, i.e. T from -1 to +1.
constexpr long double SweepStartT = -1.0L;
constexpr long double SweepEndT = 1.0L;
constexpr long double SweepStepDays = 3.7L;

TEST(EphemerisSweep, MoonStaysInRangeAndAdvancesAtItsMeanRate)
{
    const long double stepT = SweepStepDays / DaysPerCentury;
    long double travelled = 0.0L;
    int steps = 0;
    Position before = Moon(SweepStartT);
    for (long double T = SweepStartT; T <= SweepEndT; T = T + stepT) {
        const Position p = Moon(T);
        SCOPED_TRACE(static_cast<double>(T));
        ASSERT_GE(p.lon, 0.0L);
        ASSERT_LT(p.lon, 2.0L * PiL);
        ASSERT_LT(std::fabs(p.lat) * DegPerRad, 5.4L);
        ASSERT_GT(p.r, 55.0L);
        ASSERT_LT(p.r, 65.0L);
        if (T > SweepStartT) {
            // 3.7 days move the Moon 40° to 57°: unambiguous modulo one turn.
            const long double d = LonStep(before.lon, p.lon);
            ASSERT_GT(d, 0.0L);
            travelled += d;
            ++steps;
        }
        before = p;
    }
    // Mean tropical motion 360° / 27.321582 days = 13.17640°/day.
    const long double degPerDay = travelled * DegPerRad / (steps * SweepStepDays);
    EXPECT_NEAR(degPerDay, 13.1764L, 0.001L);
}

TEST(EphemerisSweep, SunStaysInRangeAndAdvancesAtItsMeanRate)
{
    const long double stepT = SweepStepDays / DaysPerCentury;
    long double travelled = 0.0L;
    int steps = 0;
    Position before = Sun(SweepStartT);
    for (long double T = SweepStartT; T <= SweepEndT; T = T + stepT) {
        const Position p = Sun(T);
        SCOPED_TRACE(static_cast<double>(T));
        ASSERT_GT(p.lon, -2.0L * PiL);
        ASSERT_LT(p.lon, 2.0L * PiL);
        if (T >= 0.0L) {
            ASSERT_GE(p.lon, 0.0L);
        }
        // The series' latitude stays within about 1.5 arcseconds.
        ASSERT_LT(std::fabs(p.lat), 1e-5L);
        ASSERT_GT(p.r, 0.983L);
        ASSERT_LT(p.r, 1.017L);
        if (T > SweepStartT) {
            const long double d = LonStep(before.lon, p.lon);
            ASSERT_GT(d, 0.0L);
            travelled += d;
            ++steps;
        }
        before = p;
    }
    // Mean tropical motion 360° / 365.24219 days = 0.985647°/day.
    const long double degPerDay = travelled * DegPerRad / (steps * SweepStepDays);
    EXPECT_NEAR(degPerDay, 0.985647L, 0.0001L);
}

// Hour by hour through windows at the ends of the sweep and across T = 0,
// where the reduced arguments change sign: no step leaves the physical range
// of the hourly motion.
TEST(EphemerisSweep, HourlyStepsAreSmoothAndForward)
{
    const long double hourT = 1.0L / 24.0L / DaysPerCentury;
    const int hours = 40 * 24;
    for (long double startT : {-1.0L, -20.0L * 24.0L * hourT, 0.5L, 1.0L - hours * hourT}) {
        SCOPED_TRACE(static_cast<double>(startT));
        Position moonBefore = Moon(startT);
        Position sunBefore = Sun(startT);
        for (int h = 1; h <= hours; ++h) {
            const long double T = startT + h * hourT;
            const Position moon = Moon(T);
            const Position sun = Sun(T);
            // The Moon's longitude runs 11.8 to 15.4°/day, the Sun's 0.953 to 1.019°/day.
            const long double moonDeg = LonStep(moonBefore.lon, moon.lon) * DegPerRad;
            const long double sunDeg = LonStep(sunBefore.lon, sun.lon) * DegPerRad;
            ASSERT_GT(moonDeg, 0.45L) << "hour " << h;
            ASSERT_LT(moonDeg, 0.70L) << "hour " << h;
            ASSERT_LT(std::fabs(moon.lat - moonBefore.lat) * DegPerRad, 0.06L) << "hour " << h;
            ASSERT_LT(std::fabs(moon.r - moonBefore.r), 0.05L) << "hour " << h;
            ASSERT_GT(sunDeg, 0.039L) << "hour " << h;
            ASSERT_LT(sunDeg, 0.043L) << "hour " << h;
            ASSERT_LT(std::fabs(sun.lat - sunBefore.lat), 1e-7L) << "hour " << h;
            ASSERT_LT(std::fabs(sun.r - sunBefore.r), 2e-5L) << "hour " << h;
            moonBefore = moon;
            sunBefore = sun;
        }
    }
}

// The two series against each other at known syzygies and the Sun against a
// known equinox (calendar facts, UT; the series take no aberration or
// nutation, which moves the comparison by well under 0.01°).
TEST(EphemerisSweep, KnownSyzygiesAndEquinox)
{
    auto centuries = [](long double jd) { return (jd - 2451545.0L) / DaysPerCentury; };

    // New Moon 2000 January 6, 18:14 UT.
    {
        const long double T = centuries(2451549.5L + (18.0L + 14.0L / 60) / 24);
        const long double d = LonStep(Sun(T).lon, Moon(T).lon) * DegPerRad;
        EXPECT_NEAR(d, 0.0L, 0.05L);
    }
    // Full Moon at the total lunar eclipse of 2000 January 21, 04:40 UT:
    // opposite the Sun and close to the ecliptic.
    {
        const long double T = centuries(2451564.5L + (4.0L + 40.0L / 60) / 24);
        const Position moon = Moon(T);
        const long double d = LonStep(Sun(T).lon, moon.lon) * DegPerRad;
        EXPECT_NEAR(std::fabs(d), 180.0L, 0.05L);
        EXPECT_LT(std::fabs(moon.lat) * DegPerRad, 0.5L);
    }
    // March equinox 2000, March 20 07:35 UT.
    {
        const long double T = centuries(2451623.5L + (7.0L + 35.0L / 60) / 24);
        EXPECT_NEAR(LonStep(0.0L, Sun(T).lon) * DegPerRad, 0.0L, 0.02L);
    }
}

}  // namespace
