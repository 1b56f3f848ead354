// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephem/Planets1.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr long double PiL = 3.14159265358979323846264338327950288L;
constexpr long double DegPerRad = 180.0L / PiL;
constexpr long double ArcsecPerRad = 3600.0L * DegPerRad;

// Published reference positions of the series; every value is rounded, so the
// tolerance is half a unit of its last digit.
TEST(SunPosition, ReferenceInstants)
{
    struct Case {
        const char* name;
        long double T;
        long double lonRad, lonDeg, latRad, latArcsec, distAu;
    };
    const Case cases[] = {
        {"JD 2451545.0 (T = 0)", 0.0L, 4.8935099L, 280.37746L, 0.0000037111L, 0.7655L, 0.9833268L},
        {"T = 0.2", 0.2L, 4.8961438L, 280.52838L, -0.0000021187L, -0.4370L, 0.9832817L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long double lon = -1, lat = -1, r = -1;
        SunPosition(c.T, lon, lat, r);
        EXPECT_NEAR(lon, c.lonRad, 0.5e-7L);
        EXPECT_NEAR(lon * DegPerRad, c.lonDeg, 0.5e-5L);
        EXPECT_NEAR(lat, c.latRad, 0.5e-10L);
        EXPECT_NEAR(lat * ArcsecPerRad, c.latArcsec, 0.5e-4L);
        EXPECT_NEAR(r, c.distAu, 0.5e-7L);
    }
}

// Before 2000 the longitude keeps the sign of its reduced argument: the value
// is negative and is not moved into [0, 2π).
TEST(SunPosition, NegativeLongitudeIsKeptBefore2000)
{
    long double lon, lat, r;
    SunPosition(-0.017885L, lon, lat, r);
    EXPECT_NEAR(lon, -0.0272791L, 0.5e-7L);

    for (long double T : {-0.017885L, -0.5L, -1.0L}) {
        SCOPED_TRACE(static_cast<double>(T));
        SunPosition(T, lon, lat, r);
        EXPECT_GT(lon, -2.0L * PiL);
        EXPECT_LT(lon, 2.0L * PiL);
    }
}

TEST(SunPosition, IsAPureFunctionOfTime)
{
    long double lon1, lat1, r1, lon2, lat2, r2, scratch;
    SunPosition(0.123456L, lon1, lat1, r1);
    SunPosition(-0.7L, scratch, scratch, scratch);
    SunPosition(0.123456L, lon2, lat2, r2);
    EXPECT_EQ(lon1, lon2);
    EXPECT_EQ(lat1, lat2);
    EXPECT_EQ(r1, r2);
}

}  // namespace
