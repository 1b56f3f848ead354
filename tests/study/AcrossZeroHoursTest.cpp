// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon crossing right ascension 0 h, once a lunar month: the track stays
// one piece, the effects stay the size of the parallax, and the instant of
// interest must lie in the time the effect chart shows.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "ObservationHelpers.h"
#include "study/Worksheet.h"

using namespace study_test;

namespace {

struct Crossing {
    const char* name;
    long double latDeg, lonDeg;
    TCalDate start;
    long double startClock;
    TCalDate interest;
    long double interestClock;
    TCalDate end;
    long double endClock;
    TPolar measured1, measured3, measured2;  // start, interest, end; degrees
    long double spanHours;
};

// January 2025: the observation of the report that found the fault, measured
// at 48.93° N, 8.95° E. The others: dates on which the program's lunar series
// puts the geocentric Moon at 23.2 h to 23.9 h in the evening and past 0 h the
// next evening; their measured positions are the computed topocentric ones
// rounded to 0.01°, as a careful student would read them.
const Crossing Crossings[] = {
    {"5/6 January 2025", 48.93L, 8.95L, {5, 1, 2025}, 17.1236L, {5, 1, 2025}, 21.1236L,
     {6, 1, 2025}, 18.1236L, {1, 358.57L, -1.58L}, {1, 0.07L, -0.45L}, {1, 11.48L, 5.46L}, 25},
    {"100 hours, 3 to 7 January 2025", 48.93L, 8.95L, {3, 1, 2025}, 12.0L, {5, 1, 2025}, 12.0L,
     {7, 1, 2025}, 16.0L, {1, 331.19L, -15.74L}, {1, 356.51L, -3.02L}, {1, 23.52L, 11.34L}, 100},
    {"23/24 March of the year 0", 48.93L, 8.95L, {23, 3, 0}, 18.0L, {23, 3, 0}, 22.0L,
     {24, 3, 0}, 19.0L, {1, 347.72L, -0.78L}, {1, 350.16L, 0.20L}, {1, 0.97L, 5.34L}, 25},
};

Observation Enter(const Crossing& c) {
    Observation o = DefaultObservation();
    o.LatDeg = c.latDeg;
    o.LonDeg = c.lonDeg;
    o.StartDate = c.start;
    o.StartClock = c.startClock;
    o.InterestDate = c.interest;
    o.InterestClock = c.interestClock;
    o.EndDate = c.end;
    o.EndClock = c.endClock;
    o.Measured1 = c.measured1;
    o.Measured2 = c.measured2;
    o.Measured3 = c.measured3;
    return o;
}

long double Deg(long double rad) { return rad / RadPerDeg; }

TEST(AcrossZeroHours, TheTrackIsOnePieceWithItsRealExtent) {
    for (const Crossing& c : Crossings) {
        SCOPED_TRACE(c.name);
        const Result<Study> s = StudyObservation(Enter(c));
        ASSERT_TRUE(s.ok) << s.message;
        const MoonTrack& t = s.value.Track;
        EXPECT_EQ(FirstImplausible(s.value), "");
        // The Moon moves 13.2° a day along the ecliptic on average (0.55°/h),
        // between about 0.45 and 0.75°/h in right ascension; the parallax
        // adds at most two of its 1.03° at the ends.
        const long double extentDeg = (t.RaMax - t.RaMin) * 15;
        EXPECT_GT(extentDeg, 0.4L * c.spanHours);
        EXPECT_LT(extentDeg, 0.8L * c.spanHours + 2.1L);
        // One piece: a quarter of an hour moves the Moon about 0.01 h.
        for (int pass = 1; pass <= 3; ++pass)
            for (int j = 1; j <= t.LastSample; ++j)
                ASSERT_LT(std::fabs(t.TrackRa[pass][j] - t.TrackRa[pass][j - 1]), 0.05)
                    << "pass " << pass << ", sample " << j;
        // The chart's frame holds the whole track and the 0 h line in it.
        const ChartBounds b = MoonChartBounds(t);
        EXPECT_LE(b.RaLow, t.RaMin);
        EXPECT_GE(b.RaHigh, t.RaMax);
        const long double zeroLine = 24 * std::round(b.RaHigh / 24);
        EXPECT_LT(b.RaLow, zeroLine);
        EXPECT_GT(b.RaHigh, zeroLine);
        // The table reads the sky's right ascension: 0 h to 24 h.
        std::istringstream table(MoonTrackWorksheet(s.value, WorksheetFormat{true}));
        std::string row;
        std::getline(table, row);  // the heading
        int rows = 0;
        while (std::getline(table, row)) {
            std::vector<std::string> cells;
            std::istringstream fields(row);
            for (std::string cell; std::getline(fields, cell, ';');) cells.push_back(cell);
            ASSERT_EQ(cells.size(), 12u) << row;
            for (int column : {4, 6, 8}) {  // right ascension of the three passes
                const double raHours = std::stod(cells[static_cast<std::size_t>(column)]);
                EXPECT_GE(raHours, 0) << row;
                EXPECT_LT(raHours, 24) << row;
            }
            ++rows;
        }
        EXPECT_EQ(rows, t.LastSample + 1);
    }
}

TEST(AcrossZeroHours, EffectsAreTheSizeOfTheParallax) {
    for (const Crossing& c : Crossings) {
        SCOPED_TRACE(c.name);
        const Result<Study> s = StudyObservation(Enter(c));
        ASSERT_TRUE(s.ok) << s.message;
        const EffectTables& e = s.value.Effects;
        // The rates between the ends go the short way: 11.48° is 12.91° on
        // from 358.57°, not 347.09° back.
        const long double h = (s.value.Parallax.JdEnd - s.value.Parallax.JdStart) * 24;
        const long double measuredRaDeg =
            std::remainder(c.measured2.Lon - c.measured1.Lon, 360.0L);
        EXPECT_NEAR(Deg(s.value.Parallax.MeasRaRate) * h, measuredRaDeg, 1e-12L);
        // The measured deviations against the computed effects at that
        // instant: the positions are read to 0.01°.
        const MeasuredEffect& m = e.MeasuredAtInterest;
        const ParallaxEffect& at = e.AtInterest;
        EXPECT_NEAR(Deg(m.AngleRa), Deg(at.AngleRa), 0.05L);
        EXPECT_NEAR(Deg(m.LinearRa), Deg(at.LinearRa), 0.05L);
        EXPECT_NEAR(Deg(m.AngleDec), Deg(at.AngleDec), 0.05L);
        EXPECT_NEAR(Deg(m.LinearDec), Deg(at.LinearDec), 0.05L);
    }
    // The report's figure for January 2025: about -0.56° in right ascension
    // against the coordinate interpolation (it was shown as -302.97°).
    const Result<Study> january = StudyObservation(Enter(Crossings[0]));
    ASSERT_TRUE(january.ok);
    EXPECT_NEAR(Deg(january.value.Effects.MeasuredAtInterest.LinearRa), -0.56L, 0.01L);
}

// Limits worked by hand from the default observation: start 26.12.2015
// 21:17:12 CET, end 27.12.2015 22:11:54, shorter than 25 hours, so the chart's
// 25 hours end at 27.12.2015 22:17:12. One second is 1/60 of a minute,
// 0.000166... in a reading of hours.minutes.
TEST(InstantOfInterest, AcceptedOnlyInTheTimeTheEffectChartShows) {
    constexpr long double Second = 1.0L / 6000;
    struct Case {
        const char* name;
        TCalDate date;
        long double clock;
        TCalDate end;  // of the interval
        long double endClock;
        bool accepted;
    };
    const TCalDate d26{26, 12, 2015}, d27{27, 12, 2015}, d28{28, 12, 2015};
    const Case cases[] = {
        {"the start itself", d26, 21.172L, d27, 22.119L, true},
        {"a second before the start", d26, 21.172L - Second, d27, 22.119L, false},
        {"an hour before the start", d26, 20.172L, d27, 22.119L, false},
        {"the end of the interval", d27, 22.119L, d27, 22.119L, true},
        {"25 hours after the start", d27, 22.172L, d27, 22.119L, true},
        {"a second more", d27, 22.172L + Second, d27, 22.119L, false},
        {"one wrong digit in the year", {27, 12, 2099}, 7.113L, d27, 22.119L, false},
        {"48 hours: past 25 hours, within the interval", d28, 10.0L, d28, 21.172L, true},
        {"48 hours: the end", d28, 21.172L, d28, 21.172L, true},
        {"48 hours: a second after the end", d28, 21.172L + Second, d28, 21.172L, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Observation o = DefaultObservation();
        o.InterestDate = c.date;
        o.InterestClock = c.clock;
        o.EndDate = c.end;
        o.EndClock = c.endClock;
        const Result<Study> s = StudyObservation(o);
        EXPECT_EQ(s.ok, c.accepted) << s.message;
        if (!c.accepted) {
            EXPECT_EQ(s.message.rfind("interessierender Zeitpunkt: der ", 0), 0u) << s.message;
        }
    }
}

TEST(InstantOfInterest, TheMessageNamesThePromptOrTheLineAndTheAllowedRange) {
    Observation o = DefaultObservation();
    o.InterestDate = {27, 12, 2099};
    const Result<ParallaxResults> dialogue = ComputeParallax(o);
    EXPECT_FALSE(dialogue.ok);
    EXPECT_EQ(dialogue.message,
              "interessierender Zeitpunkt: der 27.12.2099, 07:11:18 Uhr, liegt außerhalb der "
              "Zeit, die das Parallaxe-Effekt-Diagramm zeigt; erlaubt ist der 26.12.2015, "
              "21:17:12 Uhr, bis zum 27.12.2015, 22:17:12 Uhr (MEZ).");

    TempDir dir;
    struct Case { const char* name; std::string line7, line8, message; };
    const Case cases[] = {
        {"in 2099", "27.12.2099;07:11:18", "27.12.2015;22:11:54",
         "Zeile 7: der interessierende Zeitpunkt 27.12.2099, 07:11:18 Uhr, liegt außerhalb der "
         "Zeit, die das Parallaxe-Effekt-Diagramm zeigt; erlaubt ist der 26.12.2015, 21:17:12 "
         "Uhr, bis zum 27.12.2015, 22:17:12 Uhr (MEZ)."},
        {"before the start of a 48-hour interval", "26.12.2015;21:17:11", "28.12.2015;21:17:12",
         "Zeile 7: der interessierende Zeitpunkt 26.12.2015, 21:17:11 Uhr, liegt außerhalb der "
         "Zeit, die das Parallaxe-Effekt-Diagramm zeigt; erlaubt ist der 26.12.2015, 21:17:12 "
         "Uhr, bis zum 28.12.2015, 21:17:12 Uhr (MEZ)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = DefaultFileLines();
        lines[6] = c.line7;
        lines[7] = c.line8;
        const Result<Observation> r = ReadMeasurementFile(dir.File("zeit.csv", JoinLines(lines)));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
    }
}

}  // namespace
