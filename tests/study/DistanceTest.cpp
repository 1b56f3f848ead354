// SPDX-License-Identifier: GPL-3.0-or-later
// The distance of the Moon from the measured positions: synthetic
// observations whose answer is known, the spread under measurement noise,
// the cases without a distance, and the shipped observation against an
// independent computation with plain vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "PlainSky.h"
#include "study/Distance.h"
#include "study/Interpolation.h"
#include "study/Study.h"
#include "study/Worksheet.h"

namespace {

struct Instant {
    TCalDate date;
    long double clock;  // CET hours.minutes
};

struct Scenario {
    const char* name;
    long double latDeg, lonDeg;
    Instant start, end, interest;
    Equinox frame;
};

// The default observation and variants around it: a southern site, a
// 48-hour interval, an instant of interest after the end, the J2000 frame.
// Every measured instant has the Moon above the horizon (a position below it
// gives no distance).
const Scenario Scenarios[] = {
    {"default observation", 48.93L, 8.95L, {{26, 12, 2015}, 21.172L}, {{27, 12, 2015}, 22.119L},
     {{27, 12, 2015}, 7.113L}, Equinox::OfDate},
    // At 7 h CET the Moon has set at Cape Town: the instant of interest at 2 h.
    {"southern site (Cape Town)", -33.93L, 18.42L, {{26, 12, 2015}, 21.172L},
     {{27, 12, 2015}, 22.119L}, {{27, 12, 2015}, 2.0L}, Equinox::OfDate},
    // The instant of interest half a day from the ends' hour of the clock:
    // at the same hour the site would stand where it stood at the ends.
    {"48-hour interval", 48.93L, 8.95L, {{26, 12, 2015}, 21.172L}, {{28, 12, 2015}, 21.172L},
     {{27, 12, 2015}, 9.0L}, Equinox::OfDate},
    // An 8-hour interval, the instant two hours after it, while the Moon is
    // still up (it sets near 9 h CET).
    {"instant of interest after the end", 48.93L, 8.95L, {{26, 12, 2015}, 21.172L},
     {{27, 12, 2015}, 5.0L}, {{27, 12, 2015}, 7.0L}, Equinox::OfDate},
    {"J2000 frame", 48.93L, 8.95L, {{26, 12, 2015}, 21.172L}, {{27, 12, 2015}, 22.119L},
     {{27, 12, 2015}, 7.113L}, Equinox::J2000},
};

// Where the program's own topocentric Moon stands at an instant when its
// distance is k times the series' distance: the measurement a perfect
// observer of such a Moon would make, in degrees.
TPolar SyntheticPosition(const Scenario& s, const Instant& at, long double k) {
    const ObservingSite site = SiteFromDegrees(s.latDeg, s.lonDeg);
    const long double jd = JulianDate(at.date, at.clock);
    TPolar moon = MoonEquatorial(jd);
    MakeTopocentric(moon, site, at.date, at.clock, site.Site.Lon,
                    k * moon.R / EarthRadiiPerAu);
    moon = InFrame(moon, jd, s.frame);
    long double raDeg = std::fmod(moon.Lon / RadPerDeg, 360.0L);
    if (raDeg < 0) raDeg += 360;
    return {0, raDeg, moon.Lat / RadPerDeg};
}

Observation SyntheticObservation(const Scenario& s, long double k,
                                 const std::vector<Instant>& further = {}) {
    Observation o = DefaultObservation();
    o.LatDeg = s.latDeg;
    o.LonDeg = s.lonDeg;
    o.StartDate = s.start.date;
    o.StartClock = s.start.clock;
    o.EndDate = s.end.date;
    o.EndClock = s.end.clock;
    o.InterestDate = s.interest.date;
    o.InterestClock = s.interest.clock;
    o.Frame = s.frame;
    o.Measured1 = SyntheticPosition(s, s.start, k);
    o.Measured2 = SyntheticPosition(s, s.end, k);
    o.Measured3 = SyntheticPosition(s, s.interest, k);
    for (const Instant& at : further)
        o.Further.push_back({at.date, at.clock, SyntheticPosition(s, at, k), 0});
    return o;
}

Result<ParallaxResults> Parallax(const Observation& o) {
    const Result<ParallaxResults> p = ComputeParallax(o);
    EXPECT_TRUE(p.ok) << p.message;
    return p;
}

// Seeded normal deviates by the Box-Muller transform of the generator's own
// uniform integers, so the draws are the same with every standard library.
class Noise {
public:
    explicit Noise(uint64_t seed) : engine_(seed) {}
    long double Next() {
        constexpr long double scale = 1.0L / 18446744073709551616.0L;  // 2^-64
        const long double u1 = (static_cast<long double>(engine_()) + 0.5L) * scale;
        const long double u2 = (static_cast<long double>(engine_()) + 0.5L) * scale;
        return std::sqrt(-2 * std::log(u1)) * std::cos(2 * plain::PiL() * u2);
    }

private:
    std::mt19937_64 engine_;
};

void AddNoise(TPolar& deg, Noise& noise, long double sigmaDeg) {
    deg.Lon += sigmaDeg * noise.Next();
    deg.Lat += sigmaDeg * noise.Next();
}

// While the Moon is up at the default site (it sets near 9 h CET).
const std::vector<Instant> ThreeFurther = {
    {{27, 12, 2015}, 1.3L}, {{27, 12, 2015}, 4.0L}, {{27, 12, 2015}, 6.3L}};

}  // namespace

// At k = 1 the model's deviation is the computed angle effect at the
// instant of interest, which the effect chart already draws.
TEST(MoonDistance, ModelAtTheSeriesDistanceIsTheComputedAngleEffect) {
    for (const Scenario& s : Scenarios) {
        SCOPED_TRACE(s.name);
        const Result<Study> study = StudyObservation(SyntheticObservation(s, 1));
        ASSERT_TRUE(study.ok) << study.message;
        const ParallaxResults& p = study.value.Parallax;
        SkyOffset d;
        ASSERT_TRUE(ModelDeviation(p, p.JdInterest, 1, d));
        EXPECT_NEAR(d.Ra, study.value.Effects.AtInterest.AngleRa, 1e-14L);
        EXPECT_NEAR(d.Dec, study.value.Effects.AtInterest.AngleDec, 1e-14L);
    }
}

// A Moon k times as far as the series says, measured without error, gives
// back k times the series' distance.
TEST(MoonDistance, SyntheticObservationsGiveBackTheirDistance) {
    const long double scales[] = {0.5L, 0.9L, 1.0L, 1.1L, 2.0L};
    for (const Scenario& s : Scenarios)
        for (long double k : scales) {
            SCOPED_TRACE(std::string(s.name) + ", k = " + std::to_string(static_cast<double>(k)));
            Observation o = SyntheticObservation(s, k);
            o.MeasurementErrorDeg = LeastMeasurementErrorDeg;
            const Result<ParallaxResults> p = Parallax(o);
            ASSERT_TRUE(p.ok);
            const MoonDistance d = MeasureMoonDistance(p.value, o.MeasurementErrorDeg);
            EXPECT_TRUE(d.Found) << d.Reason;
            const long double series = MoonEquatorial(p.value.JdInterest).R;
            EXPECT_NEAR(d.SeriesEarthRadii, series, 1e-12L * series);
            EXPECT_NEAR(d.Scale, k, 1e-6L * k);
            EXPECT_NEAR(d.EarthRadii, k * series, 1e-6L * k * series);
            EXPECT_NEAR(d.Km, d.EarthRadii * 6378.14L, 1e-6L * d.Km);
            EXPECT_LT(d.LowerEarthRadii, d.EarthRadii);
            EXPECT_GT(d.UpperEarthRadii, d.EarthRadii);
        }
}

// Further positions all enter the fit: with them the distance comes back as
// well, and the range the same error allows is narrower.
TEST(MoonDistance, FurtherPositionsEnterTheFitAndNarrowTheRange) {
    for (long double k : {0.9L, 1.0L, 1.1L}) {
        SCOPED_TRACE(static_cast<double>(k));
        const Observation three = SyntheticObservation(Scenarios[0], k);
        const Observation more = SyntheticObservation(Scenarios[0], k, ThreeFurther);
        const Result<ParallaxResults> p3 = Parallax(three), pm = Parallax(more);
        ASSERT_TRUE(p3.ok && pm.ok);
        ASSERT_EQ(pm.value.MeasuredFurther.size(), 3u);
        const MoonDistance d3 = MeasureMoonDistance(p3.value, 0.1L);
        const MoonDistance dm = MeasureMoonDistance(pm.value, 0.1L);
        ASSERT_TRUE(d3.Found && dm.Found) << d3.Reason << dm.Reason;
        EXPECT_NEAR(dm.Scale, k, 1e-6L * k);
        EXPECT_LT(dm.UpperEarthRadii - dm.LowerEarthRadii,
                  d3.UpperEarthRadii - d3.LowerEarthRadii);
    }
}

// A further position that disagrees moves the estimate: it is not ignored.
TEST(MoonDistance, AFurtherPositionMovesTheEstimate) {
    Observation o = SyntheticObservation(Scenarios[0], 1, ThreeFurther);
    const Result<ParallaxResults> clean = Parallax(o);
    o.Further[1].Position.Lat += 0.3L;
    const Result<ParallaxResults> moved = Parallax(o);
    ASSERT_TRUE(clean.ok && moved.ok);
    const MoonDistance a = MeasureMoonDistance(clean.value, 0.1L);
    const MoonDistance b = MeasureMoonDistance(moved.value, 0.1L);
    EXPECT_NEAR(a.Scale, 1, 1e-6L);
    EXPECT_GT(std::fabs(b.Scale - 1), 1e-3L);
}

// The stated range is the parallax 1.96 standard errors either side (95 %):
// with normal errors of σ in every measured coordinate about 95 % of the
// estimates fall inside the range of the exact positions. 400 draws put the
// share within ±0.05 of that with a margin of more than four standard
// deviations of the count. (The range was one standard error, 68 %, while
// its text said the measurements "allow" it.)
TEST(MoonDistance, NoisyMeasurementsFallInsideTheStatedRangeNineteenTimesInTwenty) {
    struct Case { const char* name; std::vector<Instant> further; long double sigmaDeg; };
    const Case cases[] = {
        {"three positions, 0.1°", {}, 0.1L},
        {"three positions, 0.05°", {}, 0.05L},
        {"three further positions, 0.1°", ThreeFurther, 0.1L},
    };
    constexpr int Draws = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Observation exact = SyntheticObservation(Scenarios[0], 1, c.further);
        exact.MeasurementErrorDeg = c.sigmaDeg;
        const Result<ParallaxResults> p = Parallax(exact);
        ASSERT_TRUE(p.ok);
        const MoonDistance stated = MeasureMoonDistance(p.value, c.sigmaDeg);
        ASSERT_TRUE(stated.Found) << stated.Reason;
        Noise noise(20151227);
        int inside = 0;
        for (int n = 0; n < Draws; ++n) {
            Observation o = exact;
            AddNoise(o.Measured1, noise, c.sigmaDeg);
            AddNoise(o.Measured2, noise, c.sigmaDeg);
            AddNoise(o.Measured3, noise, c.sigmaDeg);
            for (FurtherMeasurement& m : o.Further) AddNoise(m.Position, noise, c.sigmaDeg);
            const Result<ParallaxResults> q = Parallax(o);
            ASSERT_TRUE(q.ok);
            const MoonDistance d = MeasureMoonDistance(q.value, c.sigmaDeg);
            if (d.EarthRadii >= stated.LowerEarthRadii && d.EarthRadii <= stated.UpperEarthRadii)
                ++inside;
        }
        const double share = static_cast<double>(inside) / Draws;
        EXPECT_GT(share, 0.90);
        EXPECT_LT(share, 1.00);
    }
}

// Where the measurements cannot give a distance, the study says why in German
// and gives no figure.
TEST(MoonDistance, CasesWithoutADistanceSayWhy) {
    struct Case {
        const char* name;
        void (*change)(Observation&);
        const char* begins;  // the reason's opening words
        const char* holds;   // and a telling part of it
        const char* series;  // the series' distance at the instant of interest
    };
    const Case cases[] = {
        {"instant of interest at the start: no parallax in the deviation",
         [](Observation& o) {
             o.InterestDate = o.StartDate;
             o.InterestClock = o.StartClock;
             o.Measured3 = o.Measured1;
         },
         // The shipped positions belong to J2000 (said first); the deviation
         // of the start itself is zero by definition.
         "Die Messwerte passen zum Äquinoktium J2000 statt zu dem des Datums",
         "Der berechnete parallaktische Anteil der Abweichung ist mit 0.00° kleiner als der "
         "Messfehler von 0.1°, etwa weil der interessierende Zeitpunkt zu nah an einem Ende des "
         "Bezugsintervalls liegt", "59.9"},
        {"a one-hour interval",
         [](Observation& o) {
             o = SyntheticObservation({"", 48.93L, 8.95L, {{26, 12, 2015}, 21.172L},
                                       {{26, 12, 2015}, 22.172L}, {{26, 12, 2015}, 21.472L},
                                       Equinox::OfDate},
                                      1);
         },
         "Der berechnete parallaktische Anteil der Abweichung ist mit 0.0", "zu kurz ist", "59.9"},
        // Decided from the geometry and the error before the estimate: the
        // parallax's standard error is 0.0997 per 0.1° (the plain
        // computation below), 1.96 times that is ±215 % at 1.1°.
        {"error of 1.1°: the parallax known to ±215 %",
         [](Observation& o) { o.MeasurementErrorDeg = 1.1L; },
         "Bei 1.1° Messfehler bestimmen diese Messwerte die Parallaxe nur auf ±215 % genau",
         "daher lässt sich die Entfernung nicht bestimmen", "60.2"},
        {"error of 2°: larger than the parallactic share of 1.19°",
         [](Observation& o) { o.MeasurementErrorDeg = 2; },
         "Der berechnete parallaktische Anteil der Abweichung ist mit 1.19° kleiner als der "
         "Messfehler von 2°",
         "nicht bestimmen", "60.2"},
        {"third position on the far side of the great circle",
         [](Observation& o) {
             // The measured deviation is about (-1.22°, -0.11°): turned round.
             o.Measured3.Lon += 2 * 1.22L;
             o.Measured3.Lat += 2 * 0.11L;
         },
         // Turned round it lies 2.15° from the computed position: a scatter
         // far beyond the stated error, said before any fit.
         "Die Messwerte streuen ",
         "(am weitesten ab: die Position zum interessierenden Zeitpunkt, 2.15°)", "60.2"},
        {"third position 40° off: nearer than the Earth allows",
         [](Observation& o) { o.Measured3.Lon -= 40; },
         // The position lies far off: its scatter is named before the fit is tried.
         "Die Messwerte streuen ",
         "(am weitesten ab: die Position zum interessierenden Zeitpunkt, 40.", "60.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Observation o = DefaultObservation();
        c.change(o);
        const Result<Study> s = StudyObservation(o);
        ASSERT_TRUE(s.ok) << s.message;
        const MoonDistance& d = s.value.Distance;
        EXPECT_FALSE(d.Found);
        EXPECT_EQ(d.Reason.rfind(c.begins, 0), 0u) << d.Reason;
        EXPECT_NE(d.Reason.find(c.holds), std::string::npos) << d.Reason;
        EXPECT_EQ(d.Reason.find(';'), std::string::npos) << "a worksheet field";
        const std::vector<std::string> lines = DistanceLines(d);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "Entfernung des Mondes aus den Messwerten: nicht zu bestimmen.");
        EXPECT_EQ(lines[1], d.Reason);
        EXPECT_EQ(lines[2], std::string("Entfernung nach den Reihen: ") + c.series + " Erdradien.");
        for (const std::string& line : lines) EXPECT_EQ(line.find("nan"), std::string::npos);
    }
}

// The measurement error is the student's to choose within 0.01° to 2°; any
// other value is refused with the reason, never used.
TEST(MoonDistance, MeasurementErrorOutsideItsSpanIsRefused) {
    const long double accepted[] = {0.01L, 0.1L, 2};
    const long double refused[] = {0.009L, 2.01L, 0, -0.1L, NAN};
    for (long double sigma : accepted) {
        Observation o = DefaultObservation();
        o.MeasurementErrorDeg = sigma;
        EXPECT_TRUE(ComputeParallax(o).ok) << static_cast<double>(sigma);
    }
    for (long double sigma : refused) {
        Observation o = DefaultObservation();
        o.MeasurementErrorDeg = sigma;
        const Result<ParallaxResults> p = ComputeParallax(o);
        EXPECT_FALSE(p.ok) << static_cast<double>(sigma);
        EXPECT_NE(p.message.find("liegt nicht zwischen 0.01° und 2°"), std::string::npos)
            << p.message;
    }
}

// Further positions are checked like the others; the message names the
// file's line when there is one.
TEST(MoonDistance, FurtherPositionsOutsideTheirLimitsAreRefused) {
    struct Case { const char* name; FurtherMeasurement m; const char* message; };
    const Case cases[] = {
        {"no 31 April", {{31, 4, 2016}, 7.0L, {0, 120, 15}, 15},
         "Die weitere Messung in Zeile 15: den 31.04.2016 gibt es nicht (der April hat 30 "
         "Tage)."},
        {"clock 25 h", {{27, 12, 2015}, 25.0L, {0, 120, 15}, 0},
         "Die weitere Messung 1: 25 ist keine Uhrzeit; erlaubt sind 0.00 bis 24.00, Minuten "
         "unter 60."},
        {"declination beyond 90°", {{27, 12, 2015}, 7.0L, {0, 120, 95}, 16},
         "Die weitere Messung in Zeile 16: die Deklination (95°) liegt nicht zwischen -90° und "
         "90°."},
        {"right ascension beyond 360°", {{27, 12, 2015}, 7.0L, {0, 361, 15}, 14},
         "Die weitere Messung in Zeile 14: die Rektaszension (361°) liegt nicht zwischen 0° und "
         "360°."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Observation o = DefaultObservation();
        o.Further.push_back(c.m);
        const Result<ParallaxResults> p = ComputeParallax(o);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.message, c.message);
    }
}

// Each further position gets its measured deviation at its own instant, as
// the third one gets it at the instant of interest.
TEST(MoonDistance, FurtherPositionsHaveTheirDeviations) {
    Observation o = DefaultObservation();
    // The third position again, as a further one at the same instant.
    o.Further.push_back({o.InterestDate, o.InterestClock, o.Measured3, 0});
    o.Further.push_back({o.StartDate, o.StartClock, o.Measured1, 0});
    const Result<Study> s = StudyObservation(o);
    ASSERT_TRUE(s.ok) << s.message;
    const EffectTables& e = s.value.Effects;
    ASSERT_EQ(e.MeasuredFurther.size(), 2u);
    EXPECT_NEAR(e.MeasuredFurther[0].AngleRa, e.MeasuredAtInterest.AngleRa, 1e-15L);
    EXPECT_NEAR(e.MeasuredFurther[0].AngleDec, e.MeasuredAtInterest.AngleDec, 1e-15L);
    EXPECT_NEAR(e.MeasuredFurther[0].LinearRa, e.MeasuredAtInterest.LinearRa, 1e-15L);
    // The first position at the start: both interpolations start there.
    EXPECT_NEAR(e.MeasuredFurther[1].AngleRa, 0, 1e-15L);
    EXPECT_NEAR(e.MeasuredFurther[1].AngleDec, 0, 1e-15L);
    EXPECT_NEAR(e.MeasuredFurther[1].LinearRa, 0, 1e-15L);
    EXPECT_NEAR(e.MeasuredFurther[1].LinearDec, 0, 1e-15L);
}

namespace {

// The definition computed again with plain vectors (PlainSky.h): the
// topocentre from the IAU 1982 sidereal time and the reduced latitude, the
// great circle by spherical linear interpolation, the least squares by a
// golden-section search in k, the error by the stated propagation with a
// numerical derivative. Only the geocentric series positions are the
// program's.
struct PlainFit {
    long double k = 0, lowerK = 0, upperK = 0;
};

struct PlainModel {
    long double lat, lon;                 // radians
    long double jd1, jd2, jd3;            // UT
    plain::Direction p1, p2, p3;          // measured, radians
    long double fraction() const { return (jd3 - jd1) / (jd2 - jd1); }

    plain::Direction Topo(long double jd, long double k) const {
        const TPolar geo = MoonEquatorial(jd);
        return plain::Topocentric({geo.Lon, geo.Lat}, k * plain::MoonParallaxDistance(geo.R), lat,
                                  plain::GreenwichSiderealTime(jd) + lon);
    }
    // D(k) and the measured D as (cos δ · Δα, Δδ).
    plain::Direction Deviation(const plain::Direction& a, const plain::Direction& b,
                               const plain::Direction& c) const {
        const plain::Direction g = plain::GreatCircleBetween(a, b, fraction());
        return {plain::Wrapped(c.ra - g.ra) * std::cos(p3.dec), c.dec - g.dec};
    }
    plain::Direction Model(long double k) const {
        return Deviation(Topo(jd1, k), Topo(jd2, k), Topo(jd3, k));
    }
    long double Misfit(long double k) const {
        const plain::Direction m = Deviation(p1, p2, p3), d = Model(k);
        return (m.ra - d.ra) * (m.ra - d.ra) + (m.dec - d.dec) * (m.dec - d.dec);
    }
    PlainFit Fit(long double sigma) const {
        long double a = 0.5L, b = 2;
        const long double g = (std::sqrt(5.0L) - 1) / 2;
        while (b - a > 1e-12L) {
            const long double c = b - g * (b - a), d = a + g * (b - a);
            if (Misfit(c) < Misfit(d))
                b = d;
            else
                a = c;
        }
        PlainFit f;
        f.k = (a + b) / 2;
        // dD/d(1/k) by a central difference at the series' distance (the
        // design, before the estimate); errors in D: 1, 1 - f, f.
        const long double q = 1 / f.k, h = 1e-5L;
        const plain::Direction hi = Model(1 / (1 + h)), lo = Model(1 / (1 - h));
        const long double jRa = (hi.ra - lo.ra) / (2 * h), jDec = (hi.dec - lo.dec) / (2 * h);
        const long double fr = fraction();
        const long double spread = std::sqrt(1 + (1 - fr) * (1 - fr) + fr * fr);
        const long double cosDec = std::cos(p3.dec);
        // Right ascension's error is σ in the coordinate, cos δ · σ on the sky.
        const long double num = std::hypot(jRa * cosDec, jDec);
        // 95 %: 1.96 standard errors of the normal distribution either side.
        const long double dq = 1.959964L * sigma * spread * num / (jRa * jRa + jDec * jDec);
        f.lowerK = 1 / (q + dq);
        f.upperK = 1 / (q - dq);
        return f;
    }
};

}  // namespace

// The shipped observation: about 58.3 Earth radii (372 000 km), 49 to 72 at
// 0.1° with 95 %, 60.2 by the series. Its positions belong to J2000 (they lie
// 0.15° to 0.36° from the Moon of date, within 0.13° of the Moon of J2000),
// which the program says and takes; the plain computation stays in the
// frame of date, which moves the estimate by 0.01 Earth radii. The request that asked for this result quoted
// 58.4; the plain computation below finds 58.33 (a fit to the right
// ascension alone would give 58.42, the declination pulls it down).
TEST(MoonDistance, ShippedObservationAgreesWithAPlainComputation) {
    const Result<Study> s = StudyObservation(DefaultObservation());
    ASSERT_TRUE(s.ok) << s.message;
    const ParallaxResults& p = s.value.Parallax;
    const MoonDistance& d = s.value.Distance;
    ASSERT_TRUE(d.Found) << d.Reason;

    const Observation o = DefaultObservation();
    const PlainModel plainModel{plain::Rad(o.LatDeg),
                                plain::Rad(o.LonDeg),
                                p.JdStart,
                                p.JdEnd,
                                p.JdInterest,
                                {plain::Rad(o.Measured1.Lon), plain::Rad(o.Measured1.Lat)},
                                {plain::Rad(o.Measured2.Lon), plain::Rad(o.Measured2.Lat)},
                                {plain::Rad(o.Measured3.Lon), plain::Rad(o.Measured3.Lat)}};
    const PlainFit f = plainModel.Fit(plain::Rad(0.1L));
    const long double r = MoonEquatorial(p.JdInterest).R;
    // Sidereal time and site by other formulas agree to a few 1e-5 of the parallax.
    EXPECT_NEAR(d.EarthRadii, f.k * r, 0.02L);
    EXPECT_NEAR(d.LowerEarthRadii, f.lowerK * r, 0.1L);
    EXPECT_NEAR(d.UpperEarthRadii, f.upperK * r, 0.1L);
    EXPECT_NEAR(d.EarthRadii, 58.33L, 0.02L);
    EXPECT_NEAR(d.SeriesEarthRadii, 60.22L, 0.01L);
    EXPECT_EQ(DistanceText(d),
              "Entfernung des Mondes aus den Messwerten: 58.3 Erdradien (372 000 km), 49 bis 72 "
              "Erdradien (95 %) bei 0.1° Messfehler; nach den Reihen: 60.2 Erdradien. Die "
              "Messwerte passen zum Äquinoktium J2000 statt zu dem des Datums (aus einer Karte "
              "oder einem Programm für J2000?), die Entfernung ist daher mit J2000 berechnet.");
}

// The measurement error as the texts write it: no trailing zeros.
TEST(MoonDistance, MeasurementErrorTexts) {
    struct Case { long double deg; const char* text; };
    const Case cases[] = {{0.1L, "0.1"}, {0.05L, "0.05"}, {0.01L, "0.01"}, {2, "2"}, {1.5L, "1.5"}};
    for (const Case& c : cases) EXPECT_EQ(MeasurementErrorText(c.deg), c.text);
}
