// SPDX-License-Identifier: GPL-3.0-or-later
// Obliquity, sidereal time, site, parallax, horizon and angular distance.
#include <gtest/gtest.h>

#include "NearL.h"

#include <cfloat>
#include <cmath>

#include "astro/AstrRout.h"

namespace {

// Difference of two angles, folded into [0, π].
long double AngleDiff(long double a, long double b)
{
    long double d = std::fmod(std::fabs(a - b), TwoPi);
    return d > Pi ? TwoPi - d : d;
}

TEST(EarthConstants, NearestToTheirDecimals)
{
    // Bit patterns from a 300-bit computation rounded to 64 significant bits;
    // the decimals below are cut off after their last digit. A wider long
    // double (the 128-bit quad of WebAssembly and AArch64) holds other bits,
    // and the decimals alone pin it.
    if (LDBL_MANT_DIG == 64) {
        EXPECT_EQ(EarthFlattening, 0xd.bbadef2dbb6ea6fp-12L);
        EXPECT_EQ(SolarParallax, 0xb.2d2764764134a7dp-18L);
        EXPECT_EQ(RadPerDeg, 0x8.efa351294e9c8aep-9L);
    }
    EXPECT_NEAR_L(EarthFlattening, 0.0033528131778969144L, 1e-20L);
    EXPECT_NEAR_L(EarthEccentricity, 0.0818192214555232L, 1e-16L);
    EXPECT_EQ(EarthEccentricity, std::sqrt(2.0L * EarthFlattening - EarthFlattening * EarthFlattening));
    EXPECT_NEAR_L(std::sqrt(1 - EarthEccentricity * EarthEccentricity), 1 - EarthFlattening, 1e-19L);
    EXPECT_NEAR_L(SolarParallax, 0.0000426345151167726L, 1e-20L);
}

TEST(Obliquity, EpochAndOneCenturyLater)
{
    long double eps = 0, s = 0, c = 0;
    Obliquity(eps, s, c, 0.0L);
    EXPECT_NEAR_L(eps / RadPerDeg, 23.43929111L, 1e-15L);
    EXPECT_NEAR_L(eps, 0.409092804L, 1e-9L);
    EXPECT_EQ(s, std::sin(eps));
    EXPECT_EQ(c, std::cos(eps));
    // 23.43929111 - (46.815 + 0.00059 - 0.001813) / 3600, by hand.
    Obliquity(eps, s, c, 1.0L);
    EXPECT_NEAR_L(eps / RadPerDeg, 23.426287283L, 1e-9L);
    EXPECT_NEAR_L(s * s + c * c, 1.0L, 1e-18L);
}

TEST(RotatePlane, Basics)
{
    long double a = 0.3L, b = -0.7L;
    RotatePlane(a, b, 0.0L, 1.0L);
    EXPECT_EQ(a, 0.3L);
    EXPECT_EQ(b, -0.7L);

    a = 1.0L;
    b = 0.0L;
    RotatePlane(a, b, 1.0L, 0.0L);
    EXPECT_EQ(a, 0.0L);
    EXPECT_EQ(b, 1.0L);

    // The ecliptic pole (Y 0, Z 1) turns to Y = -sin ε, Z = cos ε: both new
    // values are formed from the old ones.
    long double eps = 0, s = 0, c = 0;
    Obliquity(eps, s, c, 0.0L);
    long double y = 0.0L, z = 1.0L;
    RotatePlane(y, z, s, c);
    EXPECT_NEAR_L(y, -s, 1e-19L);
    EXPECT_NEAR_L(z, c, 1e-19L);
}

TEST(SiderealTime, J2000)
{
    const long double st = SiderealTime({1, 1, 2000}, 1.00L, 0.0L);
    EXPECT_NEAR_L(st * 12 / Pi, 6.6645186L, 6e-8L);
    EXPECT_NEAR_L(st, 1.744767L, 1e-6L);
}

TEST(SiderealTime, TextbookExample)
{
    // 1987 April 10, 0 h UT: 13 h 10 min 46.3668 s from the full IAU expression;
    // this linear form agrees within a few 1e-7 h.
    const long double st = SiderealTime({10, 4, 1987}, 1.00L, 0.0L);
    EXPECT_NEAR_L(st * 12 / Pi, 13.0L + 10.0L / 60 + 46.3668L / 3600, 1e-6L);
}

TEST(SiderealTime, ReadingsBeforeOneAndLongitude)
{
    const TCalDate day{1, 1, 2000};
    const long double at1 = SiderealTime(day, 1.00L, 0.0L);
    // 0.30 CET is UT 23:30 of the day before, half an hour of UT earlier.
    const long double at030 = SiderealTime(day, 0.30L, 0.0L);
    EXPECT_NEAR_L(at030, at1 - 0.5L * 1.0027379093L * Pi / 12, 1e-15L);
    // The same instant written on the day before as 24.30.
    EXPECT_NEAR_L(AngleDiff(at030, SiderealTime({31, 12, 1999}, 24.30L, 0.0L)), 0.0L, 1e-8L * Pi / 12);
    // East longitude adds its hours.
    const long double east = SiderealTime(day, 1.00L, 15 * RadPerDeg);
    EXPECT_NEAR_L(AngleDiff(east, at1), 15 * RadPerDeg, 1e-15L);
}

TEST(SiderealTime, NegativeSumIsBroughtIntoRange)
{
    // 1984-01-01, 0.00 CET, 180° west: 6.656306 - 12 - 1.0027379093 = -6.3464319093 h.
    const long double st = SiderealTime({1, 1, 1984}, 0.00L, -Pi);
    EXPECT_GE(st, 0.0L);
    EXPECT_LT(st, TwoPi);
    EXPECT_NEAR_L(st * 12 / Pi, 24.0L - 6.3464319093L, 1e-12L);
}

TEST(SiderealTime, AlwaysInRange)
{
    for (int year = 1600; year <= 2400; year += 37)
        for (int month = 1; month <= 12; month += 5)
            for (long double clock : {0.0L, 0.59L, 1.0L, 12.3L, 23.59L})
                for (long double lonDeg : {-180.0L, -7.5L, 0.0L, 8.95L, 179.9L}) {
                    const long double st = SiderealTime({15, month, year}, clock, lonDeg * RadPerDeg);
                    ASSERT_GE(st, 0.0L);
                    ASSERT_LT(st, TwoPi);
                }
}

TEST(SiteFactors, KnownLatitudes)
{
    long double rs = -1, rc = -1;
    SiteFactors(rs, rc, 0.0L);
    EXPECT_EQ(rs, 0.0L);
    EXPECT_EQ(rc, 1.0L);

    SiteFactors(rs, rc, HalfPi);
    EXPECT_NEAR_L(rs, 1 - EarthFlattening, 1e-18L);
    EXPECT_NEAR_L(rs, 0.99664718L, 1e-8L);
    EXPECT_NEAR_L(rc, 0.0L, 1e-18L);

    SiteFactors(rs, rc, 48.93L * RadPerDeg);
    EXPECT_NEAR_L(rs, 0.7502893L, 5e-8L);
    EXPECT_NEAR_L(rc, 0.6582341L, 5e-8L);
}

TEST(SiteFactors, PointsLieOnTheEllipsoid)
{
    for (int latDeg = -90; latDeg <= 90; latDeg += 5) {
        SCOPED_TRACE(latDeg);
        long double rs = 0, rc = 0;
        SiteFactors(rs, rc, latDeg * RadPerDeg);
        const long double b = 1 - EarthFlattening;  // polar radius
        EXPECT_NEAR_L(rc * rc + (rs / b) * (rs / b), 1.0L, 1e-17L);
        EXPECT_EQ(std::signbit(rs), latDeg < 0);
        // The geocentric latitude is smaller in size than the geographic one.
        if (latDeg != 0 && std::abs(latDeg) != 90) {
            EXPECT_LT(std::fabs(std::atan(rs / rc)), std::fabs(latDeg * RadPerDeg));
        }
    }
}

// Moon at 60.3 Earth radii, in astronomical units.
constexpr long double MoonDistAu = 60.3L * 6378.14L / 149597870.0L;

TEST(TopocentricShift, OnTheMeridianMovesAwayFromTheZenith)
{
    long double rs = 0, rc = 0;
    const long double lat = 48.93L * RadPerDeg;
    SiteFactors(rs, rc, lat);
    const long double theta = 1.2L;
    struct Case {
        const char* name;
        long double dec;
        bool smaller;
    };
    const Case cases[] = {
        {"south of the zenith", 10 * RadPerDeg, true},
        {"far south", -25 * RadPerDeg, true},
        {"north of the zenith", 70 * RadPerDeg, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        long double ra = theta, dec = c.dec;
        TopocentricShift(ra, dec, MoonDistAu, rs, rc, theta);
        EXPECT_EQ(ra, theta);
        if (c.smaller) {
            EXPECT_LT(dec, c.dec);
        } else {
            EXPECT_GT(dec, c.dec);
        }
        // Less than the horizontal parallax of about 0.95°.
        EXPECT_LT(std::fabs(dec - c.dec), 0.96L * RadPerDeg);
        EXPECT_GT(std::fabs(dec - c.dec), 0.05L * RadPerDeg);
    }
}

TEST(TopocentricShift, AgreesWithVectorSubtraction)
{
    // Topocentric = geocentric body vector minus the observer's vector, both
    // in AU; the Earth's equatorial radius is sin(SolarParallax) AU.
    long double rs = 0, rc = 0;
    SiteFactors(rs, rc, 48.93L * RadPerDeg);
    const long double earthRadiusAu = std::sin(SolarParallax);
    const long double theta = 2.0L;
    for (int hDeg = -170; hDeg <= 170; hDeg += 20)
        for (int decDeg = -60; decDeg <= 60; decDeg += 15) {
            SCOPED_TRACE(testing::Message() << "H " << hDeg << " dec " << decDeg);
            const long double ra0 = theta - hDeg * RadPerDeg;
            const long double dec0 = decDeg * RadPerDeg;
            const long double x = MoonDistAu * std::cos(dec0) * std::cos(ra0) - earthRadiusAu * rc * std::cos(theta);
            const long double y = MoonDistAu * std::cos(dec0) * std::sin(ra0) - earthRadiusAu * rc * std::sin(theta);
            const long double z = MoonDistAu * std::sin(dec0) - earthRadiusAu * rs;
            long double ra = ra0, dec = dec0;
            TopocentricShift(ra, dec, MoonDistAu, rs, rc, theta);
            EXPECT_NEAR_L(AngleDiff(ra, std::atan2(y, x)), 0.0L, 1e-15L);
            EXPECT_NEAR_L(dec, std::atan2(z, std::hypot(x, y)), 1e-15L);
            // Not reduced into [0, 2π): stays next to the input.
            EXPECT_LT(std::fabs(ra - ra0), 0.05L);
        }
}

TEST(TopocentricShift, RightAscensionIsNotReduced)
{
    long double rs = 0, rc = 0;
    SiteFactors(rs, rc, 48.93L * RadPerDeg);
    // West of the meridian (H > 0) parallax lowers the body westwards: smaller α, here below 0.
    long double ra = 0.0L, dec = 0.0L;
    TopocentricShift(ra, dec, MoonDistAu, rs, rc, 1.0L);
    EXPECT_LT(ra, 0.0L);
}

struct HorizonCase {
    const char* name;
    long double H, dec, lat;
    long double az, alt;
};

TEST(EquToHorizon, KnownDirections)
{
    const HorizonCase cases[] = {
        {"west on the horizon", HalfPi, 0.0L, 48.93L * RadPerDeg, HalfPi, 0.0L},
        {"east on the horizon", -HalfPi, 0.0L, 48.93L * RadPerDeg, -HalfPi, 0.0L},
        {"south on the meridian", 0.0L, 0.0L, Pi / 4, 0.0L, Pi / 4},
        {"north of the zenith, upper culmination", 0.0L, 80 * RadPerDeg, Pi / 4, Pi, 55 * RadPerDeg},
        {"north, lower culmination", Pi, 80 * RadPerDeg, Pi / 4, Pi, 35 * RadPerDeg},
        {"zenith", 0.0L, Pi / 4, Pi / 4, 0.0L, HalfPi},
        {"pole star at the pole", 0.3L, HalfPi, Pi / 4, Pi, Pi / 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const long double theta = 1.5L;
        long double az = theta - c.H, alt = c.dec;
        EquToHorizon(az, alt, std::sin(c.lat), std::cos(c.lat), theta);
        ASSERT_TRUE(std::isfinite(az));
        EXPECT_NEAR_L(AngleDiff(az, c.az), 0.0L, 1e-9L);
        EXPECT_GT(az, -Pi - 1e-18L);
        EXPECT_LE(az, Pi);
        EXPECT_NEAR_L(alt, c.alt, 1e-9L);
    }
}

TEST(EquToHorizon, ExactlyNorthIsPiAndZenithIsZero)
{
    // H exactly 0, north of the zenith: the quotient is 0 over rounding noise.
    const long double lat = 48.93L * RadPerDeg;
    for (int decDeg = 50; decDeg <= 89; ++decDeg) {
        SCOPED_TRACE(decDeg);
        long double az = 0.7L, alt = decDeg * RadPerDeg;
        EquToHorizon(az, alt, std::sin(lat), std::cos(lat), 0.7L);
        EXPECT_NEAR_L(AngleDiff(az, Pi), 0.0L, 1e-12L);
    }
    long double az = 0.7L, alt = lat;
    EquToHorizon(az, alt, std::sin(lat), std::cos(lat), 0.7L);
    EXPECT_EQ(az, 0.0L);
    EXPECT_NEAR_L(alt, HalfPi, 1e-9L);
}

TEST(EquToHorizon, NextToNorthNoFlipToSouth)
{
    // Within a hair of north the half-angle denominator is all rounding; a
    // wrong sign there would put the body in the south.
    const long double lat = 48.93L * RadPerDeg;
    for (long double H : {1e-14L, -1e-14L, 1e-10L, -1e-10L, 1e-7L, Pi - 1e-12L, -Pi + 1e-12L, Pi})
        for (int decDeg : {55, 70, 85}) {
            SCOPED_TRACE(testing::Message() << static_cast<double>(H) << " " << decDeg);
            const long double dec = decDeg * RadPerDeg;
            long double az = 2.0L - H, alt = dec;
            EquToHorizon(az, alt, std::sin(lat), std::cos(lat), 2.0L);
            EXPECT_LT(AngleDiff(az, Pi), 1e-6L);
        }
}

TEST(EquToHorizon, AgreesWithTwoArgumentForm)
{
    for (int latDeg : {-60, -10, 0, 30, 48, 75})
        for (int hDeg = -175; hDeg <= 175; hDeg += 10)
            for (int decDeg = -80; decDeg <= 80; decDeg += 10) {
                SCOPED_TRACE(testing::Message() << latDeg << " " << hDeg << " " << decDeg);
                const long double lat = latDeg * RadPerDeg, H = hDeg * RadPerDeg, dec = decDeg * RadPerDeg;
                const long double az0 = std::atan2(std::sin(H) * std::cos(dec),
                                                   std::cos(H) * std::cos(dec) * std::sin(lat) -
                                                       std::sin(dec) * std::cos(lat));
                const long double alt0 =
                    std::asin(std::sin(dec) * std::sin(lat) + std::cos(dec) * std::cos(lat) * std::cos(H));
                long double az = 3.0L - H, alt = dec;
                EquToHorizon(az, alt, std::sin(lat), std::cos(lat), 3.0L);
                EXPECT_NEAR_L(alt, alt0, 1e-15L);
                EXPECT_NEAR_L(AngleDiff(az, az0), 0.0L, 1e-12L);
            }
}

// Ecliptic position -> equatorial -> topocentric -> horizon, as the program
// chains them, checked at points whose answers are known.
TEST(SkyChain, EclipticToHorizon)
{
    long double eps = 0, sinEps = 0, cosEps = 0;
    Obliquity(eps, sinEps, cosEps, JulianCenturies(2451545.0L));
    auto toEquator = [&](long double lon, long double lat) {
        TVector v{};
        VecFromPolar({1.0L, lon, lat}, v);
        RotatePlane(v.Y, v.Z, sinEps, cosEps);  // ecliptic to equator, as the program does
        TPolar p{};
        VecToPolar(v, p);
        return p;
    };
    // Summer solstice point: 6 h, +ε.
    TPolar p = toEquator(HalfPi, 0.0L);
    EXPECT_NEAR_L(p.Lon, HalfPi, 1e-18L);
    EXPECT_NEAR_L(p.Lat, eps, 1e-18L);
    // Vernal equinox stays at 0 h, 0°.
    p = toEquator(0.0L, 0.0L);
    EXPECT_NEAR_L(p.Lon, 0.0L, 1e-18L);
    EXPECT_NEAR_L(p.Lat, 0.0L, 1e-18L);
    // Ecliptic north pole: 18 h, 90° - ε.
    p = toEquator(0.3L, HalfPi);
    EXPECT_NEAR_L(p.Lon, 3 * HalfPi, 1e-17L);
    EXPECT_NEAR_L(p.Lat, HalfPi - eps, 1e-17L);

    // The solstice point culminating over a site at 48.93° N: altitude 90° - (φ - ε).
    const long double lat = 48.93L * RadPerDeg;
    long double rs = 0, rc = 0;
    SiteFactors(rs, rc, lat);
    p = toEquator(HalfPi, 0.0L);
    const long double theta = p.Lon;  // on the meridian
    long double az = p.Lon, alt = p.Lat;
    EquToHorizon(az, alt, std::sin(lat), std::cos(lat), theta);
    EXPECT_NEAR_L(alt, HalfPi - (lat - eps), 1e-15L);
    EXPECT_NEAR_L(az, 0.0L, 1e-15L);
    // The Moon there: parallax lowers it by about its horizontal parallax times sin z.
    long double ra = p.Lon, dec = p.Lat;
    TopocentricShift(ra, dec, MoonDistAu, rs, rc, theta);
    EXPECT_EQ(ra, p.Lon);
    const long double z = lat - eps;
    const long double horizontalParallax = std::asin(std::sin(SolarParallax) / MoonDistAu);
    EXPECT_NEAR_L(p.Lat - dec, horizontalParallax * std::sin(z), 0.01L * RadPerDeg);
    az = ra;
    alt = dec;
    EquToHorizon(az, alt, std::sin(lat), std::cos(lat), theta);
    EXPECT_LT(alt, HalfPi - z);
    EXPECT_NEAR_L(az, 0.0L, 1e-15L);
}

TEST(AngularDistance, Examples)
{
    EXPECT_NEAR_L(AngularDistance(0.0L, 0.0L, HalfPi, 0.0L), HalfPi, 1e-18L);
    EXPECT_NEAR_L(AngularDistance(1.0L, 0.2L, 1.0L, 0.5L), 0.3L, 1e-9L);
    EXPECT_NEAR_L(AngularDistance(0.0L, HalfPi, 2.0L, -HalfPi), Pi, 1e-9L);
    // Order within each pair: α first. (α 0, δ 0) to (α 0, δ 1) is 1 rad.
    EXPECT_NEAR_L(AngularDistance(0.0L, 0.0L, 0.0L, 1.0L), 1.0L, 1e-9L);
}

TEST(AngularDistance, IdenticalPositionsGiveZero)
{
    for (int i = 0; i < 200; ++i) {
        const long double ra = i * 0.0337L, dec = (i - 100) * 0.0157L;
        SCOPED_TRACE(i);
        const long double d = AngularDistance(ra, dec, ra, dec);
        EXPECT_EQ(d, 0.0L);
        // A neighbour one ulp away is finite and tiny, never NaN.
        const long double n = AngularDistance(ra, dec, std::nextafter(ra, 10.0L), dec);
        EXPECT_TRUE(std::isfinite(n));
        EXPECT_LT(n, 1e-9L);
    }
}

}  // namespace
