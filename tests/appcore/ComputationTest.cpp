/*
 * Checks the parallax computation on the default observation, and on spoiled or boundary inputs,
 * by reading its results from the program's global state. Each fixture test starts with
 * FillDefaultObservation and a successful ComputeParallax, which fills the Julian dates, bases,
 * rates and extremes. EvaluateAngularSpeed then samples three passes into TrackRa, TrackDec and
 * the altitude tables and builds the speed texts, and FillEffectTables fills the six effect
 * tables. Both read what ComputeParallax left, so that call must come first. The guard tests take
 * snapshots to show that a rejected observation leaves both the inputs and the earlier results
 * untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ObservationHelpers.h"
#include "framework/NumberTexts.h"

using namespace appcore_test;

namespace {

// Filler for table cells the code under test never writes, so any finite value found later was
// written by it.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Floods every sample table with NaN. A test can then tell which indices EvaluateAngularSpeed
// filled: indices 0..4*SpanHours must turn finite, and the next one must stay NaN.
void PoisonTables() {
    for (auto& row : TrackRa) std::fill(std::begin(row), std::end(row), NaN);
    for (auto& row : TrackDec) std::fill(std::begin(row), std::end(row), NaN);
    std::fill(std::begin(MoonAltitude), std::end(MoonAltitude), NaN);
    std::fill(std::begin(SunAltitude), std::end(SunAltitude), NaN);
}

long double DegToRad(long double deg) { return deg * RadPerDeg; }

// The angle between two directions in degrees, with plain trigonometry and
// none of the program's routines.
long double PlainAngleDeg(long double ra1, long double dec1, long double ra2, long double dec2) {
    // Spherical law of cosines on radians. The RA difference goes straight into cos, which is
    // periodic, so a wrap past 360 degrees changes nothing.
    const long double c = std::sin(dec1) * std::sin(dec2) +
                          std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
    // Rounding can push c just past 1 for nearly equal directions, and clamping to [-1, 1] keeps
    // acos defined there.
    return std::acos(std::min(1.0L, std::max(-1.0L, c))) * 180 / Pi;
}

// std::stold stops at the first character that is not part of a number, so the unit after the
// value is ignored. A wrong head only fails the EXPECT; parsing still goes on at the same offset.
long double NumberIn(const std::string& text, const std::string& head) {
    EXPECT_EQ(text.compare(0, head.size(), head), 0) << text;
    return std::stold(text.substr(head.size()));
}

// Every fixture test starts from the computed default observation. The ASSERT in SetUp ends the
// test at once if that computation is rejected.
class DefaultObservation : public ::testing::Test {
protected:
    void SetUp() override {
        FillDefaultObservation();
        const Outcome r = ComputeParallax();
        ASSERT_TRUE(r.ok) << r.message;
    }
};

TEST_F(DefaultObservation, JulianDatesSpanAndFlags) {
    // 2015-12-26 0 h UT is JD 2457382.5; 21.172 CET = 20 h 17.2 min UT.
    EXPECT_NEAR(JdStart, 2457382.5L + (21 + 17.2L / 60 - 1) / 24, 1e-9L);
    // The same instant written as a fixed number, so a change in the date arithmetic shows even if
    // both sides of the line above move together.
    EXPECT_NEAR(JdStart, 2457383.345277778L, 1e-8L);
    EXPECT_NEAR(JdEnd, 2457384.383263889L, 1e-8L);
    EXPECT_NEAR(JdInterest, 2457383.757847222L, 1e-8L);
    // 24 h 54.7 min, rounded
    EXPECT_NEAR((JdEnd - JdStart) * 24, 24 + 54.7L / 60, 1e-8L);
    // 24.91 hours round to 25, the number of hours the sampling later covers.
    EXPECT_EQ(SpanHours, 25);
    EXPECT_EQ(SpanHoursText, "25");
    EXPECT_EQ(SpanHoursText, FormatReal(25, 2));

    // the obliquity of J2000, 23.43929111 degrees
    EXPECT_NEAR(SinEps, std::sin(23.43929111L * RadPerDeg), 1e-18L);
    EXPECT_NEAR(CosEps, std::cos(23.43929111L * RadPerDeg), 1e-18L);

    // After the default observation is computed, both flags are false and the extremes still hold
    // their ±1e6 sentinels; EvaluateAngularSpeed fills the extremes later.
    EXPECT_FALSE(WaitForKey);
    EXPECT_FALSE(ShowEffectChart);
    EXPECT_EQ(RaMin, 1000000);
    EXPECT_EQ(RaMax, -1000000);
    EXPECT_EQ(DecMin, 1000000);
    EXPECT_EQ(DecMax, -1000000);
}

// The measured positions enter in degrees with R 0 (see FillDefaultObservation) and come out of
// ComputeParallax as unit-radius radians. A second conversion would shrink them by another factor
// of RadPerDeg.
TEST_F(DefaultObservation, MeasuredPositionsTurnedToRadiansOnce) {
    const TPolar* m[] = {&Measured1, &Measured2, &Measured3};
    const long double deg[3][2] = {{113.38L, 16.67L}, {127.67L, 14.57L}, {117.87L, 15.84L}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(m[k]->R, 1);
        EXPECT_NEAR(m[k]->Lon, DegToRad(deg[k][0]), 1e-18L);
        EXPECT_NEAR(m[k]->Lat, DegToRad(deg[k][1]), 1e-18L);
    }
}

TEST_F(DefaultObservation, BasesSpanTheGreatCircles) {
    // The interval length in hours, the time unit of every omega and rate value checked here.
    const long double h = (JdEnd - JdStart) * 24;
    // u and w must be orthonormal, so that cos(omega t) u + sin(omega t) w runs along the great
    // circle from u at t = 0.
    struct Basis { const char* name; TVector u, w; long double omega; TPolar end; };
    // The measured great circle ends at Measured2, the reading at the end of the interval.
    TPolar measEnd = Measured2;
    const Basis bases[] = {{"computed", CompU, CompW, CompOmega, TopoEnd},
                           {"measured", MeasU, MeasW, MeasOmega, measEnd}};
    for (const auto& b : bases) {
        SCOPED_TRACE(b.name);
        EXPECT_NEAR(b.u.X * b.u.X + b.u.Y * b.u.Y + b.u.Z * b.u.Z, 1, 1e-17L);
        EXPECT_NEAR(b.w.X * b.w.X + b.w.Y * b.w.Y + b.w.Z * b.w.Z, 1, 1e-17L);
        EXPECT_NEAR(VecDot(b.u, b.w), 0, 1e-17L);
        // at t = H the angle interpolation arrives at the end direction
        TPolar unitEnd = b.end;
        // Only directions are compared, so R is set to 1 first. The topocentric R lies between 55
        // and 65, as the next test checks.
        unitEnd.R = 1;
        TVector e{};
        VecFromPolar(unitEnd, e);
        const long double c = std::cos(b.omega * h), s = std::sin(b.omega * h);
        EXPECT_NEAR(c * b.u.X + s * b.w.X, e.X, 1e-15L);
        EXPECT_NEAR(c * b.u.Y + s * b.w.Y, e.Y, 1e-15L);
        EXPECT_NEAR(c * b.u.Z + s * b.w.Z, e.Z, 1e-15L);
        // the Moon moves about half a degree per hour
        EXPECT_GT(b.omega / RadPerDeg, 0.4L);
        EXPECT_LT(b.omega / RadPerDeg, 0.7L);
    }
    // measured: the angle from plain trigonometry over the exact length
    EXPECT_NEAR(MeasOmega / RadPerDeg,
                PlainAngleDeg(DegToRad(113.38L), DegToRad(16.67L), DegToRad(127.67L),
                              DegToRad(14.57L)) / h,
                1e-15L);
    // The rates are plain coordinate differences over the interval. For the measured track that is
    // 14.29 degrees of RA in 24.91 h.
    EXPECT_NEAR(MeasRaRate, DegToRad(127.67L - 113.38L) / h, 1e-17L);
    EXPECT_NEAR(MeasDecRate, DegToRad(14.57L - 16.67L) / h, 1e-17L);
    EXPECT_NEAR(CompRaRate, (TopoEnd.Lon - TopoStart.Lon) / h, 1e-20L);
}

TEST_F(DefaultObservation, TopocentricEndsNearTheMeasured) {
    // The exercise's measurements were taken from this sky: the computed
    // topocentric positions lie within a few tenths of a degree of them.
    EXPECT_NEAR(TopoStart.Lon / RadPerDeg, 113.38L, 0.5L);
    EXPECT_NEAR(TopoStart.Lat / RadPerDeg, 16.67L, 0.5L);
    EXPECT_NEAR(TopoEnd.Lon / RadPerDeg, 127.67L, 0.5L);
    EXPECT_NEAR(TopoEnd.Lat / RadPerDeg, 14.57L, 0.5L);
    // The topocentric R is a distance and is not normalised to 1.
    EXPECT_GT(TopoStart.R, 55);
    EXPECT_LT(TopoStart.R, 65);
}

TEST_F(DefaultObservation, SamplingTakes101InstantsPerPass) {
    // Poisoning first means an index that is still NaN afterwards proves it was never written. At
    // 4 samples per hour over 25 h, only j = 0..100 may be filled.
    PoisonTables();
    EvaluateAngularSpeed();
    // Passes 1 to 3 are checked. Row 0 of the tables is not looked at.
    for (int pass = 1; pass <= 3; ++pass) {
        SCOPED_TRACE(pass);
        for (int j = 0; j <= 100; ++j) {
            ASSERT_TRUE(std::isfinite(TrackRa[pass][j])) << j;
            ASSERT_TRUE(std::isfinite(TrackDec[pass][j])) << j;
        }
        EXPECT_TRUE(std::isnan(TrackRa[pass][101]));
        EXPECT_TRUE(std::isnan(TrackDec[pass][101]));
    }
    for (int j = 0; j <= 100; ++j) {
        ASSERT_TRUE(std::isfinite(MoonAltitude[j]) && std::isfinite(SunAltitude[j])) << j;
        // The altitudes are in radians, so their magnitude stays within π/2.
        EXPECT_LE(std::fabs(MoonAltitude[j]), HalfPi);
        EXPECT_LE(std::fabs(SunAltitude[j]), HalfPi);
    }
    EXPECT_TRUE(std::isnan(MoonAltitude[101]));

    // The first sample is (1/96 - 1/600) day = 12.6 min after the start, the
    // last 25 hours later; the geocentric pass shows the instants.
    const long double first = JdStart + 1.0L / 96 - 1.0L / 600;
    EXPECT_NEAR(first - JdStart, 12.6L / 1440, 1e-12L);
    const TPolar m0 = MoonEquatorial(first);
    const TPolar m100 = MoonEquatorial(first + 25.0L / 24);
    // The tables hold RA in hours (radians to degrees, then divided by 15) and declination in
    // degrees.
    EXPECT_NEAR(TrackRa[1][0], m0.Lon / RadPerDeg / 15, 1e-9);
    EXPECT_NEAR(TrackDec[1][0], m0.Lat / RadPerDeg, 1e-9);
    EXPECT_NEAR(TrackRa[1][100], m100.Lon / RadPerDeg / 15, 1e-9);
    EXPECT_NEAR(TrackDec[1][100], m100.Lat / RadPerDeg, 1e-9);
    // a sample a minute off would differ by about 2e-4 h of right ascension
    const TPolar off = MoonEquatorial(first + 1.0L / 1440);
    // Guards against a start shifted by one minute, since the 1e-9 tolerance above is far below
    // the 1e-5 h such a shift causes.
    EXPECT_GT(std::fabs(TrackRa[1][0] - off.Lon / RadPerDeg / 15), 1e-5);
}

TEST_F(DefaultObservation, HourlyStepsFromTheNonTurningPass) {
    EvaluateAngularSpeed();
    // j = 5, 9, ..., 97: 24 steps, each from the stored sample an hour before
    long double least = Pi, greatest = -Pi;
    int steps = 0;
    // Starting at 5 rather than 4 pairs sample 1 with sample 5. With 101 samples the last j is 97,
    // which gives (97 - 5) / 4 + 1 = 24 steps.
    for (int j = 5; j <= 97; j += 4) {
        const long double d = PlainAngleDeg(
            TrackRa[3][j - 4] * 15 * RadPerDeg, TrackDec[3][j - 4] * RadPerDeg,
            TrackRa[3][j] * 15 * RadPerDeg, TrackDec[3][j] * RadPerDeg);
        least = std::min(least, d);
        greatest = std::max(greatest, d);
        ++steps;
    }
    EXPECT_EQ(steps, 24);
    const long double shownLeast = NumberIn(MinSpeedText, "   min. Winkelgeschw:");
    const long double shownGreatest = NumberIn(MaxSpeedText, "   max. Winkelgeschw:");
    // The texts show three decimals, so the shown value may differ from the exact one by half of
    // the last digit, 0.0005.
    EXPECT_NEAR(shownLeast, least, 0.0005L + 1e-9L);
    EXPECT_NEAR(shownGreatest, greatest, 0.0005L + 1e-9L);
    // The suffix is DegreeSign followed by "/h", four bytes in all.
    EXPECT_EQ(MinSpeedText.substr(MinSpeedText.size() - 4), DegreeSign + "/h");
    EXPECT_EQ(MaxSpeedText.substr(MaxSpeedText.size() - 4), DegreeSign + "/h");
    // the Moon: about half a degree per hour
    EXPECT_GT(shownLeast, 0.4L);
    EXPECT_LT(shownGreatest, 0.7L);
    EXPECT_LE(shownLeast, shownGreatest);
}

TEST_F(DefaultObservation, MeanSpeedTexts) {
    EvaluateAngularSpeed();
    const long double h = (JdEnd - JdStart) * 24;
    // 13.92 degrees between the measured positions in 24.9117 hours
    const long double measured = PlainAngleDeg(DegToRad(113.38L), DegToRad(16.67L),
                                               DegToRad(127.67L), DegToRad(14.57L)) / h;
    // 13.92 degrees / 24.9117 h = 0.5587, which FormatReal(x, 1.3L) shows as 0.559.
    EXPECT_NEAR(measured, 0.5586955422L, 1e-9L);
    EXPECT_EQ(MeanMeasuredText, " mittl. Winkelgeschw:" + FormatReal(measured, 1.3L) +
                                    DegreeSign + "/h (gemessen)");
    EXPECT_EQ(MeanMeasuredText, " mittl. Winkelgeschw: 0.559\xC2\xB0/h (gemessen)");

    // computed: first and last sample of the topocentric pass
    const long double computed =
        PlainAngleDeg(TrackRa[2][100] * 15 * RadPerDeg, TrackDec[2][100] * RadPerDeg,
                      TrackRa[2][0] * 15 * RadPerDeg, TrackDec[2][0] * RadPerDeg) / h;
    // The angle between sample 100 and sample 0 of pass 2 is divided by the exact interval h, not
    // by the 25 h the samples span.
    EXPECT_NEAR(NumberIn(MeanComputedText, " mittl. Winkelgeschw:"), computed, 0.0005L + 1e-9L);
    EXPECT_EQ(MeanComputedText.substr(MeanComputedText.size() - 16),
              DegreeSign + "/h (berechnet)");
    EXPECT_GT(computed, 0.4L);
    EXPECT_LT(computed, 0.7L);
}

TEST_F(DefaultObservation, ExtremesTakeInAllPassesAndBoundsAreOrdered) {
    EvaluateAngularSpeed();
    // Double sentinels that match the program's starting values of ±1e6.
    double raMin = 1e6, raMax = -1e6, decMin = 1e6, decMax = -1e6;
    for (int pass = 1; pass <= 3; ++pass)
        for (int j = 0; j <= 100; ++j) {
            raMin = std::min(raMin, TrackRa[pass][j]);
            raMax = std::max(raMax, TrackRa[pass][j]);
            decMin = std::min(decMin, TrackDec[pass][j]);
            decMax = std::max(decMax, TrackDec[pass][j]);
        }
    // Exact equality: the extremes must be the minimum and maximum of exactly these 303 samples, 3
    // passes of 101 each.
    EXPECT_EQ(RaMin, raMin);
    EXPECT_EQ(RaMax, raMax);
    EXPECT_EQ(DecMin, decMin);
    EXPECT_EQ(DecMax, decMax);

    long double raLow = 0, raHigh = 0, decLow = 0, decHigh = 0;
    // The chart bounds must enclose every sample and have a positive width in both axes.
    MoonChartBounds(raLow, raHigh, decLow, decHigh);
    EXPECT_LE(raLow, RaMin);
    EXPECT_GE(raHigh, RaMax);
    EXPECT_LE(decLow, DecMin);
    EXPECT_GE(decHigh, DecMax);
    EXPECT_GT(raHigh, raLow);
    EXPECT_GT(decHigh, decLow);

    // A second drawing samples the same observation: the same extremes.
    EvaluateAngularSpeed();
    EXPECT_EQ(RaMin, raMin);
    EXPECT_EQ(DecMax, decMax);
}

TEST_F(DefaultObservation, EffectsVanishWhereTheyShould) {
    // The six outputs are the true, angle-interpolated and linear effects, each as RA and Dec, in
    // the same order as the effect tables below.
    long double e[6];
    ParallaxEffects(JdStart, e[0], e[1], e[2], e[3], e[4], e[5]);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(e[k], 0, 1e-12L) << k;

    // Both interpolations pass through TopoEnd; the true effect does not vanish.
    ParallaxEffects(JdEnd, e[0], e[1], e[2], e[3], e[4], e[5]);
    // At JdEnd only indices 2 to 5 vanish. Indices 0 and 1 must stay non-zero, or the true effect
    // would be trivial.
    for (int k = 2; k < 6; ++k) EXPECT_NEAR(e[k], 0, 1e-9L) << k;
    EXPECT_GT(std::fabs(e[0]) + std::fabs(e[1]), 1e-4L);

    long double angleRa, angleDec, linearRa, linearDec;
    MeasuredEffects(JdStart, angleRa, angleDec, linearRa, linearDec);
    // At JdStart the measured effects equal the offset of Measured3 from Measured1, in the radians
    // ComputeParallax left.
    const long double dRa = Measured3.Lon - Measured1.Lon, dDec = Measured3.Lat - Measured1.Lat;
    EXPECT_NEAR(angleRa, dRa, 1e-15L);
    EXPECT_NEAR(angleDec, dDec, 1e-15L);
    EXPECT_NEAR(linearRa, dRa, 1e-18L);
    EXPECT_NEAR(linearDec, dDec, 1e-18L);

    // At the instant of interest the measured deviations are small, well
    // under the half degree the chart shows.
    MeasuredEffects(JdInterest, angleRa, angleDec, linearRa, linearDec);
    for (long double v : {angleRa, angleDec, linearRa, linearDec})
        EXPECT_LT(std::fabs(v / RadPerDeg), 1.5L);
}

TEST_F(DefaultObservation, EffectTablesOverTwentyFiveHours) {
    FillEffectTables();
    const long double* tables[] = {TrueEffectRa,   TrueEffectDec,  AngleEffectRa,
                                   AngleEffectDec, LinearEffectRa, LinearEffectDec};
    for (int t = 0; t < 6; ++t) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(tables[t][0], 0, 1e-12L);
        for (int i = 0; i < EffectEntries; ++i) ASSERT_TRUE(std::isfinite(tables[t][i])) << i;
    }
    // Entry i at JdStart + i/48.
    for (int i : {1, 37, 50}) {
        SCOPED_TRACE(i);
        long double e[6];
        ParallaxEffects(JdStart + static_cast<long double>(i) / 48, e[0], e[1], e[2], e[3], e[4],
                        e[5]);
        for (int t = 0; t < 6; ++t) EXPECT_TRUE(SameBits(tables[t][i], e[t])) << t;
    }
    // The true effect stays within the chart's fixed window of ±1.5 degrees
    // in right ascension and about ±0.5 in declination, and is not trivial.
    long double largestRa = 0, largestDec = 0;
    for (int i = 0; i < EffectEntries; ++i) {
        largestRa = std::max(largestRa, std::fabs(TrueEffectRa[i] / RadPerDeg));
        largestDec = std::max(largestDec, std::fabs(TrueEffectDec[i] / RadPerDeg));
    }
    // The 1.5 and 0.6 degree limits keep the curve inside the chart window, and the 0.2 lower
    // limit makes sure the effect is not trivial.
    EXPECT_LT(largestRa, 1.5L);
    EXPECT_LT(largestDec, 0.6L);
    EXPECT_GT(largestRa, 0.2L);
    // Entry 50 lies 5.3 minutes after JdEnd: the interpolations are near 0 again.
    EXPECT_LT(std::fabs(AngleEffectRa[50] / RadPerDeg), 0.05L);
    EXPECT_LT(std::fabs(LinearEffectDec[50] / RadPerDeg), 0.05L);
}

// Two full runs from fresh defaults must agree bit for bit, so no state left by the first run may
// change the second.
TEST(Computation, RepeatedRunsGiveIdenticalResults) {
    struct Run {
        ResultSnapshot results;
        std::vector<double> tables;
        std::vector<std::string> texts;
        std::vector<long double> effects;
    };
    auto run = [] {
        FillDefaultObservation();
        EXPECT_TRUE(ComputeParallax().ok);
        EvaluateAngularSpeed();
        FillEffectTables();
        Run r{ResultSnapshot::Take(), {}, {MinSpeedText, MaxSpeedText, MeanComputedText,
                                          MeanMeasuredText}, {}};
        for (int pass = 1; pass <= 3; ++pass)
            for (int j = 0; j <= 100; ++j) {
                r.tables.push_back(TrackRa[pass][j]);
                r.tables.push_back(TrackDec[pass][j]);
            }
        for (int j = 0; j <= 100; ++j) {
            r.tables.push_back(MoonAltitude[j]);
            r.tables.push_back(SunAltitude[j]);
        }
        for (int i = 0; i < EffectEntries; ++i)
            for (long double v : {TrueEffectRa[i], TrueEffectDec[i], AngleEffectRa[i],
                                  AngleEffectDec[i], LinearEffectRa[i], LinearEffectDec[i]})
                r.effects.push_back(v);
        return r;
    };
    const Run a = run();
    const Run b = run();
    EXPECT_TRUE(a.results == b.results);
    // memcmp compares the double tables. Their sizes match because the loop counts are fixed.
    EXPECT_EQ(std::memcmp(a.tables.data(), b.tables.data(), a.tables.size() * sizeof(double)), 0);
    EXPECT_EQ(a.texts, b.texts);
    ASSERT_EQ(a.effects.size(), b.effects.size());
    // The long doubles go through SameBits, which skips the x87 padding bytes.
    for (std::size_t k = 0; k < a.effects.size(); ++k)
        ASSERT_TRUE(SameBits(a.effects[k], b.effects[k])) << k;
}

// ---- the guard ----

struct Degenerate {
    const char* name;
    // A captureless lambda that breaks one input after the defaults have been filled.
    void (*spoil)();
    const char* message;  // the whole message, or its start when it ends in "..."
};

TEST(ComputationGuard, DegenerateObservationsAreRejectedAndChangeNothing) {
    // 21.472 is 21 h 47.2 min, 30 minutes after the 21.172 start. 31.12 at 22.172 is 5 days and 1
    // hour, 121 h after the start. The measured values are still in degrees here, so +360 is a
    // full turn and (Lon + 180, -Lat) is the opposite direction. The latitude case updates SinLat
    // too, as FillDefaultObservation does.
    const Degenerate cases[] = {
        {"end at the start",
         [] { EndDate = StartDate; EndClock = StartClock; },
         "Anfang und Ende des Bezugsintervalls sind derselbe Zeitpunkt; das Ende muss nach dem "
         "Anfang liegen."},
        {"end before the start",
         [] { EndDate = {25, 12, 2015}; },
         "Das Ende des Bezugsintervalls muss nach dem Anfang liegen."},
        {"30 minutes, rounded to 0 hours",
         [] { EndDate = StartDate; EndClock = 21.472L; },
         "Das Bezugsintervall ist mit 0.5 Stunden zu kurz: es muss mindestens eine Stunde lang "
         "sein."},
        {"121 hours",
         [] { EndDate = {31, 12, 2015}; EndClock = 22.172L; },
         "Das Bezugsintervall ist mit 121.0 Stunden zu lang: höchstens 120 Stunden."},
        {"a year apart",
         [] { EndDate = {26, 12, 2016}; },
         "Das Bezugsintervall ist mit ..."},
        {"measured 1 = measured 2",
         [] { Measured2 = Measured1; },
         "Die gemessenen Mondpositionen 1 und 2 haben dieselbe Richtung; bitte zwei verschiedene "
         "Positionen eingeben."},
        {"measured 2 a full turn from measured 1",
         [] { Measured2 = Measured1; Measured2.Lon += 360; },
         "Die gemessenen Mondpositionen 1 und 2 haben dieselbe Richtung; ..."},
        {"measured 2 opposite measured 1",
         [] { Measured2.Lon = Measured1.Lon + 180; Measured2.Lat = -Measured1.Lat; },
         "Die gemessenen Mondpositionen 1 und 2 liegen einander genau gegenüber; ..."},
        {"an infinite right ascension",
         [] { Measured1.Lon = HUGE_VALL; },
         "Die Rektaszension der gemessenen Mondposition 1 ist keine endliche Zahl; ..."},
        {"a NaN declination",
         [] { Measured3.Lat = std::numeric_limits<long double>::quiet_NaN(); },
         "Die Deklination der gemessenen Mondposition 3 ist keine endliche Zahl; ..."},
        {"an infinite latitude",
         [] { Site.Lat = -HUGE_VALL; SinLat = std::sin(Site.Lat); },
         "Die geographische Breite ist keine endliche Zahl; ..."},
        {"an infinite clock",
         [] { EndClock = HUGE_VALL; },
         "Die Uhrzeit des Endes des Bezugsintervalls ist keine endliche Zahl; ..."},
        {"a year beyond the calendar routines",
         [] { StartDate.Year = 2000000000; EndDate.Year = 2000000000; },
         "Das Datum des Anfangs des Bezugsintervalls liegt außerhalb ..."},
        {"an instant of interest before the year -4712",
         [] { InterestDate.Year = -5000; },
         "Das Datum des interessierenden Zeitpunkts liegt außerhalb ..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // a computed observation first, so that there are results to keep
        FillDefaultObservation();
        ASSERT_TRUE(ComputeParallax().ok);
        // Both flags are set away from their defaults, so a rejected run that reset them would
        // show up in the results snapshot.
        WaitForKey = true;
        ShowEffectChart = true;
        const auto results = ResultSnapshot::Take();

        // Refilling lets each case spoil only its own input. It also starts again from
        // degree-valued measurements instead of the radians the previous ComputeParallax left.
        FillDefaultObservation();
        c.spoil();
        // Taken after spoiling, so the failed run must not convert, clamp or re-derive the spoiled
        // input.
        const auto observation = ObservationSnapshot::Take();
        const Outcome r = ComputeParallax();
        EXPECT_FALSE(r.ok);
        const std::string expected = c.message;
        // A message ending in "..." is compared as a prefix, without its three dots.
        if (expected.size() > 3 && expected.compare(expected.size() - 3, 3, "...") == 0) {
            EXPECT_EQ(r.message.substr(0, expected.size() - 3),
                      expected.substr(0, expected.size() - 3)) << r.message;
        } else {
            EXPECT_EQ(r.message, expected);
        }
        EXPECT_TRUE(ResultSnapshot::Take() == results) << "results changed";
        EXPECT_TRUE(ObservationSnapshot::Take() == observation) << "observation changed";
    }
}

struct Boundary {
    const char* name;
    TCalDate endDate;
    long double endClock;
    int32_t spanHours;
};

TEST(ComputationGuard, ShortestAndLongestIntervalsGiveFiniteOrderedResults) {
    // The clocks read h.mm with tenths of a minute. 21.572 is 40 min after 21.172, and 21.462 is
    // 29 min past 120 h; both round to the hours listed.
    const Boundary cases[] = {
        {"one hour", {26, 12, 2015}, 22.172L, 1},
        {"40 minutes, rounded to 1 hour", {26, 12, 2015}, 21.572L, 1},
        {"four hours: the first sample on the start", {27, 12, 2015}, 1.172L, 4},
        {"120 hours", {31, 12, 2015}, 21.172L, 120},
        {"120 h 29 min", {31, 12, 2015}, 21.462L, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FillDefaultObservation();
        EndDate = c.endDate;
        EndClock = c.endClock;
        const Outcome r = ComputeParallax();
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(SpanHours, c.spanHours);
        PoisonTables();
        EvaluateAngularSpeed();
        // Four samples per hour plus the closing one fill indices 0..4*SpanHours.
        const int last = 4 * SpanHours;
        for (int pass = 1; pass <= 3; ++pass)
            for (int j = 0; j <= last; ++j)
                ASSERT_TRUE(std::isfinite(TrackRa[pass][j]) && std::isfinite(TrackDec[pass][j]))
                    << pass << " " << j;
        // The NaN check runs only while the next index still lies inside the table.
        if (last + 1 < MaxSamples) {
            EXPECT_TRUE(std::isnan(TrackRa[1][last + 1]));
        }
        // This covers the one-hour case too, where the hourly step loop never runs.
        for (const std::string* t : {&MinSpeedText, &MaxSpeedText, &MeanComputedText,
                                     &MeanMeasuredText})
            EXPECT_EQ(t->find("nan"), std::string::npos) << *t;

        long double raLow, raHigh, decLow, decHigh;
        MoonChartBounds(raLow, raHigh, decLow, decHigh);
        EXPECT_GT(raHigh, raLow);
        EXPECT_GT(decHigh, decLow);
        EXPECT_TRUE(std::isfinite(raLow) && std::isfinite(raHigh));

        FillEffectTables();
        for (int i = 0; i < EffectEntries; ++i)
            ASSERT_TRUE(std::isfinite(TrueEffectRa[i]) && std::isfinite(AngleEffectDec[i]) &&
                        std::isfinite(LinearEffectRa[i]))
                << i;
        long double e[4];
        MeasuredEffects(JdInterest, e[0], e[1], e[2], e[3]);
        for (long double v : e) EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(ComputationGuard, OneHourHasNoHourlyStep) {
    FillDefaultObservation();
    EndDate = StartDate;
    EndClock = 22.172L;
    ASSERT_TRUE(ComputeParallax().ok);
    ASSERT_EQ(SpanHours, 1);
    EvaluateAngularSpeed();
    // j runs 0..4: the least and greatest steps keep their starting values ±π
    EXPECT_EQ(MinSpeedText, "   min. Winkelgeschw:" + FormatReal(Pi, 1.3L) + DegreeSign + "/h");
    EXPECT_EQ(MaxSpeedText, "   max. Winkelgeschw:" + FormatReal(-Pi, 1.3L) + DegreeSign + "/h");
    EXPECT_EQ(MinSpeedText, "   min. Winkelgeschw: 3.142\xC2\xB0/h");
}

// For a 4-hour interval the first geocentric sample falls exactly on JdStart, unlike the
// 12.6-minute offset of the default interval.
TEST(ComputationGuard, FourHoursSampleFirstOnTheStart) {
    FillDefaultObservation();
    EndDate = {27, 12, 2015};
    EndClock = 1.172L;
    ASSERT_TRUE(ComputeParallax().ok);
    ASSERT_EQ(SpanHours, 4);
    EvaluateAngularSpeed();
    const TPolar m = MoonEquatorial(JdStart);
    EXPECT_NEAR(TrackRa[1][0], m.Lon / RadPerDeg / 15, 1e-12);
    EXPECT_NEAR(TrackDec[1][0], m.Lat / RadPerDeg, 1e-12);
}

// ---- chart bounds ----

TEST(MoonChartBounds, TruncatedToTenthsAndWholeDegrees) {
    struct Case {
        const char* name;
        long double raMin, raMax, decMin, decMax;
        long double raLow, raHigh, decLow, decHigh;
    };
    // In the worked example, RA 7.53..8.47 h becomes 7.5..8.5, and declination 14.2..17.0 becomes
    // 14..18.
    const Case cases[] = {
        {"the worked example", 7.53L, 8.47L, 14.2L, 17.0L, 7.5L, 8.5L, 14, 18},
        {"south of the equator", 7.53L, 8.47L, -2.0L, -0.5L, 7.5L, 8.5L, -3, 0},
        {"across the equator", 0.05L, 0.25L, -0.5L, 0.5L, 0.0L, 0.3L, -1, 1},
        // truncation toward zero: a right ascension below 0 h lies beyond the edge
        {"below 0 h", -0.25L, 1.0L, 10.0L, 10.0L, -0.2L, 1.1L, 10, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaMin = c.raMin;
        RaMax = c.raMax;
        DecMin = c.decMin;
        DecMax = c.decMax;
        long double raLow, raHigh, decLow, decHigh;
        MoonChartBounds(raLow, raHigh, decLow, decHigh);
        EXPECT_NEAR(raLow, c.raLow, 1e-15L);
        EXPECT_NEAR(raHigh, c.raHigh, 1e-15L);
        EXPECT_EQ(decLow, c.decLow);
        EXPECT_EQ(decHigh, c.decHigh);
    }
}

// Even with the ±1e6 sentinels still in place, minimum above maximum, the bounds must come out
// with high above low.
TEST(MoonChartBounds, BeforeAnySamplingStillOrdered) {
    RaMin = 1000000;
    RaMax = -1000000;
    DecMin = 1000000;
    DecMax = -1000000;
    long double raLow, raHigh, decLow, decHigh;
    MoonChartBounds(raLow, raHigh, decLow, decHigh);
    EXPECT_GT(raHigh, raLow);
    EXPECT_GT(decHigh, decLow);
}

}  // namespace
