// SPDX-License-Identifier: GPL-3.0-or-later
// Further measured positions after the 13 (14) lines of a measurement file:
// read in the forms of the other lines, named by line and field when they
// are malformed, written back and fitted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ObservationHelpers.h"
#include "study/Distance.h"
#include "study/Study.h"

using namespace study_test;

namespace {

std::vector<std::string> Plus(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

struct Expected {
    TCalDate date;
    long double clock;  // hours.minutes
    long double raDeg, decDeg;
    int line;
};

}  // namespace

TEST(FurtherLines, AreReadInTheFormsOfTheOtherLines) {
    TempDir dir;
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        Equinox frame;
        std::vector<Expected> further;
    };
    const Case cases[] = {
        {"thirteen lines: none", DefaultFileLines(), Equinox::OfDate, {}},
        {"one line after the 13th",
         Plus(DefaultFileLines(), {"27.12.2015;01:18:00;115.1;16.2"}),
         Equinox::OfDate,
         {{{27, 12, 2015}, 1.18L, 115.1L, 16.2L, 14}}},
        {"after the frame line, with a heading",
         Plus(DefaultFileLines(), {"Aequinoktium;J2000", "weitere Messungen",
                                   "27.12.2015;01:18:00;115.1;16.2",
                                   "27.12.2015;12:00:00;120.5;15.4"}),
         Equinox::J2000,
         {{{27, 12, 2015}, 1.18L, 115.1L, 16.2L, 16}, {{27, 12, 2015}, 12.0L, 120.5L, 15.4L, 17}}},
        // 7h 40m is 115°; 7h 42,5m is 115.625°; two-digit years are 19xx/20xx.
        {"as a spreadsheet writes it, an empty row between",
         Plus(DefaultFileLines(), {"27.12.15;1:18;7h 40m;16,2", ";;;", "27.12.2015;12:00;7h 42,5m;-1,5"}),
         Equinox::OfDate,
         {{{27, 12, 2015}, 1.18L, 115.0L, 16.2L, 14}, {{27, 12, 2015}, 12.0L, 115.625L, -1.5L, 16}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Observation> read = ReadMeasurementFile(dir.File("m.csv", JoinLines(c.lines)));
        // Stops the case on a failed read, because the checks below would look into the Further
        // list of an empty value.
        ASSERT_TRUE(read.ok) << read.message;
        EXPECT_EQ(read.value.Frame, c.frame);
        // Checking the count first keeps Further[k] within range in the loop.
        ASSERT_EQ(read.value.Further.size(), c.further.size());
        for (std::size_t k = 0; k < c.further.size(); ++k) {
            const FurtherMeasurement& m = read.value.Further[k];
            const Expected& e = c.further[k];
            EXPECT_TRUE(SameDate(m.Date, e.date)) << k;
            // Clocks are hours.minutes, not decimal hours: 01:18:00 is read as 1.18, not 1.3.
            EXPECT_NEAR(m.Clock, e.clock, 1e-15L) << k;
            // Position.Lon carries the right ascension and Position.Lat the declination, both in
            // degrees.
            EXPECT_NEAR(m.Position.Lon, e.raDeg, 1e-15L) << k;
            EXPECT_NEAR(m.Position.Lat, e.decDeg, 1e-15L) << k;
            EXPECT_EQ(m.Line, e.line) << k;
        }
    }
}

TEST(FurtherLines, MalformedLinesAreNamedByLineAndField) {
    TempDir dir;
    struct Case { const char* name; std::string line; const char* message; };
    const Case cases[] = {
        {"three fields", "27.12.2015;01:18:00;115.1",
         "Zeile 14: 3 Felder gefunden, eine weitere Messung hat vier durch \";\" getrennte Felder "
         "(Datum;Uhrzeit;Rektaszension;Deklination): \"27.12.2015;01:18:00;115.1\""},
        {"five fields", "27.12.2015;01:18:00;115.1;16.2;7",
         "Zeile 14: 5 Felder gefunden, eine weitere Messung hat vier durch \";\" getrennte Felder "
         "(Datum;Uhrzeit;Rektaszension;Deklination): \"27.12.2015;01:18:00;115.1;16.2;7\""},
        {"an empty clock", "27.12.2015;;115.1;16.2",
         "Zeile 14, 2. Feld: leer; erwartet wird eine Uhrzeit der Form hh:mm:ss"},
        // calendar fact: April has 30 days
        {"no 31 April", "31.04.2016;01:18:00;115.1;16.2",
         "Zeile 14, 1. Feld: den 31.04.2016 gibt es nicht (der April hat 30 Tage)"},
        {"clock past midnight", "27.12.2015;25:00:00;115.1;16.2",
         "Zeile 14, 2. Feld: \"25:00:00\" ist keine Uhrzeit; erlaubt sind 00:00:00 bis 24:00:00, "
         "Minuten und Sekunden unter 60"},
        {"right ascension of 25 h", "27.12.2015;01:18:00;25h;16.2",
         "Zeile 14, 3. Feld: die Rektaszension \"25h\" liegt nicht zwischen 0h und 24h"},
        {"declination beyond 90°", "27.12.2015;01:18:00;115.1;95",
         "Zeile 14, 4. Feld: die Deklination \"95\" liegt nicht zwischen -90° und 90°"},
        {"a word for a number", "27.12.2015;01:18:00;115.1;hoch",
         "Zeile 14, 4. Feld: \"hoch\" ist keine Zahl"},
        {"a remark with a digit", "Bemerkung: Wolken ab 3 Uhr",
         "Zeile 14: 1 Feld gefunden, eine weitere Messung hat vier durch \";\" getrennte Felder "
         "(Datum;Uhrzeit;Rektaszension;Deklination): \"Bemerkung: Wolken ab 3 Uhr\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The remark has no ";", so it counts as one field. A digit in it does not make it a
        // measurement.
        const Result<Observation> read =
            ReadMeasurementFile(dir.File("m.csv", JoinLines(Plus(DefaultFileLines(), {c.line}))));
        EXPECT_FALSE(read.ok);
        // rfind(prefix, 0) == 0 passes only when the message begins with the expected text, so the
        // reader may add more after it.
        EXPECT_EQ(read.message.rfind(c.message, 0), 0u) << read.message;
    }
}

TEST(FurtherLines, AThousandAreReadOneMoreIsNamed) {
    TempDir dir;
    std::vector<std::string> lines = DefaultFileLines();
    // 13 + 1000 = 1013 lines, and all of them are accepted.
    lines.insert(lines.end(), 1000, "27.12.2015;12:00:00;120.5;15.4");
    const Result<Observation> thousand = ReadMeasurementFile(dir.File("a.csv", JoinLines(lines)));
    ASSERT_TRUE(thousand.ok) << thousand.message;
    EXPECT_EQ(thousand.value.Further.size(), 1000u);
    lines.push_back("27.12.2015;13:00:00;120.9;15.3");
    const Result<Observation> more = ReadMeasurementFile(dir.File("b.csv", JoinLines(lines)));
    EXPECT_FALSE(more.ok);
    EXPECT_EQ(more.message,
              "Zeile 1014: mehr als 1000 weitere Messungen; bitte die Datei auf höchstens 1000 "
              "kürzen");
}

// A file written by the program gives back its further positions bit for bit,
// and the fit finds the distance they were made for.
TEST(FurtherLines, AreWrittenBackAndFitted) {
    TempDir dir;
    // Positions of a Moon 1.1 times as far as the series says, as a perfect
    // observer would measure them at the default site (the program's own
    // topocentric positions).
    Observation o = DefaultObservation();
    // Every simulated position is made topocentric for this one site, which is the site the file
    // records.
    const ObservingSite site = SiteFromDegrees(o.LatDeg, o.LonDeg);
    auto measured = [&site](const TCalDate& date, long double clock) {
        const long double jd = JulianDate(date, clock);
        TPolar moon = MoonEquatorial(jd);
        // The series distance is multiplied by 1.1 and divided by EarthRadiiPerAu before
        // MakeTopocentric uses it. This gives the parallax of a Moon 1.1 times as far away.
        MakeTopocentric(moon, site, date, clock, site.Site.Lon, 1.1L * moon.R / EarthRadiiPerAu);
        // The radius is set to zero, since a file line holds only right ascension and declination.
        // Dividing by RadPerDeg turns radians back into the degrees the file uses.
        return TPolar{0, moon.Lon / RadPerDeg, moon.Lat / RadPerDeg};
    };
    // The three main positions come from the same simulated Moon, so all six positions agree on
    // the scale of 1.1.
    o.Measured1 = measured(o.StartDate, o.StartClock);
    o.Measured2 = measured(o.EndDate, o.EndClock);
    o.Measured3 = measured(o.InterestDate, o.InterestClock);
    // While the Moon is up: a position below the horizon gives no distance.
    for (long double clock : {1.18L, 4.0L, 6.3L})
        o.Further.push_back({{27, 12, 2015}, clock, measured({27, 12, 2015}, clock), 0});

    // MeasurementFileText writes the observation in the file format, so reading it back checks the
    // whole round trip.
    const Result<Observation> back =
        ReadMeasurementFile(dir.File("m.csv", MeasurementFileText(o)));
    ASSERT_TRUE(back.ok) << back.message;
    ASSERT_EQ(back.value.Further.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        // SameBits asks for exact equality, so the written text must carry enough digits to
        // restore each long double unchanged.
        EXPECT_TRUE(SameBits(back.value.Further[k].Position.Lon, o.Further[k].Position.Lon));
        EXPECT_TRUE(SameBits(back.value.Further[k].Position.Lat, o.Further[k].Position.Lat));
        EXPECT_TRUE(SameBits(back.value.Further[k].Clock, o.Further[k].Clock));
    }
    // StudyObservation fits the distance scale from the positions read back, not from o.
    const Result<Study> s = StudyObservation(back.value);
    ASSERT_TRUE(s.ok) << s.message;
    EXPECT_TRUE(s.value.Distance.Found) << s.value.Distance.Reason;
    // The tolerance, 1.1e-6, is one part in a million of the expected scale of 1.1.
    EXPECT_NEAR(s.value.Distance.Scale, 1.1L, 1.1e-6L);
    // Each further position gets its own entry; all three clocks fall while the Moon is up.
    EXPECT_EQ(s.value.Effects.MeasuredFurther.size(), 3u);
}
