// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "ObservationHelpers.h"
#include "PlainSky.h"
#include "study/NumberTexts.h"

using namespace study_test;
using plain::Rad;

namespace {

long double NumberIn(const std::string& text, const std::string& head) {
    EXPECT_EQ(text.compare(0, head.size(), head), 0) << text;
    return std::stold(text.substr(head.size()));
}

plain::Direction TrackDirection(const MoonTrack& t, int pass, int j) {
    return {Rad(static_cast<long double>(t.TrackRa[pass][j]) * 15),
            Rad(static_cast<long double>(t.TrackDec[pass][j]))};
}

// 24 h 54.7 min from 21:17.2 CET on the 26th to 22:11.9 CET on the 27th.
constexpr long double DefaultSpanHours = 24 + 54.7L / 60;

// The default observation, computed once for all tests of the suite.
class DefaultStudy : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static const Result<Study> study = StudyObservation(DefaultObservation());
        result = &study;
    }
    void SetUp() override { ASSERT_TRUE(result->ok) << result->message; }
    static const Study& S() { return result->value; }
    static const ParallaxResults& P() { return result->value.Parallax; }
    static const MoonTrack& T() { return result->value.Track; }
    static const EffectTables& E() { return result->value.Effects; }

    static const Result<Study>* result;
};
const Result<Study>* DefaultStudy::result = nullptr;

TEST_F(DefaultStudy, JulianDatesAndSpan) {
    // 2015-12-26 0 h UT is JD 2457382.5; CET is UT + 1 h.
    struct Case { const char* name; long double jd, expected; };
    const Case cases[] = {
        {"start, 21:17.2 CET on the 26th", P().JdStart, 2457382.5L + (21 + 17.2L / 60 - 1) / 24},
        {"end, 22:11.9 CET on the 27th", P().JdEnd, 2457383.5L + (22 + 11.9L / 60 - 1) / 24},
        {"interest, 7:11.3 CET on the 27th", P().JdInterest,
         2457383.5L + (7 + 11.3L / 60 - 1) / 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.jd, c.expected, 1e-9L);
    }
    EXPECT_NEAR(P().JdStart, 2457383.345277778L, 1e-8L);
    EXPECT_NEAR((P().JdEnd - P().JdStart) * 24, DefaultSpanHours, 1e-8L);
    // 24.91 hours round to 25; the text is two characters wide
    EXPECT_EQ(P().SpanHours, 25);
    EXPECT_EQ(P().SpanHoursText, "25");
}

TEST_F(DefaultStudy, MeasuredPositionsInRadiansBesideTheDegreesEntered) {
    struct Case { const char* name; TPolar radians, degrees; long double ra, dec; };
    const Case cases[] = {
        {"position 1", P().Measured1, S().Obs.Measured1, 113.38L, 16.67L},
        {"position 2", P().Measured2, S().Obs.Measured2, 127.67L, 14.57L},
        {"position 3", P().Measured3, S().Obs.Measured3, 117.87L, 15.84L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.radians.R, 1);
        EXPECT_NEAR_L(c.radians.Lon, Rad(c.ra), 1e-18L);
        EXPECT_NEAR_L(c.radians.Lat, Rad(c.dec), 1e-18L);
        // the study keeps the observation as entered
        EXPECT_NEAR_L(c.degrees.Lon, c.ra, 1e-16L);
        EXPECT_NEAR_L(c.degrees.Lat, c.dec, 1e-16L);
    }
}

TEST_F(DefaultStudy, BasesSpanTheGreatCircles) {
    const long double h = (P().JdEnd - P().JdStart) * 24;
    struct Basis { const char* name; TVector u, w; long double omega; TPolar start, end; };
    const Basis bases[] = {{"computed", P().CompU, P().CompW, P().CompOmega, P().TopoStart, P().TopoEnd},
                           {"measured", P().MeasU, P().MeasW, P().MeasOmega, P().Measured1,
                            P().Measured2}};
    for (const auto& b : bases) {
        SCOPED_TRACE(b.name);
        EXPECT_NEAR(b.u.X * b.u.X + b.u.Y * b.u.Y + b.u.Z * b.u.Z, 1, 1e-17L);
        EXPECT_NEAR(b.w.X * b.w.X + b.w.Y * b.w.Y + b.w.Z * b.w.Z, 1, 1e-17L);
        EXPECT_NEAR(b.u.X * b.w.X + b.u.Y * b.w.Y + b.u.Z * b.w.Z, 0, 1e-17L);
        // u points at the start, and at t = H the great circle reaches the end
        const plain::Vec3 s = plain::ToVector({b.start.Lon, b.start.Lat});
        const plain::Vec3 e = plain::ToVector({b.end.Lon, b.end.Lat});
        EXPECT_NEAR(b.u.X, s.x, 1e-17L);
        EXPECT_NEAR(b.u.Y, s.y, 1e-17L);
        EXPECT_NEAR(b.u.Z, s.z, 1e-17L);
        const long double c = std::cos(b.omega * h), n = std::sin(b.omega * h);
        EXPECT_NEAR(c * b.u.X + n * b.w.X, e.x, 1e-15L);
        EXPECT_NEAR(c * b.u.Y + n * b.w.Y, e.y, 1e-15L);
        EXPECT_NEAR(c * b.u.Z + n * b.w.Z, e.z, 1e-15L);
        // The Moon's mean motion is 360° in 27.32 days, 0.55°/h; its speed
        // varies by about a tenth either way.
        EXPECT_GT(plain::Deg(b.omega), 0.45L);
        EXPECT_LT(plain::Deg(b.omega), 0.65L);
    }
    // measured: the angle between the entered positions, by plain trigonometry
    const long double measuredDeg =
        plain::Deg(plain::Angle({Rad(113.38L), Rad(16.67L)}, {Rad(127.67L), Rad(14.57L)}));
    EXPECT_NEAR(plain::Deg(P().MeasOmega), measuredDeg / DefaultSpanHours, 1e-12L);
    EXPECT_NEAR(plain::Deg(P().MeasRaRate), (127.67L - 113.38L) / DefaultSpanHours, 1e-12L);
    EXPECT_NEAR(plain::Deg(P().MeasDecRate), (14.57L - 16.67L) / DefaultSpanHours, 1e-12L);
    // the linear rates join the two ends in H hours
    EXPECT_NEAR_L(P().TopoStart.Lon + P().CompRaRate * h, P().TopoEnd.Lon, 1e-17L);
    EXPECT_NEAR_L(P().TopoStart.Lat + P().CompDecRate * h, P().TopoEnd.Lat, 1e-17L);
}

TEST_F(DefaultStudy, TopocentricEndsNearTheMeasured) {
    // The exercise's measurements were taken from this sky: the computed
    // topocentric positions lie within a few tenths of a degree of them.
    EXPECT_NEAR(plain::Deg(P().TopoStart.Lon), 113.38L, 0.5L);
    EXPECT_NEAR(plain::Deg(P().TopoStart.Lat), 16.67L, 0.5L);
    EXPECT_NEAR(plain::Deg(P().TopoEnd.Lon), 127.67L, 0.5L);
    EXPECT_NEAR(plain::Deg(P().TopoEnd.Lat), 14.57L, 0.5L);
}

TEST_F(DefaultStudy, SamplingTakes101InstantsPerPass) {
    ASSERT_EQ(T().LastSample, 100);
    for (int pass = 1; pass <= 3; ++pass) {
        SCOPED_TRACE(pass);
        for (int j = 0; j <= 100; ++j) {
            ASSERT_TRUE(std::isfinite(T().TrackRa[pass][j])) << j;
            ASSERT_TRUE(std::isfinite(T().TrackDec[pass][j])) << j;
            // a quarter of an hour moves the Moon by 0.14°, never by a degree
            if (j > 0) {
                EXPECT_LT(plain::Deg(plain::Angle(TrackDirection(T(), pass, j - 1),
                                                  TrackDirection(T(), pass, j))),
                          0.2L)
                    << j;
            }
        }
        // nothing written past the last sample
        EXPECT_EQ(T().TrackRa[pass][101], 0);
        EXPECT_EQ(T().TrackDec[pass][101], 0);
    }
    for (int j = 0; j <= 100; ++j) {
        EXPECT_LE(std::fabs(T().MoonAltitude[j]), plain::PiL() / 2);
        EXPECT_LE(std::fabs(T().SunAltitude[j]), plain::PiL() / 2);
    }
    EXPECT_EQ(T().MoonAltitude[101], 0);

    // The first sample is 1/96 day - (1/24 day)/25 = 15 min - 2.4 min = 12.6 min
    // after the start, the last 25 hours later; the geocentric pass shows the
    // instants.
    const long double first = P().JdStart + 12.6L / 1440;
    const TPolar m0 = MoonEquatorial(first);
    const TPolar m100 = MoonEquatorial(first + 25.0L / 24);
    EXPECT_NEAR(T().TrackRa[1][0], m0.Lon / RadPerDeg / 15, 1e-9);
    EXPECT_NEAR(T().TrackDec[1][0], m0.Lat / RadPerDeg, 1e-9);
    EXPECT_NEAR(T().TrackRa[1][100], m100.Lon / RadPerDeg / 15, 1e-9);
    EXPECT_NEAR(T().TrackDec[1][100], m100.Lat / RadPerDeg, 1e-9);
    // a sample a minute off would differ by about 2e-4 h of right ascension
    const TPolar off = MoonEquatorial(first + 1.0L / 1440);
    EXPECT_GT(std::fabs(T().TrackRa[1][0] - off.Lon / RadPerDeg / 15), 1e-5);
    // and every sample a quarter of an hour after the one before
    for (int j : {1, 37, 99}) {
        SCOPED_TRACE(j);
        const TPolar m = MoonEquatorial(first + j / 96.0L);
        EXPECT_NEAR(T().TrackRa[1][j], m.Lon / RadPerDeg / 15, 1e-9);
        EXPECT_NEAR(T().TrackDec[1][j], m.Lat / RadPerDeg, 1e-9);
    }
}

TEST_F(DefaultStudy, HourlyStepsFromTheNonTurningPass) {
    // j = 5, 9, ..., 97: 24 steps, each from the stored sample an hour before
    long double least = 1e9, greatest = -1e9;
    int steps = 0;
    for (int j = 5; j <= 97; j += 4) {
        const long double d = plain::Deg(
            plain::Angle(TrackDirection(T(), 3, j - 4), TrackDirection(T(), 3, j)));
        least = std::min(least, d);
        greatest = std::max(greatest, d);
        ++steps;
    }
    EXPECT_EQ(steps, 24);
    const long double shownLeast = NumberIn(T().MinSpeedText, "   min. Winkelgeschw:");
    const long double shownGreatest = NumberIn(T().MaxSpeedText, "   max. Winkelgeschw:");
    // three decimals shown; the samples are doubles
    EXPECT_NEAR(shownLeast, least, 0.0005L + 1e-9L);
    EXPECT_NEAR(shownGreatest, greatest, 0.0005L + 1e-9L);
    EXPECT_EQ(T().MinSpeedText.substr(T().MinSpeedText.size() - 4), "\xC2\xB0/h");
    EXPECT_EQ(T().MaxSpeedText.substr(T().MaxSpeedText.size() - 4), "\xC2\xB0/h");
    // the Moon: about half a degree per hour
    EXPECT_GT(shownLeast, 0.45L);
    EXPECT_LT(shownGreatest, 0.65L);
    EXPECT_LE(shownLeast, shownGreatest);
}

TEST_F(DefaultStudy, MeanSpeedTexts) {
    // 13.92° between the measured positions in 24.9117 hours, by plain
    // trigonometry: 0.5587°/h.
    const long double measured =
        plain::Deg(plain::Angle({Rad(113.38L), Rad(16.67L)}, {Rad(127.67L), Rad(14.57L)})) /
        DefaultSpanHours;
    EXPECT_NEAR(measured, 0.5586955422L, 1e-9L);
    EXPECT_EQ(T().MeanMeasuredText, " mittl. Winkelgeschw: 0.559\xC2\xB0/h (gemessen)");

    // computed: first and last sample of the topocentric pass
    const long double computed =
        plain::Deg(plain::Angle(TrackDirection(T(), 2, 100), TrackDirection(T(), 2, 0))) /
        DefaultSpanHours;
    EXPECT_NEAR(NumberIn(T().MeanComputedText, " mittl. Winkelgeschw:"), computed, 0.0005L + 1e-9L);
    EXPECT_EQ(T().MeanComputedText.substr(T().MeanComputedText.size() - 16),
              "\xC2\xB0/h (berechnet)");
    EXPECT_GT(computed, 0.45L);
    EXPECT_LT(computed, 0.65L);
}

TEST_F(DefaultStudy, ExtremesTakeInAllPassesAndBoundsHoldThem) {
    double raMin = 1e6, raMax = -1e6, decMin = 1e6, decMax = -1e6;
    for (int pass = 1; pass <= 3; ++pass)
        for (int j = 0; j <= 100; ++j) {
            raMin = std::min(raMin, T().TrackRa[pass][j]);
            raMax = std::max(raMax, T().TrackRa[pass][j]);
            decMin = std::min(decMin, T().TrackDec[pass][j]);
            decMax = std::max(decMax, T().TrackDec[pass][j]);
        }
    EXPECT_EQ(T().RaMin, raMin);
    EXPECT_EQ(T().RaMax, raMax);
    EXPECT_EQ(T().DecMin, decMin);
    EXPECT_EQ(T().DecMax, decMax);

    const ChartBounds b = MoonChartBounds(T());
    EXPECT_LE(b.RaLow, T().RaMin);
    EXPECT_GE(b.RaHigh, T().RaMax);
    EXPECT_LE(b.DecLow, T().DecMin);
    EXPECT_GE(b.DecHigh, T().DecMax);
    // 7.55 h to 8.53 h and 14.4° to 17.2°: a frame of 7.5 h to 8.6 h, 14° to 18°
    EXPECT_NEAR(b.RaLow, 7.5L, 1e-15L);
    EXPECT_NEAR(b.RaHigh, 8.6L, 1e-15L);
    EXPECT_EQ(b.DecLow, 14);
    EXPECT_EQ(b.DecHigh, 18);
}

TEST_F(DefaultStudy, EffectsVanishWhereTheyShould) {
    // At the start both sites coincide and both interpolations start at TopoStart.
    const ParallaxEffect atStart = ParallaxEffects(P(), P().JdStart);
    for (long double v : {atStart.TrueRa, atStart.TrueDec, atStart.AngleRa, atStart.AngleDec,
                          atStart.LinearRa, atStart.LinearDec})
        EXPECT_NEAR(v, 0, 1e-12L);

    // Both interpolations pass through TopoEnd; the true effect does not vanish.
    const ParallaxEffect atEnd = ParallaxEffects(P(), P().JdEnd);
    for (long double v : {atEnd.AngleRa, atEnd.AngleDec, atEnd.LinearRa, atEnd.LinearDec})
        EXPECT_NEAR(v, 0, 1e-9L);
    EXPECT_GT(std::fabs(atEnd.TrueRa) + std::fabs(atEnd.TrueDec), 1e-4L);

    // At t = 0 both interpolations of the measured set stand on position 1.
    const MeasuredEffect m0 = MeasuredEffects(P(), P().JdStart);
    const long double dRa = Rad(117.87L - 113.38L), dDec = Rad(15.84L - 16.67L);
    EXPECT_NEAR_L(m0.AngleRa, dRa, 1e-15L);
    EXPECT_NEAR_L(m0.AngleDec, dDec, 1e-15L);
    EXPECT_NEAR_L(m0.LinearRa, dRa, 1e-17L);
    EXPECT_NEAR_L(m0.LinearDec, dDec, 1e-17L);
    EXPECT_NEAR_L(m0.LinearRa, P().Measured3.Lon - P().Measured1.Lon, 1e-18L);
    EXPECT_NEAR_L(m0.LinearDec, P().Measured3.Lat - P().Measured1.Lat, 1e-18L);

    // At the instant of interest the measured deviations are small, well
    // inside the ±1.5° the chart shows.
    const MeasuredEffect mi = E().MeasuredAtInterest;
    for (long double v : {mi.AngleRa, mi.AngleDec, mi.LinearRa, mi.LinearDec})
        EXPECT_LT(std::fabs(plain::Deg(v)), 1.5L);
}

TEST_F(DefaultStudy, EffectTablesEveryHalfHourFromTheStart) {
    const long double* tables[] = {E().TrueEffectRa,   E().TrueEffectDec,  E().AngleEffectRa,
                                   E().AngleEffectDec, E().LinearEffectRa, E().LinearEffectDec};
    for (int t = 0; t < 6; ++t) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(tables[t][0], 0, 1e-12L);
        for (int i = 0; i < EffectEntries; ++i) ASSERT_TRUE(std::isfinite(tables[t][i])) << i;
    }
    // Entry i at JdStart + i/48 (half-hour steps over 25 hours).
    for (int i : {1, 37, 50}) {
        SCOPED_TRACE(i);
        const ParallaxEffect e = ParallaxEffects(P(), P().JdStart + static_cast<long double>(i) / 48);
        const long double at[6] = {e.TrueRa, e.TrueDec, e.AngleRa, e.AngleDec, e.LinearRa, e.LinearDec};
        for (int t = 0; t < 6; ++t) EXPECT_NEAR_L(tables[t][i], at[t], 1e-15L) << t;
    }
    // the effects at the instant of interest, 10 h 54.1 min after the start
    const ParallaxEffect ai = ParallaxEffects(P(), P().JdInterest);
    EXPECT_NEAR_L(E().AtInterest.TrueRa, ai.TrueRa, 1e-15L);
    EXPECT_NEAR_L(E().AtInterest.AngleDec, ai.AngleDec, 1e-15L);
    EXPECT_NEAR_L(E().AtInterest.LinearRa, ai.LinearRa, 1e-15L);
    const MeasuredEffect mi = MeasuredEffects(P(), P().JdInterest);
    EXPECT_NEAR_L(E().MeasuredAtInterest.AngleRa, mi.AngleRa, 1e-15L);
    EXPECT_NEAR_L(E().MeasuredAtInterest.LinearDec, mi.LinearDec, 1e-15L);

    // The true effect stays within the chart's fixed window of ±1.5° in right
    // ascension and about ±0.5° in declination, and is not trivial: the site
    // turns by 15°/h about an axis 0.66 Earth radii away, against a Moon 60
    // radii away.
    long double largestRa = 0, largestDec = 0;
    for (int i = 0; i < EffectEntries; ++i) {
        largestRa = std::max(largestRa, std::fabs(plain::Deg(E().TrueEffectRa[i])));
        largestDec = std::max(largestDec, std::fabs(plain::Deg(E().TrueEffectDec[i])));
    }
    EXPECT_LT(largestRa, 1.5L);
    EXPECT_LT(largestDec, 0.6L);
    EXPECT_GT(largestRa, 0.2L);
    // Entry 50 lies 5.3 minutes after JdEnd: the interpolations are near 0 again.
    EXPECT_LT(std::fabs(plain::Deg(E().AngleEffectRa[50])), 0.05L);
    EXPECT_LT(std::fabs(plain::Deg(E().LinearEffectDec[50])), 0.05L);
}

TEST_F(DefaultStudy, KeepsTheObservationAsEntered) {
    // the chart title quotes the observation's texts
    ExpectSameTexts(Texts(S().Obs), Texts(DefaultObservation()));
    ExpectIdentical(S().Obs, DefaultObservation());
    EXPECT_EQ(FirstNonFinite(S()), "");
}

// ---- values in, values out ----

TEST(Computation, SameObservationTwiceGivesIdenticalResults) {
    const Observation obs = DefaultObservation();
    const Result<ParallaxResults> a = ComputeParallax(obs);
    const Result<ParallaxResults> b = ComputeParallax(obs);
    ASSERT_TRUE(a.ok && b.ok);
    ExpectIdentical(a.value, b.value);
    EXPECT_EQ(a.value.SpanHoursText, b.value.SpanHoursText);
    // The degrees entered are turned into radians once: 113.38° is 1.9789 rad,
    // not its square with π/180 (0.0345).
    EXPECT_TRUE(SameBits(a.value.Measured1.Lon, b.value.Measured1.Lon));
    EXPECT_NEAR_L(b.value.Measured1.Lon, Rad(113.38L), 1e-18L);
    ExpectIdentical(obs, DefaultObservation());

    const Result<Study> s1 = StudyObservation(obs);
    const Result<Study> s2 = StudyObservation(obs);
    ASSERT_TRUE(s1.ok && s2.ok);
    ExpectIdentical(s1.value, s2.value);
    ExpectSameTexts(Texts(s1.value), Texts(s2.value));
}

Observation SouthernSite() {
    Observation o = DefaultObservation();
    o.LatDeg = -33.9L;
    o.LonDeg = -70.6L;
    o.StartDate = {3, 5, 2021};
    o.StartClock = 23.45L;
    o.EndDate = {4, 5, 2021};
    o.EndClock = 6.05L;
    o.InterestDate = {4, 5, 2021};
    o.InterestClock = 2.30L;
    return o;
}

TEST(Computation, ObservationsDoNotInfluenceEachOther) {
    const Result<Study> first = StudyObservation(DefaultObservation());
    const Result<Study> other = StudyObservation(SouthernSite());
    const Result<Study> again = StudyObservation(DefaultObservation());
    ASSERT_TRUE(first.ok && other.ok && again.ok);
    ExpectIdentical(first.value, again.value);
    ExpectSameTexts(Texts(first.value), Texts(again.value));
    EXPECT_NE(other.value.Parallax.SpanHours, first.value.Parallax.SpanHours);

    // the effects take the results they need as an argument
    const long double jd = first.value.Parallax.JdStart + 0.3L;
    const ParallaxEffect e1 = ParallaxEffects(first.value.Parallax, jd);
    ParallaxEffects(other.value.Parallax, jd);
    const ParallaxEffect e2 = ParallaxEffects(first.value.Parallax, jd);
    EXPECT_TRUE(SameBits(e1.TrueRa, e2.TrueRa) && SameBits(e1.AngleDec, e2.AngleDec) &&
                SameBits(e1.LinearRa, e2.LinearRa));
}

TEST(Computation, TextsDoNotEnterTheComputation) {
    // The texts are what the dialogue offers and the title quotes; the
    // numbers alone are computed.
    Observation o = DefaultObservation();
    for (std::string* t : {&o.LatText, &o.LonText, &o.StartClockText, &o.EndDayText,
                           &o.Ra1Text, &o.Dec2Text, &o.Ra3Text, &o.MeasurementFileName})
        *t = "x";
    const Result<ParallaxResults> a = ComputeParallax(o);
    const Result<ParallaxResults> b = ComputeParallax(DefaultObservation());
    ASSERT_TRUE(a.ok && b.ok);
    ExpectIdentical(a.value, b.value);
}

// ---- the guard ----

using Spoil = std::function<void(Observation&)>;
constexpr long double Inf = std::numeric_limits<long double>::infinity();
constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();
const std::string NotFinite = " ist keine endliche Zahl; bitte einen gewöhnlichen Zahlenwert eingeben.";
const std::string OutsideYears = " liegt außerhalb der Jahre -4712 bis 5000000, die das Programm "
                                 "rechnen kann; bitte Datum und Uhrzeit prüfen.";

TEST(ComputationGuard, RejectedObservationsAreExplained) {
    struct Case { const char* name; Spoil spoil; std::string message; };
    const Case cases[] = {
        {"end at the start",
         [](Observation& o) { o.EndDate = o.StartDate; o.EndClock = o.StartClock; },
         "Anfang und Ende des Bezugsintervalls sind derselbe Zeitpunkt; das Ende muss nach dem "
         "Anfang liegen."},
        {"end before the start", [](Observation& o) { o.EndDate = {25, 12, 2015}; },
         "Das Ende des Bezugsintervalls muss nach dem Anfang liegen."},
        // 2016 is a leap year: 366 days of 24 hours
        {"a year apart", [](Observation& o) { o.EndDate = {26, 12, 2016}; o.EndClock = o.StartClock; },
         "Das Bezugsintervall ist mit 8784 Stunden zu lang: höchstens 120 Stunden."},
        {"measured 1 = measured 2", [](Observation& o) { o.Measured2 = o.Measured1; },
         "Die gemessenen Mondpositionen 1 und 2 haben dieselbe Richtung; bitte zwei verschiedene "
         "Positionen eingeben."},
        {"measured 1 at 0°, measured 2 a full turn on at 360°",
         [](Observation& o) {
             o.Measured1.Lon = 0;
             o.Measured2 = o.Measured1;
             o.Measured2.Lon = 360;
         },
         "Die gemessenen Mondpositionen 1 und 2 haben dieselbe Richtung; bitte zwei verschiedene "
         "Positionen eingeben."},
        {"measured 2 opposite measured 1",
         [](Observation& o) {
             o.Measured2.Lon = o.Measured1.Lon + 180;
             o.Measured2.Lat = -o.Measured1.Lat;
         },
         "Die gemessenen Mondpositionen 1 und 2 liegen einander genau gegenüber; bitte zwei "
         "Positionen eingeben, zwischen denen der Mond nur ein Stück seiner Bahn zurücklegt."},
        {"an infinite latitude", [](Observation& o) { o.LatDeg = -Inf; },
         "Die geographische Breite" + NotFinite},
        {"a NaN longitude", [](Observation& o) { o.LonDeg = NaN; },
         "Die geographische Länge" + NotFinite},
        {"a NaN start clock", [](Observation& o) { o.StartClock = NaN; },
         "Die Uhrzeit des Anfangs des Bezugsintervalls" + NotFinite},
        {"an infinite end clock", [](Observation& o) { o.EndClock = Inf; },
         "Die Uhrzeit des Endes des Bezugsintervalls" + NotFinite},
        {"an infinite interest clock", [](Observation& o) { o.InterestClock = -Inf; },
         "Die Uhrzeit des interessierenden Zeitpunkts" + NotFinite},
        {"an infinite right ascension 1", [](Observation& o) { o.Measured1.Lon = Inf; },
         "Die Rektaszension der gemessenen Mondposition 1" + NotFinite},
        {"a NaN declination 1", [](Observation& o) { o.Measured1.Lat = NaN; },
         "Die Deklination der gemessenen Mondposition 1" + NotFinite},
        {"a NaN right ascension 2", [](Observation& o) { o.Measured2.Lon = NaN; },
         "Die Rektaszension der gemessenen Mondposition 2" + NotFinite},
        {"an infinite declination 2", [](Observation& o) { o.Measured2.Lat = Inf; },
         "Die Deklination der gemessenen Mondposition 2" + NotFinite},
        {"an infinite right ascension 3", [](Observation& o) { o.Measured3.Lon = -Inf; },
         "Die Rektaszension der gemessenen Mondposition 3" + NotFinite},
        {"a NaN declination 3", [](Observation& o) { o.Measured3.Lat = NaN; },
         "Die Deklination der gemessenen Mondposition 3" + NotFinite},
        {"a start year beyond the calendar routines",
         [](Observation& o) { o.StartDate.Year = 2000000000; o.EndDate.Year = 2000000000; },
         "Das Datum des Anfangs des Bezugsintervalls" + OutsideYears},
        // 6 million years of 365.25 days lie beyond JD 2e9
        {"an end year beyond the calendar routines", [](Observation& o) { o.EndDate.Year = 6000000; },
         "Das Datum des Endes des Bezugsintervalls" + OutsideYears},
        {"an instant of interest before the year -4712",
         [](Observation& o) { o.InterestDate.Year = -5000; },
         "Das Datum des interessierenden Zeitpunkts" + OutsideYears},
        {"a start clock of 1e30 hours", [](Observation& o) { o.StartClock = 1e30L; },
         "Uhrzeit (MEZ) des Anfangs: 1e+30 ist keine Uhrzeit; erlaubt sind 0.00 bis 24.00, "
         "Minuten unter 60."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Observation o = DefaultObservation();
        c.spoil(o);
        const Observation entered = o;
        const Result<ParallaxResults> r = ComputeParallax(o);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        ExpectIdentical(r.value, ParallaxResults{});
        const Result<Study> s = StudyObservation(o);
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.message, c.message);
        ExpectSameTexts(Texts(o), Texts(entered));
    }
}

// 21.172 CET on 26 December 2015 (21:17:12) is the default start; the end
// clocks below make the interval lengths named, worked by hand in
// hours.minutes. The length must be 1 to 120 hours to the second; inside
// that, whole hours are counted, a half to even.
TEST(ComputationGuard, IntervalHoursRoundHalfToEven) {
    struct Case {
        const char* name;
        TCalDate endDate;
        long double endClock;
        int32_t spanHours;  // 0: rejected with message
        const char* message;
    };
    const std::string tooShort = " zu kurz: es muss mindestens eine Stunde lang sein.";
    const std::string tooLong = " zu lang: höchstens 120 Stunden.";
    const std::string shortBy[] = {
        "Das Bezugsintervall ist mit 29 Minuten" + tooShort,
        "Das Bezugsintervall ist mit 30 Minuten" + tooShort,
        "Das Bezugsintervall ist mit 30 Minuten 1 Sekunde" + tooShort,
        "Das Bezugsintervall ist mit 40 Minuten" + tooShort,
        "Das Bezugsintervall ist mit 59 Minuten" + tooShort,
        "Das Bezugsintervall ist mit 59 Minuten 59 Sekunden" + tooShort,
    };
    const std::string longBy[] = {
        "Das Bezugsintervall ist mit 120 Stunden 6 Sekunden" + tooLong,
        "Das Bezugsintervall ist mit 120 Stunden 29 Minuten" + tooLong,
        "Das Bezugsintervall ist mit 120 Stunden 30 Minuten" + tooLong,
        "Das Bezugsintervall ist mit 121 Stunden" + tooLong,
    };
    const Case cases[] = {
        {"29 minutes", {26, 12, 2015}, 21.462L, 0, shortBy[0].c_str()},
        {"30 minutes", {26, 12, 2015}, 21.472L, 0, shortBy[1].c_str()},
        // 21:47:13 is 47 13/60 minutes past 21 h
        {"30 minutes 1 second", {26, 12, 2015}, 21.47216666666666666667L, 0, shortBy[2].c_str()},
        {"40 minutes", {26, 12, 2015}, 21.572L, 0, shortBy[3].c_str()},
        {"59 minutes", {26, 12, 2015}, 22.162L, 0, shortBy[4].c_str()},
        // 22:17:11
        {"one second short of an hour", {26, 12, 2015}, 22.17183333333333333333L, 0,
         shortBy[5].c_str()},
        {"one hour", {26, 12, 2015}, 22.172L, 1, ""},
        {"1 h 30 min, half to even: 2 hours", {26, 12, 2015}, 22.472L, 2, ""},
        {"2 h 30 min, half to even: 2 hours", {26, 12, 2015}, 23.472L, 2, ""},
        {"four hours: the first sample on the start", {27, 12, 2015}, 1.172L, 4, ""},
        {"119 h 30 min, half to even: 120 hours", {31, 12, 2015}, 20.472L, 120, ""},
        {"120 hours", {31, 12, 2015}, 21.172L, 120, ""},
        {"120 h and a tenth of a minute", {31, 12, 2015}, 21.173L, 0, longBy[0].c_str()},
        {"120 h 29 min", {31, 12, 2015}, 21.462L, 0, longBy[1].c_str()},
        {"120 h 30 min", {31, 12, 2015}, 21.472L, 0, longBy[2].c_str()},
        {"121 hours", {31, 12, 2015}, 22.172L, 0, longBy[3].c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Observation o = DefaultObservation();
        o.EndDate = c.endDate;
        o.EndClock = c.endClock;
        const Result<Study> r = StudyObservation(o);
        if (c.spanHours == 0) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.message, c.message);
            continue;
        }
        ASSERT_TRUE(r.ok) << r.message;
        const Study& s = r.value;
        EXPECT_EQ(s.Parallax.SpanHours, c.spanHours);
        EXPECT_EQ(s.Track.LastSample, 4 * c.spanHours);
        EXPECT_EQ(FirstNonFinite(s), "");
        EXPECT_EQ(FirstTextWithoutNumber(s), "");
        if (s.Track.LastSample + 1 < MaxSamples) {
            EXPECT_EQ(s.Track.TrackRa[1][s.Track.LastSample + 1], 0);
        }
        const ChartBounds b = MoonChartBounds(s.Track);
        EXPECT_GT(b.RaHigh, b.RaLow);
        EXPECT_GT(b.DecHigh, b.DecLow);
        EXPECT_TRUE(std::isfinite(b.RaLow) && std::isfinite(b.RaHigh));
    }
}

TEST(ComputationGuard, OneHourHasNoHourlyStep) {
    Observation o = DefaultObservation();
    o.EndDate = o.StartDate;
    o.EndClock = 22.172L;
    const Result<Study> r = StudyObservation(o);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(r.value.Parallax.SpanHours, 1);
    // j runs 0..4, and the first step is taken at j = 5: there is no hourly
    // step, and the texts say so instead of showing a starting value (π).
    EXPECT_FALSE(r.value.Track.HourlySteps);
    EXPECT_EQ(r.value.Track.MinSpeedText,
              "   min. Winkelgeschw: \xE2\x80\x93  (keine volle Stunde zum Vergleich)");
    EXPECT_EQ(r.value.Track.MaxSpeedText,
              "   max. Winkelgeschw: \xE2\x80\x93  (keine volle Stunde zum Vergleich)");
    // the mean speeds are there: about half a degree per hour
    EXPECT_GT(r.value.Track.MeanComputed, 0.45L);
    EXPECT_LT(r.value.Track.MeanComputed, 0.65L);

    // From two hours on there are steps (j = 5 lies within 0..8), shown as numbers.
    o.EndClock = 23.172L;
    const Result<Study> two = StudyObservation(o);
    ASSERT_TRUE(two.ok) << two.message;
    EXPECT_TRUE(two.value.Track.HourlySteps);
    EXPECT_EQ(two.value.Track.MinSpeedText.compare(0, 21, "   min. Winkelgeschw:"), 0);
    EXPECT_GT(two.value.Track.LeastStep, 0.45L);
    EXPECT_LE(two.value.Track.LeastStep, two.value.Track.GreatestStep);
    EXPECT_LT(two.value.Track.GreatestStep, 0.65L);
}

TEST(ComputationGuard, FourHoursSampleFirstOnTheStart) {
    // JdStart - (1/24)/4 + 1/96 = JdStart
    Observation o = DefaultObservation();
    o.EndDate = {27, 12, 2015};
    o.EndClock = 1.172L;
    const Result<Study> r = StudyObservation(o);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(r.value.Parallax.SpanHours, 4);
    const TPolar m = MoonEquatorial(r.value.Parallax.JdStart);
    EXPECT_NEAR(r.value.Track.TrackRa[1][0], m.Lon / RadPerDeg / 15, 1e-12);
    EXPECT_NEAR(r.value.Track.TrackDec[1][0], m.Lat / RadPerDeg, 1e-12);
}

TEST(ComputationGuard, SamplingRefusesResultsMadeByHand) {
    // ComputeParallax admits 1 to 120 hours; results built otherwise get no samples.
    const Result<ParallaxResults> r = ComputeParallax(DefaultObservation());
    ASSERT_TRUE(r.ok);
    for (int32_t hours : {0, -3, 121, 100000}) {
        SCOPED_TRACE(hours);
        ParallaxResults p = r.value;
        p.SpanHours = hours;
        const MoonTrack t = EvaluateAngularSpeed(p);
        EXPECT_EQ(t.LastSample, -1);
        const ChartBounds b = MoonChartBounds(t);
        EXPECT_GT(b.RaHigh, b.RaLow);
        EXPECT_GT(b.DecHigh, b.DecLow);
    }
}

// ---- chart bounds ----

TEST(MoonChartBounds, TruncatedToTenthsAndWholeDegrees) {
    struct Case {
        const char* name;
        long double raMin, raMax, decMin, decMax;
        long double raLow, raHigh, decLow, decHigh;
    };
    // worked by hand: right ascension cut to tenths below and one tenth more
    // above; declination to whole degrees outward
    const Case cases[] = {
        {"the worked example", 7.53L, 8.47L, 14.2L, 17.0L, 7.5L, 8.5L, 14, 18},
        {"south of the equator", 7.53L, 8.47L, -2.0L, -0.5L, 7.5L, 8.5L, -3, 0},
        {"across the equator", 0.05L, 0.25L, -0.5L, 0.5L, 0.0L, 0.3L, -1, 1},
        // rounded down below 0 h too, so that the track stays inside
        {"below 0 h", -0.25L, 1.0L, 10.0L, 10.0L, -0.3L, 1.1L, 10, 11},
        {"on past 24 h", 23.65L, 24.42L, 10.0L, 10.0L, 23.6L, 24.5L, 10, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MoonTrack t;
        t.RaMin = c.raMin;
        t.RaMax = c.raMax;
        t.DecMin = c.decMin;
        t.DecMax = c.decMax;
        const ChartBounds b = MoonChartBounds(t);
        EXPECT_NEAR(b.RaLow, c.raLow, 1e-15L);
        EXPECT_NEAR(b.RaHigh, c.raHigh, 1e-15L);
        EXPECT_EQ(b.DecLow, c.decLow);
        EXPECT_EQ(b.DecHigh, c.decHigh);
    }
}

TEST(MoonChartBounds, BeforeAnySamplingAWholeDayAndTheWholeSky) {
    const ChartBounds b = MoonChartBounds(MoonTrack{});
    EXPECT_EQ(b.RaLow, 0);
    EXPECT_EQ(b.RaHigh, 24);
    EXPECT_EQ(b.DecLow, -90);
    EXPECT_EQ(b.DecHigh, 90);
}

}  // namespace
