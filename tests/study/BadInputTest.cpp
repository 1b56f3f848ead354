// SPDX-License-Identifier: GPL-3.0-or-later
// Every bad input named: files and dialogue answers, each with the exact
// message a student reads, and nothing of it drawn.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "ObservationHelpers.h"

using namespace study_test;

namespace {

// ---- measurement files ----

struct BadLine {
    // Printed through SCOPED_TRACE, so a failing case names itself in the test output; it is never
    // written into the file.
    const char* name;
    int line;             // 1-based line of DefaultFileLines() replaced
    const char* content;  // by this
    // Compared with EXPECT_EQ, so any change to the reader's wording, punctuation, line or field
    // number must be repeated here word for word.
    const char* message;
};

// Calendar facts: April has 30 days; 2023 is no leap year; 1900 is none in
// the Gregorian calendar (divisible by 100, not by 400); 5 to 14 October
// 1582 were skipped when the Gregorian calendar began.
const BadLine BadLines[] = {
    // dates that do not exist
    {"31 April", 6, "31.04.2024;21:17:12",
     "Zeile 6, 1. Feld: den 31.04.2024 gibt es nicht (der April hat 30 Tage)"},
    {"29 February of a common year", 7, "29.02.2023;07:11:18",
     "Zeile 7, 1. Feld: den 29.02.2023 gibt es nicht (der Februar 2023 hat 28 Tage)"},
    {"29 February 1900", 7, "29.02.1900;07:11:18",
     "Zeile 7, 1. Feld: den 29.02.1900 gibt es nicht (der Februar 1900 hat 28 Tage)"},
    {"31 February", 7, "31.02.2016;07:11:18",
     "Zeile 7, 1. Feld: den 31.02.2016 gibt es nicht (der Februar 2016 hat 29 Tage)"},
    {"day 32 of month 13", 8, "32.13.2015;22:11:54",
     "Zeile 8, 1. Feld: den 32.13.2015 gibt es nicht (es gibt nur die Monate 1 bis 12)"},
    {"all zeros", 6, "00.00.0000;21:17:12",
     "Zeile 6, 1. Feld: den 00.00.0000 gibt es nicht (es gibt nur die Monate 1 bis 12)"},
    {"day 0", 6, "00.12.2015;21:17:12",
     "Zeile 6, 1. Feld: den 00.12.2015 gibt es nicht (die Tage eines Monats zählen ab 1)"},
    {"a day skipped by the calendar reform", 6, "10.10.1582;21:17:12",
     "Zeile 6, 1. Feld: den 10.10.1582 gibt es nicht (auf den 4. Oktober 1582 folgte der "
     "15. Oktober 1582)"},
    // dates that are no plain decimal digits
    {"hexadecimal day and month", 6, "x1.x2.2015;21:17:12",
     "Zeile 6, 1. Feld: \"x1.x2.2015\" ist kein Datum; erwartet wird TT.MM.JJJJ, TT.MM.JJ oder JJJJ-MM-TT"},
    {"hexadecimal with $", 6, "$1.12.2015;21:17:12",
     "Zeile 6, 1. Feld: \"$1.12.2015\" ist kein Datum; erwartet wird TT.MM.JJJJ, TT.MM.JJ oder JJJJ-MM-TT"},
    {"a signed day", 6, "-1.12.2015;21:17:12",
     "Zeile 6, 1. Feld: \"-1.12.2015\" ist kein Datum; erwartet wird TT.MM.JJJJ, TT.MM.JJ oder JJJJ-MM-TT"},
    {"a blank in the day", 6, "2 .12.2015;21:17:12",
     "Zeile 6, 1. Feld: \"2 .12.2015\" ist kein Datum; erwartet wird TT.MM.JJJJ, TT.MM.JJ oder JJJJ-MM-TT"},
    {"a digit as separator", 6, "26112.2015;21:17:12",
     "Zeile 6, 1. Feld: \"26112.2015\" ist kein Datum; erwartet wird TT.MM.JJJJ, TT.MM.JJ oder JJJJ-MM-TT"},
    // clocks
    {"99:99:99", 8, "27.12.2015;99:99:99",
     "Zeile 8, 2. Feld: \"99:99:99\" ist keine Uhrzeit; erlaubt sind 00:00:00 bis 24:00:00, "
     "Minuten und Sekunden unter 60"},
    {"hour 25", 6, "26.12.2015;25:00:00",
     "Zeile 6, 2. Feld: \"25:00:00\" ist keine Uhrzeit; erlaubt sind 00:00:00 bis 24:00:00, "
     "Minuten und Sekunden unter 60"},
    {"a second past 24 h", 6, "26.12.2015;24:00:01",
     "Zeile 6, 2. Feld: \"24:00:01\" ist keine Uhrzeit; erlaubt sind 00:00:00 bis 24:00:00, "
     "Minuten und Sekunden unter 60"},
    {"minute 60", 7, "27.12.2015;07:60:00",
     "Zeile 7, 2. Feld: \"07:60:00\" ist keine Uhrzeit; erlaubt sind 00:00:00 bis 24:00:00, "
     "Minuten und Sekunden unter 60"},
    {"second 60", 7, "27.12.2015;07:11:60",
     "Zeile 7, 2. Feld: \"07:11:60\" ist keine Uhrzeit; erlaubt sind 00:00:00 bis 24:00:00, "
     "Minuten und Sekunden unter 60"},
    {"a negative clock", 6, "26.12.2015;-1:00:00",
     "Zeile 6, 2. Feld: \"-1:00:00\" ist keine Uhrzeit der Form hh:mm:ss oder hh:mm"},
    {"a hexadecimal clock", 6, "26.12.2015;x1:17:12",
     "Zeile 6, 2. Feld: \"x1:17:12\" ist keine Uhrzeit der Form hh:mm:ss oder hh:mm"},
    {"a one-digit hour with a digit as separator", 6, "26.12.2015;7011:18",
     "Zeile 6, 2. Feld: \"7011:18\" ist keine Uhrzeit der Form hh:mm:ss oder hh:mm"},
    // site and positions out of range
    {"latitude 91", 4, "91;8.95",
     "Zeile 4, 1. Feld: die geographische Breite \"91\" liegt nicht zwischen -90° und 90°"},
    {"latitude 1e308", 4, "1e308;8.95",
     "Zeile 4, 1. Feld: die geographische Breite \"1e308\" liegt nicht zwischen -90° und 90°"},
    {"longitude west of -180", 4, "48.93;-180.5",
     "Zeile 4, 2. Feld: die geographische Länge \"-180.5\" liegt nicht zwischen -180° und 360°"},
    {"longitude past 360", 4, "48.93;360.01",
     "Zeile 4, 2. Feld: die geographische Länge \"360.01\" liegt nicht zwischen -180° und 360°"},
    {"declination -1e4930", 11, "113.38;-1e4930",
     "Zeile 11, 2. Feld: die Deklination \"-1e4930\" liegt nicht zwischen -90° und 90°"},
    {"declination 1e4930", 13, "127.67;1e4930",
     "Zeile 13, 2. Feld: die Deklination \"1e4930\" liegt nicht zwischen -90° und 90°"},
    {"declination 1e9", 12, "117.87;1e9",
     "Zeile 12, 2. Feld: die Deklination \"1e9\" liegt nicht zwischen -90° und 90°"},
    {"negative right ascension", 12, "-0.5;15.84",
     "Zeile 12, 1. Feld: die Rektaszension \"-0.5\" liegt nicht zwischen 0° und 360°"},
    {"right ascension past 360", 11, "360.5;16.67",
     "Zeile 11, 1. Feld: die Rektaszension \"360.5\" liegt nicht zwischen 0° und 360°"},
    // numbers too large for the extended type, told apart from no number
    {"1e5000", 4, "1e5000;8.95", "Zeile 4, 1. Feld: \"1e5000\" ist zu groß"},
    {"-1e5000", 4, "48.93;-1e5000", "Zeile 4, 2. Feld: \"-1e5000\" ist zu groß"},
    {".5e99999", 11, ".5e99999;16.67", "Zeile 11, 1. Feld: \".5e99999\" ist zu groß"},
    {"x1e5000 is no number", 11, "x1e5000;16.67", "Zeile 11, 1. Feld: \"x1e5000\" ist keine Zahl"},
    {"two points are no number", 11, "..5;16.67", "Zeile 11, 1. Feld: \"..5\" ist keine Zahl"},
    // the two ends of the interval
    {"line 13 equal to line 11", 13, "113.38;16.67",
     "Zeilen 11 und 13: die gemessenen Mondpositionen am Anfang und am Ende des "
     "Bezugsintervalls haben dieselbe Richtung; bitte zwei verschiedene Positionen eintragen."},
    {"line 13 opposite line 11", 13, "293.38;-16.67",
     "Zeilen 11 und 13: die gemessenen Mondpositionen am Anfang und am Ende des "
     "Bezugsintervalls liegen einander genau gegenüber; bitte zwei Positionen eintragen, "
     "zwischen denen der Mond nur ein Stück seiner Bahn zurücklegt."},
};

// Each case replaces exactly one line of the default file, so the line and field in the message
// can only come from that one change.
TEST(BadInput, FileLinesNamedWithLineFieldAndReason) {
    TempDir dir;
    for (const BadLine& c : BadLines) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case keeps earlier replacements from piling up in the file.
        auto lines = DefaultFileLines();
        lines[c.line - 1] = c.content;
        // Every case is written under the same name, and the result is read back through the same
        // path the program uses for a student's file.
        const Result<Observation> r = ReadMeasurementFile(dir.File("bad.csv", JoinLines(lines)));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        // Besides the message, the helper checks what the failed read returns, so a rejected file
        // hands nothing on to the drawing.
        ExpectNothingReturned(r.value);
    }
}

// Faults of the file as a whole rather than of one line: too few lines, a text encoding other than
// UTF-8 or ANSI, and runs of NUL bytes.
TEST(BadInput, WholeFilesNamed) {
    TempDir dir;
    // UTF-16 without a byte order mark, as some editors save: the default
    // file's bytes with a 0 after (little endian) or before (big endian) each.
    std::vector<std::string> eightLines = DefaultFileLines();
    eightLines.resize(8);
    std::string little, big, utf32le, utf32be;
    // Each byte of the CR LF joined default file is padded with zero bytes. For ASCII characters
    // this gives the UTF-16 or UTF-32 form of the text, with no byte order mark in front.
    for (char c : JoinLines(DefaultFileLines(), "\r\n")) {
        // Braces select the initializer-list constructor and give the two bytes c and NUL;
        // parentheses would instead build a string of c NUL bytes.
        little += std::string{c, '\0'};
        big += std::string{'\0', c};
        // Four bytes per character, low byte first: UTF-32 little endian; the line below puts the
        // character last for big endian.
        utf32le += std::string{c, '\0', '\0', '\0'};
        utf32be += std::string{'\0', '\0', '\0', c};
    }
    // The message holds "{}" where the file's path goes, since the path is known only once the
    // file is written.
    struct Case { const char* name; std::string bytes; const char* message; };
    const Case cases[] = {
        {"one line", "Messwerte zur Mondparallaxe\n",
         "Zeile 2 fehlt: die Datei \"{}\" hat nur 1 Zeile, erwartet werden 13."},
        {"two lines", "a\nb\n", "Zeile 3 fehlt: die Datei \"{}\" hat nur 2 Zeilen, erwartet werden 13."},
        {"UTF-16 little endian without BOM", little,
         "Die Datei \"{}\" ist in UTF-16 gespeichert; bitte als CSV-Datei (Trennzeichen "
         "Semikolon) in UTF-8 oder ANSI speichern."},
        {"UTF-16 big endian without BOM", big,
         "Die Datei \"{}\" ist in UTF-16 gespeichert; bitte als CSV-Datei (Trennzeichen "
         "Semikolon) in UTF-8 oder ANSI speichern."},
        // UTF-16 with a mark is read now (TextFormats); UTF-32 and runs of
        // NUL bytes are named as what they are, not as UTF-16.
        {"UTF-32 little endian with BOM", "\xFF\xFE" + std::string(2, '\0') + utf32le,
         "Die Datei \"{}\" ist in UTF-32 gespeichert; bitte als CSV-Datei (Trennzeichen "
         "Semikolon) in UTF-8 oder ANSI speichern."},
        {"UTF-32 big endian without BOM", utf32be,
         "Die Datei \"{}\" ist in UTF-32 gespeichert; bitte als CSV-Datei (Trennzeichen "
         "Semikolon) in UTF-8 oder ANSI speichern."},
        {"a run of NUL bytes after line 8, where a crash cut the file",
         JoinLines(eightLines) + std::string(700, '\0'),
         "Die Datei \"{}\" enthält in Zeile 9 700 Nullbytes hintereinander; so endet oft eine "
         "Datei, deren Speichern abgebrochen wurde. Dort ist sie keine Textdatei mit Messwerten."},
        {"nothing but NUL bytes", std::string(4096, '\0'),
         "Die Datei \"{}\" besteht aus Nullbytes; sie ist keine Textdatei mit Messwerten."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The returned path is both read and quoted in the expected message, so the message must
        // show the path exactly as it was passed in.
        const std::string name = dir.File("whole.csv", c.bytes);
        const Result<Observation> r = ReadMeasurementFile(name);
        EXPECT_FALSE(r.ok);
        std::string expected = c.message;
        // Only the first "{}" is replaced. A message without one makes find return npos, and
        // replace then throws std::out_of_range.
        expected.replace(expected.find("{}"), 2, name);
        EXPECT_EQ(r.message, expected);
        // As for bad lines, a rejected whole file returns nothing to draw.
        ExpectNothingReturned(r.value);
    }
}

// Names that lead nowhere, and names that are no text: each says what it is,
// the name shown with its control bytes and bytes that are no UTF-8 escaped.
TEST(BadInput, FileNamesThatAreNoFileSayWhy) {
    // Names that lead nowhere or hold bytes that are not printable UTF-8. The reader must say why
    // and show the name with such bytes escaped.
    TempDir dir;
    const std::string loop = dir.Path() + "/kreis.csv";
    // A relative symlink target is resolved against the link's own directory, so kreis.csv points
    // at itself and opening it runs into a link loop.
    std::filesystem::create_symlink("kreis.csv", loop);
    // Byte E4 followed by "t" is not valid UTF-8; this file exists with the default content, so
    // the final check sees that such a name is still read.
    const std::string latin1 = dir.File("Bl\xE4tter.csv", JoinLines(DefaultFileLines()));
    struct Case { const char* name; std::string file; std::string message; };
    // The expected names show the ESC byte and the byte E4 as \x1B and \xE4: two upper-case hex
    // digits after \x, in place of the raw byte.
    const Case cases[] = {
        {"a link to itself", loop, "\"" + loop + "\" verweist im Kreis auf sich selbst."},
        {"a name with an escape", dir.Path() + "/\x1B[31mrot.csv",
         "Die Datei \"" + dir.Path() + "/\\x1B[31mrot.csv\" gibt es nicht."},
        {"a name that is no UTF-8, missing", dir.Path() + "/fehlt\xE4.csv",
         "Die Datei \"" + dir.Path() + "/fehlt\\xE4.csv\" gibt es nicht."},
    };
    // All three names must fail, each with its own reason: a loop, or a file that does not exist.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Observation> r = ReadMeasurementFile(c.file);
        EXPECT_FALSE(r.ok);
        // The whole message is compared, escaping included, so a raw control byte in the message
        // fails the test.
        EXPECT_EQ(r.message, c.message);
    }
    // A name that is no UTF-8 is read all the same.
    EXPECT_TRUE(ReadMeasurementFile(latin1).ok);
}

// ---- dialogue answers, as the observation holds them ----

using Spoil = std::function<void(Observation&)>;
// A dialogue answer spoiled in the observation itself. spoil changes one field of a default
// observation; message is the exact text both entry points must give.
struct BadAnswer {
    const char* name;
    Spoil spoil;
    // Unlike file messages, these name the prompt and not a line and field, and they end with a
    // full stop.
    const char* message;
};

// Clocks here are hours.minutes. In "120 h 30 min", 21.472 is 21:47:12, and 26.12. 21:17:12 to
// 31.12. 21:47:12 is 5 days and 30 minutes. In "60 minutes", 7.60 reads as 7 h 60 min and is
// printed as 7.6.
const BadAnswer BadAnswers[] = {
    {"31 April", [](Observation& o) { o.StartDate = {31, 4, 2024}; },
     "Anfang des Bezugsintervalls: den 31.04.2024 gibt es nicht (der April hat 30 Tage)."},
    {"31 February, as once drawn", [](Observation& o) { o.StartDate = {31, 2, 2024}; },
     "Anfang des Bezugsintervalls: den 31.02.2024 gibt es nicht (der Februar 2024 hat 29 Tage)."},
    {"29 February of a common year", [](Observation& o) { o.EndDate = {29, 2, 2023}; },
     "Ende des Bezugsintervalls: den 29.02.2023 gibt es nicht (der Februar 2023 hat 28 Tage)."},
    {"day 32 of month 13", [](Observation& o) { o.InterestDate = {32, 13, 2015}; },
     "interessierender Zeitpunkt: den 32.13.2015 gibt es nicht (es gibt nur die Monate 1 bis "
     "12)."},
    {"all zeros", [](Observation& o) { o.StartDate = {0, 0, 0}; },
     "Anfang des Bezugsintervalls: den 00.00.0000 gibt es nicht (es gibt nur die Monate 1 bis "
     "12)."},
    {"a negative day", [](Observation& o) { o.EndDate = {-1, 12, 2015}; },
     "Ende des Bezugsintervalls: den -1.12.2015 gibt es nicht (die Tage eines Monats zählen ab "
     "1)."},
    {"a day skipped by the calendar reform", [](Observation& o) { o.InterestDate = {5, 10, 1582}; },
     "interessierender Zeitpunkt: den 05.10.1582 gibt es nicht (auf den 4. Oktober 1582 folgte "
     "der 15. Oktober 1582)."},
    {"end clock 25.3", [](Observation& o) { o.EndClock = 25.3L; },
     "Uhrzeit (MEZ) des Endes: 25.3 ist keine Uhrzeit; erlaubt sind 0.00 bis 24.00, Minuten "
     "unter 60."},
    {"start clock -1", [](Observation& o) { o.StartClock = -1; },
     "Uhrzeit (MEZ) des Anfangs: -1 ist keine Uhrzeit; erlaubt sind 0.00 bis 24.00, Minuten "
     "unter 60."},
    {"start clock 99.99", [](Observation& o) { o.StartClock = 99.99L; },
     "Uhrzeit (MEZ) des Anfangs: 99.99 ist keine Uhrzeit; erlaubt sind 0.00 bis 24.00, Minuten "
     "unter 60."},
    {"60 minutes", [](Observation& o) { o.InterestClock = 7.60L; },
     "Uhrzeit (MEZ) des interessierenden Zeitpunkts: 7.6 ist keine Uhrzeit; erlaubt sind 0.00 "
     "bis 24.00, Minuten unter 60."},
    {"past 24.00", [](Observation& o) { o.InterestClock = 24.01L; },
     "Uhrzeit (MEZ) des interessierenden Zeitpunkts: 24.01 ist keine Uhrzeit; erlaubt sind 0.00 "
     "bis 24.00, Minuten unter 60."},
    {"latitude 91", [](Observation& o) { o.LatDeg = 91; },
     "Die geographische Breite (91°) liegt nicht zwischen -90° und 90°."},
    {"latitude 1e308", [](Observation& o) { o.LatDeg = 1e308L; },
     "Die geographische Breite (1e+308°) liegt nicht zwischen -90° und 90°."},
    {"longitude -181", [](Observation& o) { o.LonDeg = -181; },
     "Die geographische Länge (-181°) liegt nicht zwischen -180° und 360°."},
    {"right ascension 1 below 0", [](Observation& o) { o.Measured1.Lon = -0.01L; },
     "Die Rektaszension der gemessenen Mondposition 1 (-0.01°) liegt nicht zwischen 0° und "
     "360°."},
    {"declination 2 of 1e9", [](Observation& o) { o.Measured2.Lat = 1e9L; },
     "Die Deklination der gemessenen Mondposition 2 (1000000000°) liegt nicht zwischen -90° und 90°."},
    {"right ascension 3 past 360", [](Observation& o) { o.Measured3.Lon = 360.5L; },
     "Die Rektaszension der gemessenen Mondposition 3 (360.5°) liegt nicht zwischen 0° und "
     "360°."},
    {"declination 3 of -1e4930", [](Observation& o) { o.Measured3.Lat = -1e4930L; },
     "Die Deklination der gemessenen Mondposition 3 (-1e+4930°) liegt nicht zwischen -90° und "
     "90°."},
    // 21:17:12 to 21:47:13 (47 13/60 minutes past 21 h)
    {"30 minutes 1 second", [](Observation& o) { o.EndDate = o.StartDate; o.EndClock = 21.47216666666666666667L; },
     "Das Bezugsintervall ist mit 30 Minuten 1 Sekunde zu kurz: es muss mindestens eine Stunde "
     "lang sein."},
    {"120 h 30 min", [](Observation& o) { o.EndDate = {31, 12, 2015}; o.EndClock = 21.472L; },
     "Das Bezugsintervall ist mit 120 Stunden 30 Minuten zu lang: höchstens 120 Stunden."},
    {"measured 2 equal to measured 1", [](Observation& o) { o.Measured2 = o.Measured1; },
     "Die gemessenen Mondpositionen 1 und 2 haben dieselbe Richtung; bitte zwei verschiedene "
     "Positionen eingeben."},
};

// The same spoiled observation goes to StudyObservation and ComputeParallax, so the two must check
// input alike and word the check alike.
TEST(BadInput, DialogueAnswersNamedWithThePrompt) {
    for (const BadAnswer& c : BadAnswers) {
        SCOPED_TRACE(c.name);
        Observation o = DefaultObservation();
        // Applied to a fresh default each time, so exactly one answer is wrong per case.
        c.spoil(o);
        const Result<Study> s = StudyObservation(o);
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.message, c.message);
        // ComputeParallax gets o after StudyObservation; a wrong result here also shows if the
        // study call altered the observation it was given.
        const Result<ParallaxResults> p = ComputeParallax(o);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.message, c.message);
    }
}

// The interval from 0.00 to 23.00 of the day, the instant of interest on it.
void InterestOnItsDay(Observation& o, const TCalDate& day, long double clock) {
    // The chained assignment puts the start, end and instant of interest on the same day.
    o.StartDate = o.EndDate = o.InterestDate = day;
    o.StartClock = 0;
    // The interval from 0.00 to 23.00 is shorter than 25 hours, so the chart runs to 25.00, that
    // is 1.00 the next day. This lets clock 24.00 lie inside it.
    o.EndClock = 23;
    o.InterestClock = clock;
}

// The bounds are inclusive: each value exactly at a limit must be accepted and give a study with
// only finite quantities.
TEST(BadInput, LimitsThemselvesAreAccepted) {
    struct Case { const char* name; Spoil change; };
    // "clock 23.599" is 23 h 59.9 min, minutes still under 60. The two calendar-reform days are
    // the last Julian and the first Gregorian date, on either side of the skipped days.
    const Case cases[] = {
        {"latitude 90", [](Observation& o) { o.LatDeg = 90; }},
        {"latitude -90", [](Observation& o) { o.LatDeg = -90; }},
        {"longitude -180", [](Observation& o) { o.LonDeg = -180; }},
        {"longitude 360", [](Observation& o) { o.LonDeg = 360; }},
        {"right ascension 0", [](Observation& o) { o.Measured3.Lon = 0; }},
        {"right ascension 360", [](Observation& o) { o.Measured3.Lon = 360; }},
        {"declination 90", [](Observation& o) { o.Measured1.Lat = 90; }},
        {"declination -90", [](Observation& o) { o.Measured3.Lat = -90; }},
        // The instant of interest is taken on a day whose whole interval it
        // lies in: from 0.00 to 23.00, the chart's 25 hours reaching past 24.00.
        {"clock 0.00", [](Observation& o) { InterestOnItsDay(o, o.InterestDate, 0); }},
        {"clock 24.00", [](Observation& o) { InterestOnItsDay(o, o.InterestDate, 24); }},
        {"clock 23.599", [](Observation& o) { InterestOnItsDay(o, o.InterestDate, 23.599L); }},
        {"29 February 2024", [](Observation& o) { InterestOnItsDay(o, {29, 2, 2024}, 12); }},
        {"4 October 1582", [](Observation& o) { InterestOnItsDay(o, {4, 10, 1582}, 12); }},
        {"15 October 1582", [](Observation& o) { InterestOnItsDay(o, {15, 10, 1582}, 12); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Observation o = DefaultObservation();
        // change edits a fresh default observation, so each case tests one limit on its own.
        c.change(o);
        const Result<Study> s = StudyObservation(o);
        ASSERT_TRUE(s.ok) << s.message;
        // Acceptance alone is not enough: a limit such as declination 90° must not drive any
        // derived quantity to infinity or NaN.
        EXPECT_EQ(FirstNonFinite(s.value), "");
    }
}

// ---- results that are not finite ----

TEST(BadInput, EveryDrawnQuantityIsCheckedForFiniteness) {
    // The unspoiled study must report nothing, so each case below is found only because of its one
    // spoiled value.
    const Result<Study> good = StudyObservation(DefaultObservation());
    ASSERT_TRUE(good.ok) << good.message;
    EXPECT_EQ(NonFiniteQuantity(good.value), "");

    // Infinity of long double and a quiet NaN; assigning either to a floating field keeps it
    // infinite or NaN.
    constexpr long double Inf = std::numeric_limits<long double>::infinity();
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    using Break = std::function<void(Study&)>;
    struct Case { const char* name; Break spoil; const char* what; };
    // what is the group name NonFiniteQuantity reports, not the field name. Several fields share a
    // group: RaMax and TrackDec both give "die Mondbahn".
    const Case cases[] = {
        {"a Julian date", [](Study& s) { s.Parallax.JdInterest = Inf; }, "die Julianischen Daten"},
        {"the computed basis", [](Study& s) { s.Parallax.CompW.Y = Inf; },
         "die berechneten Mondpositionen"},
        {"the measured rate", [](Study& s) { s.Parallax.MeasDecRate = -Inf; },
         "die gemessenen Mondpositionen"},
        {"the last sample of pass 3", [](Study& s) { s.Track.TrackDec[3][100] = NaN; },
         "die Mondbahn"},
        {"an extreme", [](Study& s) { s.Track.RaMax = Inf; }, "die Mondbahn"},
        {"the Sun's altitude", [](Study& s) { s.Track.SunAltitude[0] = NaN; },
         "die Höhen von Mond und Sonne"},
        {"the greatest step", [](Study& s) { s.Track.GreatestStep = Inf; },
         "die Winkelgeschwindigkeit"},
        {"the measured mean speed", [](Study& s) { s.Track.MeanMeasured = Inf; },
         "die Winkelgeschwindigkeit"},
        {"the true effect, last entry", [](Study& s) { s.Effects.TrueEffectDec[50] = Inf; },
         "der wahre parallaktische Effekt"},
        {"the angle effect at the instant of interest",
         [](Study& s) { s.Effects.AtInterest.AngleRa = Inf; },
         "der Effekt gegen die Winkelinterpolation"},
        {"the linear effect in declination, as the file of -1e4930 once gave",
         [](Study& s) { s.Effects.LinearEffectDec[7] = -Inf; },
         "der Effekt gegen die lineare Interpolation"},
        {"the measured deviation", [](Study& s) { s.Effects.MeasuredAtInterest.LinearDec = Inf; },
         "die gemessene Abweichung zum interessierenden Zeitpunkt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of the good study per case, so no spoiled value carries over to the next case.
        Study s = good.value;
        c.spoil(s);
        EXPECT_EQ(NonFiniteQuantity(s), c.what);
        // Both must see the value: NonFiniteQuantity, which the program uses, and FirstNonFinite
        // from the test helpers. Neither can then miss a field the other checks.
        EXPECT_NE(FirstNonFinite(s), "") << "the test's own list of values must see it too";
    }
    // Past the last sample nothing is drawn, and nothing is judged.
    Study s = good.value;
    // Index 101 lies one past the last sample, which the pass-3 case above spoils at index 100. A
    // NaN there is outside what is drawn.
    s.Track.TrackRa[2][101] = NaN;
    // Only samples up to the last one are judged, so a value past it must not make a good study
    // fail.
    EXPECT_EQ(NonFiniteQuantity(s), "");
}

}  // namespace
