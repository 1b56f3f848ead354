// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a distance of the Moon can be trusted: simulated evenings made
// from the series (fixed seeds) with the slips students make, the Moon low
// or below the horizon, noise at and far above the stated error; evenings
// with a clock an hour off against evenings with a right clock; and the
// range's stated probability against noisy repetitions.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SimulatedEvenings.h"
#include "study/Distance.h"
#include "study/Study.h"

namespace {

using simulated::Clock;
using simulated::Evening;
using simulated::HourInDays;
using simulated::Noise;

constexpr uint64_t EveningSeed = 20240715;

// One winter evening drawn once: every case of the table changes it.
const Evening& TableEvening() {
    static const Evening e = [] {
        Noise draw(EveningSeed);
        return simulated::DrawEvening(draw, false);
    }();
    return e;
}

int32_t YearOf(long double jd) {
    TCalDate date{};
    long double clock = 0;
    CalendarDate(date, clock, jd);
    return date.Year;
}

MoonDistance DistanceOf(const Observation& o) {
    const Result<Study> s = StudyObservation(o);
    EXPECT_TRUE(s.ok) << s.message;
    return s.ok ? s.value.Distance : MoonDistance{};
}

// The first instant after from, in steps of five minutes up to a day,
// where the computed Moon stands between low and high degrees.
long double InstantAtAltitude(const Evening& e, long double from, long double low,
                              long double high) {
    ParallaxResults p;
    p.Site = SiteFromDegrees(e.latDeg, e.lonDeg);
    for (long double jd = from; jd < from + 1; jd += 5.0L / 1440) {
        const long double alt = MoonAltitudeAt(p, jd) * simulated::DegPerRad;
        if (alt > low && alt < high) return jd;
    }
    ADD_FAILURE() << "no instant between " << static_cast<double>(low) << "° and "
                  << static_cast<double>(high) << "°";
    return from;
}

}  // namespace

// Each kind of slip or doubt, one simulated observation each: whether a
// distance is given and the words that stand beside it (or instead).
TEST(DistanceChecks, SimulatedObservationsGetTheirWord) {
    const Evening& e = TableEvening();
    const int32_t year = YearOf(e.start);
    struct Case {
        std::string name;
        Observation obs;
        bool found;        // a distance is given
        std::string note;  // a part of DistanceNote, "" for none at all
    };
    Noise noise(1);
    auto typed = [&](Clock clock, long double noiseDeg) {
        return simulated::TypedObservation(e, clock, 0.1L, noiseDeg, noise);
    };
    std::vector<Case> cases;
    cases.push_back({"right clock, no noise", typed(Clock::Right, 0), true, ""});
    cases.push_back({"right clock, noise at the stated error", typed(Clock::Right, 0.1L), true, ""});
    // Summer time read as CET: the true instants are an hour earlier.
    cases.push_back({"clock in CEST", typed(Clock::SummerTime, 0.05L), false,
                     "Die Messwerte passen zu Uhrzeiten eine Stunde früher – in MESZ statt MEZ "
                     "gemessen?"});
    cases.push_back({"clock in UT", typed(Clock::Universal, 0.05L), false,
                     "Die Messwerte passen zu Uhrzeiten eine Stunde später – in UT statt MEZ "
                     "gemessen?"});
    {
        Observation o = typed(Clock::Right, 0.05L);
        o.StartDate.Year += 14;
        o.InterestDate.Year += 14;
        o.EndDate.Year += 14;
        cases.push_back({"year 14 too late", o, false,
                         "Die Messwerte passen zum Jahr " + std::to_string(year) + " statt " +
                             std::to_string(year + 14) + " – ist das Jahr richtig?"});
        o.StartDate.Year = o.InterestDate.Year = o.EndDate.Year = year % 100;
        cases.push_back({"year with two digits", o, false,
                         "Die Messwerte passen zum Jahr " + std::to_string(year) + " statt " +
                             std::to_string(year % 100)});
    }
    {
        Observation o = typed(Clock::Right, 0.05L);
        simulated::TypedInstant(e.start + 1, o.StartDate, o.StartClock);
        simulated::TypedInstant(e.interest + 1, o.InterestDate, o.InterestClock);
        simulated::TypedInstant(e.end + 1, o.EndDate, o.EndClock);
        cases.push_back({"dates a day late", o, false,
                         "Die Messwerte passen zu Zeitpunkten einen Tag früher"});
    }
    {
        Observation o = typed(Clock::Right, 0.05L);
        o.Measured2.Lon /= 15;  // hours typed where degrees belong
        cases.push_back({"end's right ascension in hours", o, false,
                         "Die Position am Ende passt mit der Rektaszension mal 15 – in Stunden "
                         "statt in Grad eingetragen?"});
    }
    // Noise twenty times the stated error: no confident number.
    cases.push_back({"noise 20 times the stated error", typed(Clock::Right, 2), false,
                     "-mal so stark wie bei 0.1° Messfehler erwartet"});
    {
        // All positions 0.25° north: across the track, no clock explains it.
        Observation o = typed(Clock::Right, 0);
        for (TPolar* m : {&o.Measured1, &o.Measured2, &o.Measured3}) m->Lat += 0.25L;
        cases.push_back({"a shared offset", o, true, "Alle Positionen liegen gemeinsam um etwa"});
    }
    {
        Observation o = typed(Clock::Right, 0);
        Evening low = e;
        low.further = {InstantAtAltitude(e, e.interest, 3, 8)};
        if (low.further[0] - e.start < 25 * HourInDays) {
            Noise quiet(2);
            o = simulated::TypedObservation(low, Clock::Right, 0.1L, 0, quiet);
            cases.push_back({"a further position 3° to 8° high", o, true,
                             "° über dem Horizont, als die weitere Messung 1 gemessen wurde: so "
                             "tief hebt ihn die Brechung"});
        }
        low.further = {InstantAtAltitude(e, e.interest, -20, -5)};
        if (low.further[0] - e.start < 25 * HourInDays) {
            Noise quiet(3);
            o = simulated::TypedObservation(low, Clock::Right, 0.1L, 0, quiet);
            cases.push_back({"a further position below the horizon", o, false,
                             "Die weitere Messung 1 kann nicht gemessen worden sein: der Mond "
                             "stand dann "});
        }
    }
    {
        // A start below the horizon, from a file: the line is named.
        Observation o = typed(Clock::Right, 0);
        const long double below = InstantAtAltitude(e, e.start - 0.5L, -30, -5);
        Evening moved = e;
        moved.start = below;
        moved.end = below + 1;
        moved.interest = below + 8 * HourInDays;
        Noise quiet(4);
        o = simulated::TypedObservation(moved, Clock::Right, 0.1L, 0, quiet);
        o.StartPositionLine = 11;
        cases.push_back({"start below the horizon, line 11", o, false,
                         "Die Position am Anfang (Zeile 11)"});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MoonDistance d = DistanceOf(c.obs);
        EXPECT_EQ(d.Found, c.found) << DistanceNote(d);
        const std::string note = DistanceNote(d);
        if (c.note.empty())
            EXPECT_EQ(note, "");
        else
            EXPECT_NE(note.find(c.note), std::string::npos) << note;
        // The note is a field of the table: no separator in it.
        EXPECT_EQ(note.find(';'), std::string::npos) << note;
        // Whatever the case, the chart's lines say it.
        const std::vector<std::string> lines = DistanceLines(d);
        if (!note.empty()) {
            EXPECT_TRUE(lines.back() == note || lines[1] == note) << note;
        }
    }
}

// The goal over many evenings: with a clock an hour off (summer and winter,
// both ways) no distance stands without a word; with right clocks and noise
// at the stated error, at most 1 % are doubted (a warning, or no distance
// for a reason other than the geometry, which is known before measuring). 200 evenings each keep the
// test short; bench_distance_checks runs 1,000.
TEST(DistanceChecks, ClockAnHourOffNeverGoesUnnoticed) {
    constexpr int PerGroup = 50;
    int silentWrong = 0, flaggedRight = 0, right = 0;
    Noise draw(EveningSeed + 1), noise(EveningSeed + 2);
    for (bool summer : {true, false})
        for (int n = 0; n < 2 * PerGroup; ++n) {
            const Evening e = simulated::DrawEvening(draw, summer);
            const Clock wrong = n % 2 == 0 ? Clock::SummerTime : Clock::Universal;
            const MoonDistance off =
                DistanceOf(simulated::TypedObservation(e, wrong, 0.1L, 0.1L, noise));
            if (off.Found && DistanceNote(off).empty()) ++silentWrong;
            const MoonDistance fine =
                DistanceOf(simulated::TypedObservation(e, Clock::Right, 0.1L, 0.1L, noise));
            ++right;
            if (simulated::Doubted(fine)) ++flaggedRight;
        }
    EXPECT_EQ(silentWrong, 0);
    EXPECT_LE(flaggedRight, right / 100) << flaggedRight << " of " << right;
}

// The range holds the true distance with its stated probability (95 %):
// 400 noisy repetitions put the share within ±5 points with a margin of
// more than four standard deviations of the count (√(0.95·0.05/400) = 1.1
// points). Whether a distance is given is decided before the estimate, so
// every repetition of a geometry that allows one gives one (but for the
// rare draw that a check flags).
TEST(DistanceChecks, RangeHoldsTheTruthWithItsStatedProbability) {
    // The shipped evening, the positions made from the series (k = 1), a
    // dozen further ones while the Moon is up for the largest error.
    Evening shipped;
    const Observation d = DefaultObservation();
    shipped.latDeg = d.LatDeg;
    shipped.lonDeg = d.LonDeg;
    shipped.start = JulianDate(d.StartDate, d.StartClock);
    shipped.interest = JulianDate(d.InterestDate, d.InterestClock);
    shipped.end = JulianDate(d.EndDate, d.EndClock);
    Evening dense = shipped;
    for (int h = 1; h <= 10; ++h) dense.further.push_back(shipped.start + h * HourInDays);
    for (int h = 23; h <= 24; ++h) dense.further.push_back(shipped.start + h * HourInDays);
    struct Case { const char* name; const Evening& evening; long double sigmaDeg; };
    const Case cases[] = {
        {"three positions, 0.05°", shipped, 0.05L},
        {"three positions, 0.1°", shipped, 0.1L},
        {"fifteen positions, 0.5°", dense, 0.5L},
    };
    constexpr int Draws = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Noise noise(20151227);
        int found = 0, inside = 0;
        for (int n = 0; n < Draws; ++n) {
            const Observation o =
                simulated::TypedObservation(c.evening, Clock::Right, c.sigmaDeg, c.sigmaDeg, noise);
            const Result<ParallaxResults> p = ComputeParallax(o);
            ASSERT_TRUE(p.ok) << p.message;
            const MoonDistance m = MeasureMoonDistance(p.value, c.sigmaDeg);
            if (!m.Found) continue;
            ++found;
            const long double truth = m.SeriesEarthRadii;
            if (truth >= m.LowerEarthRadii && (m.UpperOpen || truth <= m.UpperEarthRadii)) ++inside;
        }
        EXPECT_GE(found, Draws * 99 / 100);
        std::printf("%s: %d of %d given, %d of them hold the truth\n", c.name, found, Draws, inside);
        const double share = static_cast<double>(inside) / found;
        EXPECT_GT(share, 0.90);
        EXPECT_LT(share, 1.00);
    }
}

// Whether a number is shown follows from the geometry and the stated error
// alone: the shipped geometry at 1.1° gives none for any noise, at 0.5°
// always one (before, at 0.5° only the small estimates passed, and none of
// their ranges held the truth).
TEST(DistanceChecks, WhetherANumberIsShownDoesNotDependOnTheNoise) {
    Evening shipped;
    const Observation d = DefaultObservation();
    shipped.latDeg = d.LatDeg;
    shipped.lonDeg = d.LonDeg;
    shipped.start = JulianDate(d.StartDate, d.StartClock);
    shipped.interest = JulianDate(d.InterestDate, d.InterestClock);
    shipped.end = JulianDate(d.EndDate, d.EndClock);
    Noise noise(5);
    for (int n = 0; n < 40; ++n) {
        const MoonDistance weak =
            DistanceOf(simulated::TypedObservation(shipped, Clock::Right, 1.1L, 1.1L, noise));
        EXPECT_FALSE(weak.Found) << weak.EarthRadii;
        EXPECT_EQ(weak.Reason.rfind("Bei 1.1° Messfehler bestimmen diese Messwerte die Parallaxe "
                                    "nur auf ±215 % genau",
                                    0),
                  0u)
            << weak.Reason;
        const MoonDistance fair =
            DistanceOf(simulated::TypedObservation(shipped, Clock::Right, 0.5L, 0.5L, noise));
        EXPECT_TRUE(fair.Found) << fair.Reason;
        // Open upwards, the texts give the lower bound alone.
        if (fair.UpperOpen) {
            EXPECT_EQ(DistanceLines(fair)[0].rfind(
                          "Entfernung des Mondes aus den Messwerten: mindestens ", 0),
                      0u);
        }
    }
}
