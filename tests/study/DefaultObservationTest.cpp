// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "ObservationHelpers.h"
#include "PlainSky.h"
#include "study/NumberTexts.h"

using namespace study_test;

namespace {

// The exercise's observation: the Moon one day after the full Moon of
// 25 December 2015, seen from 48.93° N, 8.95° E on the evening of the 26th
// and again a day later, with a third position on the morning between.
TEST(DefaultObservation, OffersTheObservationOf26And27December2015) {
    const Observation o = DefaultObservation();
    struct Text { const char* name; std::string value; const char* expected; };
    const Text texts[] = {
        {"LatText", o.LatText, "48.93"},
        {"LonText", o.LonText, "8.95"},
        {"StartDayText", o.StartDayText, "26"},
        {"StartMonthText", o.StartMonthText, "12"},
        {"StartYearText", o.StartYearText, "2015"},
        {"StartClockText", o.StartClockText, "21.172"},
        {"EndDayText", o.EndDayText, "27"},
        {"EndMonthText", o.EndMonthText, "12"},
        {"EndYearText", o.EndYearText, "2015"},
        {"EndClockText", o.EndClockText, "22.119"},
        {"InterestDayText", o.InterestDayText, "27"},
        {"InterestMonthText", o.InterestMonthText, "12"},
        {"InterestYearText", o.InterestYearText, "2015"},
        {"InterestClockText", o.InterestClockText, "7.113"},
        {"Ra1Text", o.Ra1Text, "113.38"},
        {"Dec1Text", o.Dec1Text, "16.67"},
        {"Ra2Text", o.Ra2Text, "127.67"},
        {"Dec2Text", o.Dec2Text, "14.57"},
        {"Ra3Text", o.Ra3Text, "117.87"},
        {"Dec3Text", o.Dec3Text, "15.84"},
        {"MeasurementFileName", o.MeasurementFileName, "MesswerteMondparallaxe.csv"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.value, t.expected);
    }
    EXPECT_TRUE(SameDate(o.StartDate, {26, 12, 2015}));
    EXPECT_TRUE(SameDate(o.EndDate, {27, 12, 2015}));
    EXPECT_TRUE(SameDate(o.InterestDate, {27, 12, 2015}));
    // the start, the instant of interest and the end in time order
    EXPECT_LT(o.StartDate.Day, o.InterestDate.Day);
    EXPECT_LT(o.InterestClock, o.EndClock);
}

// The dialogue offers the texts and the computation takes the numbers: both
// must say the same, or accepting a default would change the observation.
TEST(DefaultObservation, TextsAndValuesAgree) {
    const Observation o = DefaultObservation();
    struct Real { const char* name; const std::string& text; long double value; };
    const Real reals[] = {
        {"latitude", o.LatText, o.LatDeg},
        {"longitude", o.LonText, o.LonDeg},
        {"start clock", o.StartClockText, o.StartClock},
        {"end clock", o.EndClockText, o.EndClock},
        {"interest clock", o.InterestClockText, o.InterestClock},
        {"right ascension 1", o.Ra1Text, o.Measured1.Lon},
        {"declination 1", o.Dec1Text, o.Measured1.Lat},
        {"right ascension 2", o.Ra2Text, o.Measured2.Lon},
        {"declination 2", o.Dec2Text, o.Measured2.Lat},
        {"right ascension 3", o.Ra3Text, o.Measured3.Lon},
        {"declination 3", o.Dec3Text, o.Measured3.Lat},
    };
    for (const auto& r : reals) {
        SCOPED_TRACE(r.name);
        long double parsed = 0;
        int32_t code = -1;
        TextToReal(r.text, parsed, code);
        ASSERT_EQ(code, 0) << r.text;
        // both are the long double nearest the decimal text, give or take a unit
        EXPECT_NEAR_L(parsed, r.value, std::fabs(r.value) * 2e-19L);
    }
    struct Whole { const char* name; const std::string& text; int32_t value; };
    const Whole wholes[] = {
        {"start day", o.StartDayText, o.StartDate.Day},
        {"start month", o.StartMonthText, o.StartDate.Month},
        {"start year", o.StartYearText, o.StartDate.Year},
        {"end day", o.EndDayText, o.EndDate.Day},
        {"end month", o.EndMonthText, o.EndDate.Month},
        {"end year", o.EndYearText, o.EndDate.Year},
        {"interest day", o.InterestDayText, o.InterestDate.Day},
        {"interest month", o.InterestMonthText, o.InterestDate.Month},
        {"interest year", o.InterestYearText, o.InterestDate.Year},
    };
    for (const auto& w : wholes) {
        SCOPED_TRACE(w.name);
        int32_t parsed = 0, code = -1;
        TextToInt(w.text, parsed, code);
        ASSERT_EQ(code, 0) << w.text;
        EXPECT_EQ(parsed, w.value);
    }
}

TEST(DefaultObservation, IsOneValueEveryTime) {
    const Observation a = DefaultObservation(), b = DefaultObservation();
    ExpectIdentical(a, b);
    ExpectSameTexts(Texts(a), Texts(b));
    EXPECT_EQ(FirstNonFinite(a), "");
}

// ---- the site from degrees ----

TEST(SiteFromDegrees, AgreesWithTheReducedLatitude) {
    struct Case { const char* name; long double lat, lon; };
    const Case cases[] = {
        {"the default site", 48.93L, 8.95L},
        {"Berlin", 52.52L, 13.40L},
        {"southern site west of Greenwich", -33.9L, -70.6L},
        {"equator", 0, 0},
        {"north pole", 90, 180},
        {"south pole", -90, -180},
        {"just north of the equator", 0.01L, 359.99L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ObservingSite s = SiteFromDegrees(c.lat, c.lon);
        const plain::SiteFactors f = plain::GeocentricSite(plain::Rad(c.lat));
        EXPECT_NEAR_L(s.Site.Lat, plain::Rad(c.lat), 1e-18L);
        EXPECT_NEAR_L(s.Site.Lon, plain::Rad(c.lon), 4e-18L);
        EXPECT_NEAR_L(s.SinLat, std::sin(plain::Rad(c.lat)), 1e-18L);
        EXPECT_NEAR_L(s.CosLat, std::cos(plain::Rad(c.lat)), 1e-18L);
        EXPECT_NEAR_L(s.RhoSinLat, f.rhoSin, 1e-17L);
        EXPECT_NEAR_L(s.RhoCosLat, f.rhoCos, 1e-17L);
        // The site lies on the ellipsoid: between the polar radius 1 - f and 1.
        const long double rho = std::hypot(s.RhoSinLat, s.RhoCosLat);
        EXPECT_GE(rho, 1 - 1 / 298.257L - 1e-18L);
        EXPECT_LE(rho, 1 + 1e-18L);
    }
}

TEST(SiteFromDegrees, KnownValues) {
    // On the equator the observer stands one equatorial radius from the axis.
    const ObservingSite equator = SiteFromDegrees(0, 0);
    EXPECT_NEAR_L(equator.RhoCosLat, 1, 1e-18L);
    EXPECT_NEAR_L(equator.RhoSinLat, 0, 1e-18L);
    // At the pole: the polar radius, 1 - 1/298.257 = 0.99664718682 radii.
    const ObservingSite pole = SiteFromDegrees(90, 0);
    EXPECT_NEAR_L(pole.RhoSinLat, 0.99664718682L, 1e-11L);
    EXPECT_NEAR_L(pole.RhoCosLat, 0, 1e-17L);
    // Meeus, Astronomical Algorithms, example 11.a: Palomar, φ = 33°21'22",
    // 1706 m above sea level, ρ·sin φ' = 0.546861, ρ·cos φ' = 0.836339. The
    // height adds (1706 / 6378140)·sin φ and ·cos φ to the sea-level values.
    const long double lat = 33 + 21.0L / 60 + 22.0L / 3600;
    const ObservingSite palomar = SiteFromDegrees(lat, -116.8625L);
    const long double height = 1706.0L / 6378140;
    EXPECT_NEAR_L(palomar.RhoSinLat + height * std::sin(plain::Rad(lat)), 0.546861L, 6e-7L);
    EXPECT_NEAR_L(palomar.RhoCosLat + height * std::cos(plain::Rad(lat)), 0.836339L, 6e-7L);
}

}  // namespace
