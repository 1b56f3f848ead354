// SPDX-License-Identifier: GPL-3.0-or-later
// What the reader must not lose or misname: files as Excel saves them in
// UTF-16, clocks read in another zone, the stated measurement error, years
// before the common era, and messages that point at the line at fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ObservationHelpers.h"
#include "study/InputChecks.h"
#include "study/NumberAnswers.h"
#include "study/TextCodec.h"

using namespace study_test;

namespace {

bool SameDay(const TCalDate& a, const TCalDate& b) {
    return a.Day == b.Day && a.Month == b.Month && a.Year == b.Year;
}

// The default file with lines replaced (1-based) and lines added at its end.
std::string FileWith(const std::vector<std::pair<int, std::string>>& replaced,
                     const std::vector<std::string>& added = {}) {
    std::vector<std::string> lines = DefaultFileLines();
    for (const auto& r : replaced) lines[r.first - 1] = r.second;
    lines.insert(lines.end(), added.begin(), added.end());
    return JoinLines(lines);
}

// UTF-8 text as UTF-16 with its byte order mark, written out by hand from
// the code points (a pair of surrogates above U+FFFF).
std::string Utf16(const std::string& utf8, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    auto unit = [&](unsigned u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        unsigned code = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(n);
        if (code >= 0x10000) {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
    }
    return out;
}

}  // namespace

// Excel's "Unicode-Text": UTF-16 little endian with its mark, tabs between
// the fields, CR LF. Big endian with a mark is read the same way. "ä" and
// "°" are single UTF-16 units; a character beyond them a surrogate pair.
TEST(ReaderTrust, ExcelUnicodeTextIsRead) {
    std::vector<std::string> lines = DefaultFileLines();
    // A heading with "Länge (°)" and a musical note U+1D11E (D834 DD1E).
    lines[2] = "geogr. Breite;geogr. Länge (°) \xF0\x9D\x84\x9E";
    std::string tabbed;
    for (std::string line : lines) {
        for (char& c : line)
            if (c == ';') c = '\t';
        tabbed += line + "\r\n";
    }
    TempDir dir;
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big endian" : "little endian");
        const Result<Observation> r = ReadMeasurementFile(dir.File("unicode.txt", Utf16(tabbed, big)));
        ASSERT_TRUE(r.ok) << r.message;
        const Observation expected = DefaultObservation();
        EXPECT_EQ(r.value.LatDeg, expected.LatDeg);
        EXPECT_EQ(r.value.Measured2.Lon, expected.Measured2.Lon);
        EXPECT_TRUE(SameDay(r.value.EndDate, expected.EndDate));
    }
    // The decoder itself: the pair and an unpaired half.
    EXPECT_EQ(Utf16ToUtf8(std::string("L\0\xE4\0", 4), false), "L\xC3\xA4");
    EXPECT_EQ(Utf16ToUtf8(std::string("\x34\xD8\x1E\xDD", 4), false), "\xF0\x9D\x84\x9E");
    EXPECT_EQ(Utf16ToUtf8(std::string("\x34\xD8" "A\0", 4), false), "\xEF\xBF\xBD" "A");
}

// A table of messages: each names the line at fault and what is there.
TEST(ReaderTrust, MessagesPointAtTheLineAtFault) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;  // "{}" stands for the file name
    };
    std::string tabbed;
    for (std::string line : DefaultFileLines()) {
        for (char& c : line)
            if (c == ';') c = '\t';
        tabbed += (line == "48.93\t8.95" ? "48.93 8.95" : line) + "\n";
    }
    const Case cases[] = {
        // Swapped, the instant of interest would seem outside the interval
        // and line 7 was blamed.
        {"start and end swapped", FileWith({{6, "27.12.2015;22:11:54"}, {8, "26.12.2015;21:17:12"}}),
         "Zeilen 6 und 8: das Ende des Bezugsintervalls (26.12.2015, 21:17:12 Uhr) liegt vor "
         "seinem Anfang (27.12.2015, 22:11:54 Uhr); sind Anfang und Ende vertauscht?"},
        {"an interval of half an hour", FileWith({{8, "26.12.2015;21:47:12"}}),
         "Zeilen 6 und 8: das Bezugsintervall ist mit 30 Minuten zu kurz: es muss mindestens eine "
         "Stunde lang sein"},
        // 26.12. 21:17:12 to 1.1. 22:11:54: six days and 54 min 42 s
        {"an interval of six days", FileWith({{8, "01.01.2016;22:11:54"}}),
         "Zeilen 6 und 8: das Bezugsintervall ist mit 144 Stunden 54 Minuten 42 Sekunden zu lang: "
         "höchstens 120 Stunden"},
        {"the same instant twice", FileWith({{8, "26.12.2015;21:17:12"}}),
         "Zeilen 6 und 8: Anfang und Ende des Bezugsintervalls sind derselbe Zeitpunkt "
         "(26.12.2015, 21:17:12 Uhr); das Ende muss nach dem Anfang liegen"},
        // The charts span 25 hours from the start, 21:17:12.
        {"a further measurement a year away", FileWith({}, {"27.12.2016;07:00:00;120;15"}),
         "Zeile 14: die weitere Messung vom 27.12.2016, 07:00:00 Uhr (MEZ), liegt außerhalb der "
         "Zeit, die die Diagramme zeigen; erlaubt ist der 26.12.2015, 21:17:12 Uhr, bis zum "
         "27.12.2015, 22:17:12 Uhr (MEZ)"},
        {"a further measurement an hour before the start", FileWith({}, {"26.12.2015;20:17:12;120;15"}),
         "Zeile 14: die weitere Messung vom 26.12.2015, 20:17:12 Uhr (MEZ), liegt außerhalb der "
         "Zeit, die die Diagramme zeigen; erlaubt ist der 26.12.2015, 21:17:12 Uhr, bis zum "
         "27.12.2015, 22:17:12 Uhr (MEZ)"},
        // Two files joined: the second one's mark stands inside a line.
        {"a byte order mark inside a line", FileWith({{4, "\xEF\xBB\xBF" "48.93;8.95"}}),
         "Zeile 4, 1. Feld: \"\\uFEFF48.93\" ist keine Zahl"},
        {"a tab inside a field", FileWith({{11, "113.38;16\t.67"}}),
         "Zeile 11, 2. Feld: \"16\\x09.67\" ist keine Zahl"},
        {"a zero-width space", FileWith({{13, "127.67;14.57\xE2\x80\x8B" "1"}}),
         "Zeile 13, 2. Feld: \"14.57\\u200B1\" ist keine Zahl"},
        {"no tab in a tab-separated file", tabbed,
         "Zeile 4: kein Tabulator gefunden, erwartet werden zwei durch Tabulatoren getrennte "
         "Felder, gefunden: \"48.93 8.95\""},
        {"a measurement error out of its range", FileWith({}, {"Messfehler;5"}),
         "Zeile 14, 2. Feld: der Messfehler \"5\" liegt nicht zwischen 0.01° und 2°"},
        {"a measurement error that is no number", FileWith({}, {"Aequinoktium;J2000", "Messfehler (°);0,0x3"}),
         "Zeile 15, 2. Feld: \"0,0x3\" ist keine Zahl"},
        {"an unknown zone", FileWith({{6, "26.12.2015;21:17:12 MESX"}}),
         "Zeile 6, 2. Feld: \"21:17:12 MESX\" ist keine Uhrzeit mit Zeitzone; als Zeitzone nach "
         "der Uhrzeit sind MEZ, MESZ, UT oder +hh:mm erlaubt"},
        // The widest offset is +14:00.
        {"a zone outside the world's clocks", FileWith({{8, "27.12.2015;22:11:54 +15:00"}}),
         "Zeile 8, 2. Feld: \"22:11:54 +15:00\" ist keine Uhrzeit mit Zeitzone; als Zeitzone nach "
         "der Uhrzeit sind MEZ, MESZ, UT oder +hh:mm erlaubt"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = dir.File("bad.csv", c.bytes);
        const Result<Observation> r = ReadMeasurementFile(name);
        EXPECT_FALSE(r.ok);
        std::string expected = c.message;
        const std::size_t at = expected.find("{}");
        if (at != std::string::npos) expected.replace(at, 2, name);
        EXPECT_EQ(r.message, expected);
        ExpectNothingReturned(r.value);
    }
}

// A clock with its zone is the same instant as the CET clock typed for it:
// the same bits, the date moved where midnight lies between.
TEST(ReaderTrust, ClocksWithTheirZoneAreTurnedIntoCet) {
    struct Case {
        const char* name;
        std::string startLine;  // line 6
        const char* clockText;  // as the texts keep it
    };
    // 21:17:12 CET = 22:17:12 CEST = 20:17:12 UT = 00:17:12 at UT+4 on the 27th.
    const Case cases[] = {
        {"no zone", "26.12.2015;21:17:12", " 21.172"},
        {"MEZ", "26.12.2015;21:17:12 MEZ", " 21.172 MEZ"},
        {"MESZ", "26.12.2015;22:17:12 MESZ", " 22.172 MESZ"},
        {"UT", "26.12.2015;20:17:12 UT", " 20.172 UT"},
        {"+02:00 without a blank", "26.12.2015;22:17:12+02:00", " 22.172 MESZ"},
        {"+04:00, the next day", "27.12.2015;00:17:12 +04:00", "  0.172 +04:00"},
        {"-05:00", "26.12.2015;15:17:12 -05:00", " 15.172 -05:00"},
    };
    TempDir dir;
    const Observation expected = DefaultObservation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Observation> r = ReadMeasurementFile(dir.File("zone.csv", FileWith({{6, c.startLine}})));
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_TRUE(SameBits(r.value.StartClock, expected.StartClock)) << r.value.StartClock;
        EXPECT_TRUE(SameDay(r.value.StartDate, expected.StartDate));
        EXPECT_EQ(r.value.StartClockText, c.clockText);
    }
    // A further measurement in summer time: 11:00 CEST is 10:00 CET.
    const Result<Observation> f =
        ReadMeasurementFile(dir.File("further.csv", FileWith({}, {"27.12.2015;11:00 MESZ;120.1;15.5"})));
    ASSERT_TRUE(f.ok) << f.message;
    ASSERT_EQ(f.value.Further.size(), 1u);
    EXPECT_EQ(f.value.Further[0].Clock, 10.0L);
}

// The dialogue's answer: the zone after the clock, turned with its date.
TEST(ReaderTrust, DialogueClockTakesAZone) {
    struct Case {
        const char* answer;
        TCalDate date;           // typed
        TCalDate cetDate;        // after ToCet
        const char* cetReading;  // the same instant typed in CET
    };
    const Case cases[] = {
        {"21.172", {26, 12, 2015}, {26, 12, 2015}, "21.172"},
        {"0:30 MESZ", {27, 12, 2015}, {26, 12, 2015}, "23.30"},
        {"23:30 UT", {31, 12, 2015}, {1, 1, 2016}, "0.30"},
        {"22.172 mesz", {26, 12, 2015}, {26, 12, 2015}, "21.172"},
        // The calendar reform: 15 October 1582 followed 4 October.
        {"0:10 +02:00", {15, 10, 1582}, {4, 10, 1582}, "23.10"},
        {"23:50:30 UT", {28, 2, 2024}, {29, 2, 2024}, "0.505"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const Result<ZonedClock> z = ZonedClockAnswer(c.answer);
        ASSERT_TRUE(z.ok) << z.message;
        TCalDate date = c.date;
        long double reading = z.value.reading;
        ToCet(date, reading, z.value.offsetMinutes);
        const Result<long double> cet = ClockAnswer(c.cetReading);
        ASSERT_TRUE(cet.ok);
        EXPECT_TRUE(SameBits(reading, cet.value)) << reading;
        EXPECT_TRUE(SameDay(date, c.cetDate)) << DateText(date);
    }
    // Neighbouring days across the reform, a leap day and the year 0.
    EXPECT_TRUE(SameDay(NeighbourDate({4, 10, 1582}, 1), {15, 10, 1582}));
    EXPECT_TRUE(SameDay(NeighbourDate({15, 10, 1582}, -1), {4, 10, 1582}));
    EXPECT_TRUE(SameDay(NeighbourDate({1, 3, 2024}, -1), {29, 2, 2024}));
    EXPECT_TRUE(SameDay(NeighbourDate({1, 1, 0}, -1), {31, 12, -1}));
}

// "Messfehler;0.03" after the positions (and the frame line) is the
// observation's error; the writer writes it when it is not the default, so
// an observation from photos reads back with its own error.
TEST(ReaderTrust, MeasurementErrorTravelsWithTheFile) {
    TempDir dir;
    struct Case { const char* name; std::vector<std::string> added; long double error; Equinox frame; };
    const Case cases[] = {
        {"none", {}, DefaultMeasurementErrorDeg, Equinox::OfDate},
        {"point", {"Messfehler;0.03"}, 0.03L, Equinox::OfDate},
        {"comma and unit", {"Messfehler (°);0,03"}, 0.03L, Equinox::OfDate},
        {"after the frame", {"Aequinoktium;J2000", "Messfehler;2"}, 2.0L, Equinox::J2000},
        {"before the frame", {"Messfehler;0,5", "Aequinoktium;J2000"}, 0.5L, Equinox::J2000},
        {"with further measurements", {"Messfehler;0.01", "weitere Messungen", "27.12.2015;10:00:00;120.1;15.5"},
         0.01L, Equinox::OfDate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Observation> r = ReadMeasurementFile(dir.File("error.csv", FileWith({}, c.added)));
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.value.MeasurementErrorDeg, c.error);
        EXPECT_EQ(r.value.Frame, c.frame);
    }
    for (long double error : {DefaultMeasurementErrorDeg, 0.037L, 0.3L}) {
        Observation o = DefaultObservation();
        o.MeasurementErrorDeg = error;
        o.Frame = Equinox::J2000;
        const std::string text = MeasurementFileText(o);
        EXPECT_EQ(text.find("Messfehler") != std::string::npos, error != DefaultMeasurementErrorDeg);
        const Result<Observation> back = ReadMeasurementFile(dir.File("back.csv", text));
        ASSERT_TRUE(back.ok) << back.message;
        EXPECT_TRUE(SameBits(back.value.MeasurementErrorDeg, error));
        EXPECT_EQ(back.value.Frame, Equinox::J2000);
    }
}

// Every year the program computes with, -4712 to 9999: the date text reads
// back to the same date, and written files read back (sampled years, every
// date of the observation in that year).
TEST(ReaderTrust, YearsRoundTripFromMinus4712To9999) {
    for (int32_t year = -4712; year <= 9999; ++year) {
        for (const TCalDate d : {TCalDate{1, 1, year}, TCalDate{31, 12, year}}) {
            const Result<TCalDate> back = ReadDateText(DateText(d), "");
            ASSERT_TRUE(back.ok) << DateText(d) << ": " << back.message;
            ASSERT_TRUE(SameDay(back.value, d)) << DateText(d);
        }
    }
    EXPECT_EQ(DateText({1, 1, -1}), "01.01.-0001");
    EXPECT_EQ(DateText({15, 3, -44}), "15.03.-0044");
    TempDir dir;
    std::vector<int32_t> years = {-4712, -1000, -100, -10, -1, 0, 1, 10, 100, 999, 1582, 9999};
    for (int32_t y = -4700; y < 9999; y += 397) years.push_back(y);
    for (int32_t y : years) {
        SCOPED_TRACE(y);
        Observation o = DefaultObservation();
        o.StartDate.Year = o.EndDate.Year = o.InterestDate.Year = y;
        o.InterestDate = {27, 12, y};
        o.EndDate = {27, 12, y};
        o.Further.push_back({{27, 12, y}, 10.0L, {0, 120.1L, 15.5L}, 0});
        const Result<Observation> back = ReadMeasurementFile(dir.File("year.csv", MeasurementFileText(o)));
        ASSERT_TRUE(back.ok) << back.message;
        EXPECT_TRUE(SameDay(back.value.StartDate, o.StartDate));
        EXPECT_TRUE(SameDay(back.value.EndDate, o.EndDate));
        ASSERT_EQ(back.value.Further.size(), 1u);
        EXPECT_TRUE(SameDay(back.value.Further[0].Date, o.Further[0].Date));
    }
}

// A further measurement made outside a file (the dialogue keeps none, but
// other views may add some) is refused by the computation as the reader
// refuses it, so that what is studied can always be written and read back.
TEST(ReaderTrust, FurtherMeasurementsOutsideTheChartsAreRefusedEverywhere) {
    Observation o = DefaultObservation();
    o.Further.push_back({{28, 12, 2015}, 10.0L, {0, 120.1L, 15.5L}, 0});
    const Result<Study> s = StudyObservation(o);
    ASSERT_FALSE(s.ok);
    EXPECT_EQ(s.message,
              "Die weitere Messung 1 liegt außerhalb der Zeit, die die Diagramme zeigen; erlaubt "
              "ist der 26.12.2015, 21:17:12 Uhr, bis zum 27.12.2015, 22:17:12 Uhr (MEZ).");
}
