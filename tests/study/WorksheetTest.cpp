// SPDX-License-Identifier: GPL-3.0-or-later
// The spreadsheet tables of a study: their format (BOM, CR LF, ";", decimal
// mark), their rows and their numbers against the study they come from.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "astro/Mathe.h"
#include "study/Study.h"
#include "study/Worksheet.h"
#include "tests/numbertexts/GermanLocale.h"

namespace {

const std::string Bom = "\xEF\xBB\xBF";

const Study& DefaultStudy() {
    static const Study s = [] {
        const Result<Study> r = StudyObservation(DefaultObservation());
        EXPECT_TRUE(r.ok) << r.message;
        return r.value;
    }();
    return s;
}

// The lines of a table without its byte order mark; every line must end in
// CR LF, and no LF may stand alone.
std::vector<std::string> TableLines(const std::string& table) {
    EXPECT_EQ(table.compare(0, Bom.size(), Bom), 0) << "UTF-8 byte order mark first";
    std::vector<std::string> lines;
    std::size_t at = Bom.size();
    while (at < table.size()) {
        const std::size_t end = table.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "the last line ends in CR LF too";
        if (end == std::string::npos) break;
        const std::string line = table.substr(at, end - at);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a lone CR or LF in " << line;
        lines.push_back(line);
        at = end + 2;
    }
    return lines;
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = line.find(';', at);
        cells.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return cells;
        at = end + 1;
    }
}

// A cell of six decimals with either mark; the test runs in the C locale.
long double Number(std::string cell, char mark) {
    EXPECT_EQ(cell.find(mark == ',' ? '.' : ','), std::string::npos) << cell;
    const std::size_t dot = cell.find(mark);
    EXPECT_NE(dot, std::string::npos) << cell;
    if (dot != std::string::npos) {
        EXPECT_EQ(cell.size() - dot - 1, 6u) << "six decimals: " << cell;
        cell[dot] = '.';
    }
    char* end = nullptr;
    const long double v = std::strtold(cell.c_str(), &end);
    EXPECT_EQ(*end, '\0') << cell;
    return v;
}

// Six decimals carry a value to within half a unit of the sixth.
constexpr long double SixDecimals = 0.5e-6L + 1e-12L;

}  // namespace

TEST(WorksheetNumberTest, SixDecimalsWithTheMarkAskedForAndNoSignOnZero) {
    struct Case { const char* name; long double value; bool point; const char* text; };
    const Case cases[] = {
        {"comma", 1.5L, false, "1,500000"},
        {"point", 1.5L, true, "1.500000"},
        {"negative", -12.25L, false, "-12,250000"},
        {"Julian date", 2457383.25L, false, "2457383,250000"},
        {"rounded to six decimals", 0.1234567L, true, "0.123457"},
        {"tiny negative residue is zero", -1e-12L, false, "0,000000"},
        {"negative zero", -0.0L, true, "0.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorksheetFormat f;
        f.DecimalPoint = c.point;
        EXPECT_EQ(WorksheetNumber(c.value, f), c.text);
    }
    EXPECT_EQ(WorksheetNumber(std::nanl(""), WorksheetFormat{}), "") << "an empty cell, not nan";
    EXPECT_EQ(WorksheetNumber(INFINITY, WorksheetFormat{}), "");
}

TEST(WorksheetNumberTest, TheMarkAskedForWhateverTheLocale) {
    // A desktop program runs in the user's locale, where printf writes ","; the
    // table's own mark must win in both directions.
    if (!SetGermanLocale()) GTEST_SKIP() << "no German locale can be had here";
    CLocaleAfterwards restore;
    struct Case { const char* name; long double value; bool point; const char* text; };
    const Case cases[] = {
        {"point under a comma locale", 1.5L, true, "1.500000"},
        {"comma", -12.25L, false, "-12,250000"},
        {"large value keeps every digit", 1e20L, true, "100000000000000000000.000000"},
        {"negative residue", -4e-7L, false, "0,000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorksheetFormat f;
        f.DecimalPoint = c.point;
        EXPECT_EQ(WorksheetNumber(c.value, f), c.text);
    }
}

TEST(WorksheetNumberTest, CetDateAndClockToTheSecond) {
    // Calendar facts: JD 2451545.0 is 1 January 2000, 12 h UT (13 h CET);
    // JD 2451544.5 is 0 h UT of that day; CET is UT + 1 h all year.
    constexpr long double Second = 1.0L / 86400;
    struct Case { const char* name; long double jd; const char* date; const char* clock; };
    const Case cases[] = {
        {"J2000 noon", 2451545.0L, "01.01.2000", "13:00:00"},
        {"0 h UT is 1 h CET", 2451544.5L, "01.01.2000", "01:00:00"},
        {"midnight CET is 23 h UT of the day before", 2451544.5L - 1.0L / 24, "01.01.2000",
         "00:00:00"},
        {"0.4 s before midnight rounds to it, on the next date", 2451544.5L - 1.0L / 24 - 0.4L * Second,
         "01.01.2000", "00:00:00"},
        {"0.6 s before midnight stays on the old date", 2451544.5L - 1.0L / 24 - 0.6L * Second,
         "31.12.1999", "23:59:59"},
        // JD 2457382.5 is 26 December 2015, 0 h UT; 20:17:12 UT is 21:17:12 CET.
        {"the default start, 21.172 = 21:17:12", 2457382.5L + 20.0L / 24 + 17.2L / 1440,
         "26.12.2015", "21:17:12"},
        {"leap day", 2451604.0L, "29.02.2000", "13:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CetInstant at = CetDateAndClock(c.jd);
        EXPECT_EQ(at.Date, c.date);
        EXPECT_EQ(at.Clock, c.clock);
    }
}

TEST(WorksheetTest, SampleInstantsAreTheRunningQuarterHoursOfTheTrack) {
    const Study& s = DefaultStudy();
    const ParallaxResults& p = s.Parallax;
    ASSERT_EQ(s.Track.LastSample, 4 * p.SpanHours);
    // Independent closed form of the sampling: a quarter hour after
    // JdStart - (1/24)/SpanHours, then every quarter hour; the running sum
    // differs from it by rounding only.
    for (int32_t j = 0; j <= s.Track.LastSample; ++j) {
        SCOPED_TRACE(j);
        const long double expected = p.JdStart - (1.0L / 24) / p.SpanHours + (j + 1) / 96.0L;
        EXPECT_NEAR(s.Track.SampleJd[j], expected, 1e-9L);
    }
    for (int32_t j = s.Track.LastSample + 1; j < MaxSamples; ++j) EXPECT_EQ(s.Track.SampleJd[j], 0);
}

TEST(WorksheetTest, MoonTrackTableHasOneRowPerSampleWithTheStudysNumbers) {
    const Study& s = DefaultStudy();
    const MoonTrack& t = s.Track;
    const std::vector<std::string> lines = TableLines(MoonTrackWorksheet(s, WorksheetFormat{}));
    ASSERT_EQ(s.Parallax.SpanHours, 25);
    ASSERT_EQ(lines.size(), 1u + 4 * 25 + 1) << "header and 4 * span + 1 samples";

    const std::vector<std::string> header = Cells(lines[0]);
    ASSERT_EQ(header.size(), 12u);
    EXPECT_EQ(header[1], "Datum (MEZ)");
    EXPECT_EQ(header[4], "Rektaszension geozentrisch (h, \u00C4quinoktium des Datums)");
    EXPECT_EQ(header[7], "Deklination topozentrisch (\u00B0, \u00C4quinoktium des Datums)");
    EXPECT_EQ(header[11], "H\u00F6he der Sonne (\u00B0)");

    // The first sample: start 21:17:12, less 1/25 h (2 min 24 s), plus a
    // quarter hour: 21:29:48; the last one 25 hours later.
    EXPECT_EQ(lines[1].substr(0, 22), "0;26.12.2015;21:29:48;");
    EXPECT_EQ(lines[101].substr(0, 24), "100;27.12.2015;22:29:48;");

    for (int32_t j : {0, 1, 37, 100}) {
        SCOPED_TRACE(j);
        const std::vector<std::string> c = Cells(lines[1 + j]);
        ASSERT_EQ(c.size(), 12u);
        EXPECT_EQ(c[0], std::to_string(j));
        EXPECT_NEAR(Number(c[3], ','), t.SampleJd[j], SixDecimals);
        for (int pass = 1; pass <= 3; ++pass) {
            EXPECT_NEAR(Number(c[2 + 2 * pass], ','), t.TrackRa[pass][j], SixDecimals);
            EXPECT_NEAR(Number(c[3 + 2 * pass], ','), t.TrackDec[pass][j], SixDecimals);
        }
        EXPECT_NEAR(Number(c[10], ','), t.MoonAltitude[j] / RadPerDeg, SixDecimals);
        EXPECT_NEAR(Number(c[11], ','), t.SunAltitude[j] / RadPerDeg, SixDecimals);
    }
    // The Moon of 26/27 December 2015 (near full) stands in Gemini and Cancer:
    // right ascension 7.5 h to 8.6 h, as the chart's axis shows.
    const std::vector<std::string> c = Cells(lines[50]);
    EXPECT_GT(Number(c[4], ','), 7.5L);
    EXPECT_LT(Number(c[4], ','), 8.6L);
}

TEST(WorksheetTest, EffectTableHas51HalfHoursThenTheInstantOfInterest) {
    const Study& s = DefaultStudy();
    const EffectTables& e = s.Effects;
    const std::vector<std::string> lines = TableLines(EffectWorksheet(s, WorksheetFormat{}));
    // The distance stands under a heading of its own after an empty row.
    ASSERT_EQ(lines.size(), 1u + 51 + 1 + 2 + 1 + 1 + 2);
    ASSERT_EQ(Cells(lines[0]).size(), 11u);
    EXPECT_EQ(Cells(lines[0])[5], "wahrer Effekt Rektaszension (\u00B0, \u00C4quinoktium des Datums)");

    // Half-hour steps from the start, 21:17:12, over 25 hours.
    EXPECT_EQ(lines[1].substr(0, 22), "0;26.12.2015;21:17:12;");
    EXPECT_EQ(lines[2].substr(0, 22), "1;26.12.2015;21:47:12;");
    EXPECT_EQ(lines[51].substr(0, 23), "50;27.12.2015;22:17:12;");
    EXPECT_NEAR(Number(Cells(lines[51])[4], ','), 25.0L, SixDecimals);
    for (int i : {0, 1, 20, 50}) {
        SCOPED_TRACE(i);
        const std::vector<std::string> c = Cells(lines[1 + i]);
        ASSERT_EQ(c.size(), 11u);
        EXPECT_NEAR(Number(c[5], ','), e.TrueEffectRa[i] / RadPerDeg, SixDecimals);
        EXPECT_NEAR(Number(c[6], ','), e.TrueEffectDec[i] / RadPerDeg, SixDecimals);
        EXPECT_NEAR(Number(c[7], ','), e.AngleEffectRa[i] / RadPerDeg, SixDecimals);
        EXPECT_NEAR(Number(c[8], ','), e.AngleEffectDec[i] / RadPerDeg, SixDecimals);
        EXPECT_NEAR(Number(c[9], ','), e.LinearEffectRa[i] / RadPerDeg, SixDecimals);
        EXPECT_NEAR(Number(c[10], ','), e.LinearEffectDec[i] / RadPerDeg, SixDecimals);
    }
    // Entry 0 is the start itself: every effect is zero up to rounding.
    const std::vector<std::string> first = Cells(lines[1]);
    for (std::size_t k = 5; k < first.size(); ++k) EXPECT_EQ(first[k], "0,000000") << k;

    EXPECT_EQ(lines[52], "") << "an empty row before the instant of interest";
    // 7.113 = 7 h 11.3 min = 07:11:18 CET on 27 December.
    const std::vector<std::string> computed = Cells(lines[53]);
    const std::vector<std::string> measured = Cells(lines[54]);
    ASSERT_EQ(computed.size(), 11u);
    ASSERT_EQ(measured.size(), 11u);
    EXPECT_EQ(computed[0], "berechnet am interessierenden Zeitpunkt");
    EXPECT_EQ(measured[0], "gemessen am interessierenden Zeitpunkt");
    for (const auto* row : {&computed, &measured}) {
        EXPECT_EQ((*row)[1], "27.12.2015");
        EXPECT_EQ((*row)[2], "07:11:18");
        EXPECT_NEAR(Number((*row)[3], ','), s.Parallax.JdInterest, SixDecimals);
    }
    EXPECT_NEAR(Number(computed[5], ','), e.AtInterest.TrueRa / RadPerDeg, SixDecimals);
    EXPECT_NEAR(Number(computed[10], ','), e.AtInterest.LinearDec / RadPerDeg, SixDecimals);
    EXPECT_EQ(measured[5], "") << "a measurement has no true effect";
    EXPECT_EQ(measured[6], "");
    EXPECT_NEAR(Number(measured[7], ','), e.MeasuredAtInterest.AngleRa / RadPerDeg, SixDecimals);
    EXPECT_NEAR(Number(measured[8], ','), e.MeasuredAtInterest.AngleDec / RadPerDeg, SixDecimals);
    EXPECT_NEAR(Number(measured[9], ','), e.MeasuredAtInterest.LinearRa / RadPerDeg, SixDecimals);
    EXPECT_NEAR(Number(measured[10], ','), e.MeasuredAtInterest.LinearDec / RadPerDeg, SixDecimals);
}

// The last rows: after an empty row a heading of their own with units, the
// Moon's distance from the measurements with its range, error and note, then
// the series' distance, in Earth radii and km. (They stood under the
// effect table's date and clock headings before.)
TEST(WorksheetTest, EffectTableEndsWithTheMoonsDistance) {
    const Study& s = DefaultStudy();
    const std::vector<std::string> lines = TableLines(EffectWorksheet(s, WorksheetFormat{}));
    ASSERT_EQ(lines.size(), 59u);
    EXPECT_EQ(lines[55], "");
    EXPECT_EQ(lines[56],
              "Mondentfernung;Erdradien;km;untere Grenze;obere Grenze;Messfehler (\u00B0);Hinweis");
    const std::vector<std::string> measured = Cells(lines[57]), series = Cells(lines[58]);
    ASSERT_EQ(measured.size(), 7u);
    ASSERT_EQ(series.size(), 7u);
    EXPECT_EQ(measured[0], "Mondentfernung aus den Messwerten");
    EXPECT_EQ(series[0], "Mondentfernung nach den Reihen");
    // The figures of the shipped observation (DistanceTest: a plain
    // computation gives 58.33, 49.1 to 71.9 with 95 % and the series 60.22).
    EXPECT_NEAR(Number(measured[1], ','), 58.33L, 0.02L);
    EXPECT_NEAR(Number(measured[2], ','), 58.33L * 6378.14L, 0.02L * 6378.14L);
    EXPECT_NEAR(Number(measured[3], ','), 49.1L, 0.1L);
    EXPECT_NEAR(Number(measured[4], ','), 71.9L, 0.1L);
    EXPECT_EQ(measured[5], "0,100000");
    // Its positions belong to J2000, which the note says as the chart does.
    EXPECT_EQ(measured[6], DistanceNote(s.Distance));
    EXPECT_EQ(measured[6].rfind("Die Messwerte passen zum \u00C4quinoktium J2000", 0), 0u);
    EXPECT_NEAR(Number(series[1], ','), 60.22L, 0.01L);
    EXPECT_NEAR(Number(series[2], ','), 60.22L * 6378.14L, 0.01L * 6378.14L);
    for (int k = 3; k <= 6; ++k) EXPECT_EQ(series[k], "") << k;
    // The cells hold the study's own values.
    EXPECT_NEAR(Number(measured[1], ','), s.Distance.EarthRadii, SixDecimals);
    EXPECT_NEAR(Number(series[1], ','), s.Distance.SeriesEarthRadii, SixDecimals);
}

// Without a distance the number cells stay empty and the note says why.
TEST(WorksheetTest, NoDistanceLeavesTheNumbersEmptyAndGivesTheReason) {
    Observation o = DefaultObservation();
    o.MeasurementErrorDeg = 1.1L;  // the parallax known to ±215 % only
    const Result<Study> s = StudyObservation(o);
    ASSERT_TRUE(s.ok) << s.message;
    ASSERT_FALSE(s.value.Distance.Found);
    for (bool point : {false, true}) {
        SCOPED_TRACE(point);
        WorksheetFormat f;
        f.DecimalPoint = point;
        const std::vector<std::string> lines = TableLines(EffectWorksheet(s.value, f));
        ASSERT_EQ(lines.size(), 59u);
        const std::vector<std::string> measured = Cells(lines[57]);
        ASSERT_EQ(measured.size(), 7u) << "the reason holds no field separator";
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(measured[k], "") << k;
        EXPECT_EQ(measured[5], point ? "1.100000" : "1,100000");
        EXPECT_EQ(measured[6], s.value.Distance.Reason);
        EXPECT_EQ(measured[6].rfind("Bei 1.1\u00B0 Messfehler bestimmen diese Messwerte ", 0), 0u);
        EXPECT_EQ(Cells(lines[58]).size(), 7u) << "the series' distance is always there";
    }
}

// Open upwards, only the lower bound stands: the estimate could be absurd.
TEST(WorksheetTest, AnOpenRangeGivesItsLowerBoundAndSaysSo) {
    Observation o = DefaultObservation();
    o.MeasurementErrorDeg = 0.5L;  // the parallax known to ±98 %: near zero at its far end
    o.Measured3.Lon += 0.3L;       // an estimate towards less parallax (0.79 of the series')
    const Result<Study> s = StudyObservation(o);
    ASSERT_TRUE(s.ok) << s.message;
    const MoonDistance& d = s.value.Distance;
    ASSERT_TRUE(d.Found) << d.Reason;
    ASSERT_TRUE(d.UpperOpen);
    const std::vector<std::string> lines = TableLines(EffectWorksheet(s.value, WorksheetFormat{}));
    const std::vector<std::string> measured = Cells(lines[57]);
    ASSERT_EQ(measured.size(), 7u);
    EXPECT_EQ(measured[1], "");
    EXPECT_EQ(measured[2], "");
    EXPECT_NEAR(Number(measured[3], ','), d.LowerEarthRadii, SixDecimals);
    EXPECT_EQ(measured[4], "");
    EXPECT_NE(measured[6].find("Nach oben offen"), std::string::npos) << measured[6];
    EXPECT_EQ(DistanceLines(d)[0].rfind("Entfernung des Mondes aus den Messwerten: mindestens ", 0),
              0u);
}

TEST(WorksheetTest, DecimalPointChangesOnlyTheMarkOfTheNumbers) {
    const Study& s = DefaultStudy();
    WorksheetFormat point;
    point.DecimalPoint = true;
    struct Case { const char* name; std::string comma, dot; };
    const Case cases[] = {
        {"track", MoonTrackWorksheet(s, WorksheetFormat{}), MoonTrackWorksheet(s, point)},
        {"effects", EffectWorksheet(s, WorksheetFormat{}), EffectWorksheet(s, point)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> a = TableLines(c.comma), b = TableLines(c.dot);
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(a[0], b[0]) << "the header is the same";
        for (std::size_t i = 1; i < a.size(); ++i) {
            const std::vector<std::string> ca = Cells(a[i]), cb = Cells(b[i]);
            ASSERT_EQ(ca.size(), cb.size());
            // The distance's heading is the same; in its rows the figures
            // change their mark, the note (German text) does not.
            if (ca[0].rfind("Mondentfernung", 0) == 0) {
                EXPECT_EQ(ca.back(), cb.back());
                if (ca[0] == "Mondentfernung") {
                    EXPECT_EQ(a[i], b[i]);
                    continue;
                }
                for (std::size_t k = 1; k + 1 < ca.size(); ++k) {
                    std::string swapped = ca[k];
                    for (char& ch : swapped)
                        if (ch == ',') ch = '.';
                    EXPECT_EQ(cb[k], swapped);
                }
                continue;
            }
            for (std::size_t k = 3; k < ca.size(); ++k) {  // after number, date and clock
                std::string swapped = ca[k];
                for (char& ch : swapped)
                    if (ch == ',') ch = '.';
                EXPECT_EQ(cb[k], swapped);
                if (!ca[k].empty()) Number(cb[k], '.');  // a point, six decimals
            }
        }
    }
}

TEST(WorksheetTest, HeadersNameTheChosenEquinox) {
    Observation o = DefaultObservation();
    o.Frame = Equinox::J2000;
    const Result<Study> s = StudyObservation(o);
    ASSERT_TRUE(s.ok) << s.message;
    const std::string track = MoonTrackWorksheet(s.value, WorksheetFormat{});
    const std::string effects = EffectWorksheet(s.value, WorksheetFormat{});
    for (const std::string* table : {&track, &effects}) {
        const std::string header = TableLines(*table)[0];
        EXPECT_NE(header.find("\u00C4quinoktium J2000"), std::string::npos);
        EXPECT_EQ(header.find("des Datums"), std::string::npos);
    }
    // J2000 right ascensions of December 2015 are smaller by the precession
    // of 16 years, about 50" a year in longitude (0.22 degrees): near a
    // minute of time at this declination.
    const std::vector<std::string> ofDate = Cells(TableLines(MoonTrackWorksheet(DefaultStudy(), {}))[1]);
    const std::vector<std::string> j2000 = Cells(TableLines(track)[1]);
    const long double shiftHours = Number(ofDate[4], ',') - Number(j2000[4], ',');
    EXPECT_GT(shiftHours, 0.5L / 60);
    EXPECT_LT(shiftHours, 1.5L / 60);
}
