// SPDX-License-Identifier: GPL-3.0-or-later
// The study against an independent computation of the same sky: the
// geocentric Moon and Sun come from the program's series (tested against
// their own reference tables), everything after that is done here again with
// plain vectors and textbook formulas (PlainSky.h), plus bounds that the
// physics sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>

#include "ObservationHelpers.h"
#include "PlainSky.h"

using namespace study_test;
using plain::Deg;
using plain::Rad;
using plain::Wrapped;

namespace {

struct Case {
    const char* name;
    long double latDeg, lonDeg;
    TCalDate start;
    long double startClock;
    TCalDate end;
    long double endClock;
    TCalDate interest;
    long double interestClock;
    int32_t spanHours;  // worked by hand from the clock readings
};

// Sites north and south, east and west; intervals of 1, 4, 25, 28 and 120
// hours; the Moon crossing 0 h of right ascension in March 2015 (new Moon on
// the 20th).
const Case Cases[] = {
    {"defaults", 48.93L, 8.95L, {26, 12, 2015}, 21.172L, {27, 12, 2015}, 22.119L, {27, 12, 2015},
     7.113L, 25},
    {"one hour", 48.93L, 8.95L, {26, 12, 2015}, 21.172L, {26, 12, 2015}, 22.172L, {26, 12, 2015},
     21.472L, 1},
    {"four hours", 48.93L, 8.95L, {26, 12, 2015}, 21.172L, {27, 12, 2015}, 1.172L, {26, 12, 2015},
     23.00L, 4},
    {"120 hours", 48.93L, 8.95L, {26, 12, 2015}, 21.172L, {31, 12, 2015}, 21.172L, {29, 12, 2015},
     3.00L, 120},
    {"southern site west of Greenwich", -33.9L, -70.6L, {3, 5, 2021}, 23.45L, {4, 5, 2021}, 6.05L,
     {4, 5, 2021}, 2.30L, 6},
    {"Moon crossing 0 h, across midnight", 52.5L, 13.4L, {19, 3, 2015}, 22.30L, {21, 3, 2015},
     2.10L, {20, 3, 2015}, 12.00L, 28},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Observation Enter(const Case& c) {
    Observation o = DefaultObservation();
    o.LatDeg = c.latDeg;
    o.LonDeg = c.lonDeg;
    o.StartDate = c.start;
    o.StartClock = c.startClock;
    o.EndDate = c.end;
    o.EndClock = c.endClock;
    o.InterestDate = c.interest;
    o.InterestClock = c.interestClock;
    return o;
}

// The Moon seen from the observer at jd; the site's sidereal time held back
// by `heldBack` radians.
plain::Direction PlainMoon(const Case& c, long double jd, long double heldBack = 0) {
    const TPolar geo = MoonEquatorial(jd);
    const long double theta = plain::GreenwichSiderealTime(jd) + Rad(c.lonDeg) - heldBack;
    return plain::Topocentric({geo.Lon, geo.Lat}, plain::MoonParallaxDistance(geo.R), Rad(c.latDeg),
                              theta);
}

// The two sidereal time formulas (the program's from 1984 and the IAU 1982
// one) differ by under 1e-6 rad here. The Moon's 1° parallax turns that into
// 1e-8 rad; an altitude takes it whole. Both are far below what the charts show.
constexpr long double SkyTolerance = 1e-7L;
constexpr long double AltitudeTolerance = 2e-6L;

void ExpectSameDirection(long double ra, long double dec, const plain::Direction& d) {
    EXPECT_NEAR(Wrapped(ra - d.ra), 0, SkyTolerance) << "right ascension " << Deg(ra) << "°";
    EXPECT_NEAR(dec, d.dec, SkyTolerance) << "declination " << Deg(dec) << "°";
}

class SkyGeometry : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        result_ = StudyObservation(Enter(GetParam()));
        ASSERT_TRUE(result_.ok) << result_.message;
    }
    const ParallaxResults& P() const { return result_.value.Parallax; }
    const MoonTrack& T() const { return result_.value.Track; }
    const EffectTables& E() const { return result_.value.Effects; }
    Result<Study> result_;
};

TEST_P(SkyGeometry, SpanAndEverythingFinite) {
    EXPECT_EQ(P().SpanHours, GetParam().spanHours);
    EXPECT_EQ(T().LastSample, 4 * GetParam().spanHours);
    EXPECT_EQ(FirstNonFinite(result_.value), "");
    EXPECT_EQ(FirstTextWithoutNumber(result_.value), "");
}

TEST_P(SkyGeometry, TopocentricEndsAreTheGeocentricMoonSeenFromTheSite) {
    SCOPED_TRACE("start");
    ExpectSameDirection(P().TopoStart.Lon, P().TopoStart.Lat, PlainMoon(GetParam(), P().JdStart));
    SCOPED_TRACE("end");
    ExpectSameDirection(P().TopoEnd.Lon, P().TopoEnd.Lat, PlainMoon(GetParam(), P().JdEnd));
    // The Moon's distance stays between 356 400 and 406 700 km, 55.9 to 63.8
    // Earth radii of 6378.14 km: a horizontal parallax of 0.90° to 1.03°.
    for (long double r : {P().TopoStart.R, P().TopoEnd.R}) {
        EXPECT_GT(r, 55.8L);
        EXPECT_LT(r, 63.8L);
    }
    // The angular speed is the angle between the ends over the hours between.
    const long double h = (P().JdEnd - P().JdStart) * 24;
    const long double angle = plain::Angle({P().TopoStart.Lon, P().TopoStart.Lat},
                                           {P().TopoEnd.Lon, P().TopoEnd.Lat});
    EXPECT_NEAR_L(P().CompOmega * h, angle, 1e-15L);
}

TEST_P(SkyGeometry, EffectTablesAgainstPlainVectors) {
    const Case& c = GetParam();
    const long double h = (P().JdEnd - P().JdStart) * 24;
    const plain::Direction start{P().TopoStart.Lon, P().TopoStart.Lat};
    const plain::Direction end{P().TopoEnd.Lon, P().TopoEnd.Lat};
    for (int i : {0, 7, 24, 50}) {
        SCOPED_TRACE(i);
        const long double jd = P().JdStart + static_cast<long double>(i) / 48;
        const long double t = (jd - P().JdStart) * 24;
        const plain::Direction turning = PlainMoon(c, jd);
        // a site that does not turn: held back by 15° for every hour
        const plain::Direction still = PlainMoon(c, jd, Rad(15 * t));
        EXPECT_NEAR(E().TrueEffectRa[i], Wrapped(turning.ra - still.ra), SkyTolerance);
        EXPECT_NEAR(E().TrueEffectDec[i], turning.dec - still.dec, SkyTolerance);
        // the great circle from start to end, passed at uniform speed
        const plain::Direction g = plain::GreatCircleBetween(start, end, t / h);
        EXPECT_NEAR(Wrapped(E().AngleEffectRa[i] - (turning.ra - g.ra)), 0, SkyTolerance);
        EXPECT_NEAR(E().AngleEffectDec[i], turning.dec - g.dec, SkyTolerance);
        // the coordinates, each the fraction t/H of the way from start to end,
        // right ascension the short way round 0 h
        const long double linRa = start.ra + Wrapped(end.ra - start.ra) * t / h;
        const long double linDec = start.dec + (end.dec - start.dec) * t / h;
        EXPECT_NEAR(Wrapped(E().LinearEffectRa[i] - (turning.ra - linRa)), 0, SkyTolerance);
        EXPECT_NEAR(E().LinearEffectDec[i], turning.dec - linDec, SkyTolerance);
    }
}

TEST_P(SkyGeometry, MeasuredDeviationAgainstTheGreatCircleOfTheMeasurements) {
    const Observation o = Enter(GetParam());
    const long double h = (P().JdEnd - P().JdStart) * 24;
    const long double s = (P().JdInterest - P().JdStart) * 24 / h;
    const plain::Direction m1{Rad(o.Measured1.Lon), Rad(o.Measured1.Lat)};
    const plain::Direction m2{Rad(o.Measured2.Lon), Rad(o.Measured2.Lat)};
    const plain::Direction m3{Rad(o.Measured3.Lon), Rad(o.Measured3.Lat)};
    const plain::Direction g = plain::GreatCircleBetween(m1, m2, s);
    const MeasuredEffect& e = E().MeasuredAtInterest;
    EXPECT_NEAR(Wrapped(e.AngleRa - (m3.ra - g.ra)), 0, 1e-12L);
    EXPECT_NEAR(e.AngleDec, m3.dec - g.dec, 1e-12L);
    EXPECT_NEAR(e.LinearRa, m3.ra - (m1.ra + (m2.ra - m1.ra) * s), 1e-12L);
    EXPECT_NEAR(e.LinearDec, m3.dec - (m1.dec + (m2.dec - m1.dec) * s), 1e-12L);
}

TEST_P(SkyGeometry, SamplesAndAltitudesAgainstPlainVectors) {
    const Case& c = GetParam();
    const int last = T().LastSample;
    for (int j : {0, 1, last / 2, last}) {
        SCOPED_TRACE(j);
        // 15 minutes apart, the first (1/24 day)/SpanHours before the start
        // plus one step
        const long double jd = P().JdStart - (1.0L / 24) / P().SpanHours + (j + 1) / 96.0L;
        const long double t = (jd - P().JdStart) * 24;
        const TPolar geo = MoonEquatorial(jd);
        ExpectSameDirection(Rad(T().TrackRa[1][j] * 15.0L), Rad(T().TrackDec[1][j] * 1.0L),
                            {geo.Lon, geo.Lat});
        const plain::Direction topo = PlainMoon(c, jd);
        ExpectSameDirection(Rad(T().TrackRa[2][j] * 15.0L), Rad(T().TrackDec[2][j] * 1.0L), topo);
        ExpectSameDirection(Rad(T().TrackRa[3][j] * 15.0L), Rad(T().TrackDec[3][j] * 1.0L),
                            PlainMoon(c, jd, Rad(15 * t)));

        const long double theta = plain::GreenwichSiderealTime(jd) + Rad(c.lonDeg);
        EXPECT_NEAR(T().MoonAltitude[j], plain::Altitude(topo, Rad(c.latDeg), theta),
                    AltitudeTolerance);
        const TPolar sunGeo = SunEquatorial(jd);
        const plain::Direction sun = plain::Topocentric(
            {sunGeo.Lon, sunGeo.Lat}, plain::EarthRadiiFromAu(sunGeo.R), Rad(c.latDeg), theta);
        EXPECT_NEAR(T().SunAltitude[j], plain::Altitude(sun, Rad(c.latDeg), theta),
                    AltitudeTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Observations, SkyGeometry, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// ---- bounds the physics sets, for the default observation ----

TEST(SkyGeometryDefault, ParallaxShiftsTheMoonSouthAndEast) {
    const Result<ParallaxResults> r = ComputeParallax(DefaultObservation());
    ASSERT_TRUE(r.ok) << r.message;
    const TPolar geo = MoonEquatorial(r.value.JdStart);
    const long double dRaDeg = Deg(r.value.TopoStart.Lon - geo.Lon);
    const long double dDecDeg = Deg(r.value.TopoStart.Lat - geo.Lat);
    // To first order Δδ = -π (sin φ' cos δ - cos φ' sin δ cos H): for φ' = 48.7°,
    // δ = 17° and π = 0.95° between -π sin(φ' - δ) = -0.50° (Moon on the
    // meridian) and -π sin(φ' + δ) = -0.87° (below the pole).
    EXPECT_LT(dDecDeg, -0.45L);
    EXPECT_GT(dDecDeg, -0.9L);
    // Δα = -π cos φ' sin H / cos δ: in the evening the Moon stands east of the
    // meridian (H < 0) and is shifted east, by at most π cos φ' / cos δ = 0.65°.
    EXPECT_GT(dRaDeg, 0);
    EXPECT_LT(dRaDeg, 0.66L);
}

TEST(SkyGeometryDefault, CulminationsOfSunAndMoon) {
    const Result<Study> r = StudyObservation(DefaultObservation());
    ASSERT_TRUE(r.ok) << r.message;
    const MoonTrack& t = r.value.Track;
    double sunHigh = -10, sunLow = 10, moonHigh = -10;
    int moonHighAt = 0;
    for (int j = 0; j <= t.LastSample; ++j) {
        sunHigh = std::max(sunHigh, t.SunAltitude[j]);
        sunLow = std::min(sunLow, t.SunAltitude[j]);
        if (t.MoonAltitude[j] > moonHigh) {
            moonHigh = t.MoonAltitude[j];
            moonHighAt = j;
        }
    }
    // The Sun stands at -23.36° on 27 December (almanac): at noon it reaches
    // 90° - 48.93° - 23.36° = 17.71°, at midnight 48.93° - 23.36° - 90° = -64.43°.
    // The samples lie at most 7.5 minutes from either, 0.03° lower or higher.
    EXPECT_NEAR(Deg(sunHigh), 17.71L, 0.1L);
    EXPECT_NEAR(Deg(sunLow), -64.43L, 0.1L);
    // The Moon culminates at 90° - φ + δ' with its topocentric declination.
    EXPECT_NEAR(Deg(moonHigh), 90 - 48.93L + t.TrackDec[2][moonHighAt], 0.1L);
    EXPECT_GT(Deg(moonHigh), 50);
    EXPECT_LT(Deg(moonHigh), 60);
}

}  // namespace
