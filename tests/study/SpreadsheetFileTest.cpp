// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement file as spreadsheets save it, files the reader must refuse
// rather than read one line off, and the program's own form read back.
//
// The variants are written by hand from what a German spreadsheet's CSV
// export writes: numbers with a decimal comma, dates with a two-digit year
// (TT.MM.JJ), clocks as typed, text cells in double quotes when "quote all
// text cells" is ticked, a row as wide as the widest (";" for an empty
// cell), LF or CR LF, UTF-8 with or without a byte order mark, or
// Windows-1252 ("ANSI").

#include <gtest/gtest.h>

#include "ObservationHelpers.h"
#include "study/InputChecks.h"

using namespace study_test;

namespace {

// The sample file as the program ships it, in the format's own form.
std::vector<std::string> CanonicalLines() { return DefaultFileLines(); }

// Reads the file, then studies the observation it yields. Both steps use EXPECT rather than
// ASSERT, so a failed read or study is recorded and the test goes on with whatever value the
// failed result carries, letting the caller's comparison report the difference as well.
Study StudyOfFile(const std::string& path) {
    const Result<Observation> o = ReadMeasurementFile(path);
    EXPECT_TRUE(o.ok) << o.message;
    const Result<Study> s = StudyObservation(o.value);
    EXPECT_TRUE(s.ok) << s.message;
    return s.value;
}

// Every number of both studies, to the last bit; the file names differ.
void ExpectSameStudy(const Study& a, const Study& b) { ExpectIdentical(a, b); }

// Appends `end` after every line, the last one included, so the text always ends with a
// terminator: Lines({"a", "b"}, "\r\n") gives "a\r\nb\r\n". An empty list gives an empty string.
std::string Lines(std::initializer_list<const char*> lines, const char* end = "\n") {
    std::string text;
    for (const char* l : lines) text += std::string(l) + end;
    return text;
}

// Each variant must give the canonical study to the last bit. A reader that rounded a decimal
// comma differently, or shifted a line, would change some number and fail here.
TEST(SpreadsheetFile, VariantsGiveTheStudyOfTheCanonicalFile) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Points the cases hold: a doubled quote inside a quoted cell, quoted numbers when the comma
    // is the separator, trailing empty cells (the last line of the wide-rows case has two), rows
    // of only separators, and a stray byte after the first number in the Windows-1252 case. The
    // reader must pass over all of these for the study to match.
    const Case cases[] = {
        {"decimal commas",
         Lines({"Messwerte zur Mondparallaxe", "Beobachtung", "geogr. Breite;geogr. Länge",
                "48,93;8,95", "Datum;Uhrzeit (MEZ)", "26.12.2015;21:17:12", "27.12.2015;07:11:18",
                "27.12.2015;22:11:54", "gemessene Mondpositionen", "Rektaszension;Deklination",
                "113,38;16,67", "117,87;15,84", "127,67;14,57"})},
        // 15 is 2015: two-digit years stand for 1930 to 2029
        {"two-digit years and one-digit hours",
         Lines({"Messwerte zur Mondparallaxe", "Beobachtung", "geogr. Breite;geogr. Länge",
                "48,93;8,95", "Datum;Uhrzeit (MEZ)", "26.12.15;21:17:12", "27.12.15;7:11:18",
                "27.12.15;22:11:54", "gemessene Mondpositionen", "Rektaszension;Deklination",
                "113,38;16,67", "117,87;15,84", "127,67;14,57"})},
        {"one-digit day and month, ISO dates",
         Lines({"Messwerte zur Mondparallaxe", "Beobachtung", "geogr. Breite;geogr. Länge",
                "48.93;8.95", "Datum;Uhrzeit (MEZ)", "2015-12-26;21:17:12", "27.12.2015;07:11:18",
                "2015-12-27;22:11:54", "gemessene Mondpositionen", "Rektaszension;Deklination",
                "113.38;16.67", "117.87;15.84", "127.67;14.57"})},
        {"quote all text cells",
         Lines({"\"Messwerte zur Mondparallaxe\"", "\"Beobachtung vom \"\"26.\"\" an\"",
                "\"geogr. Breite\";\"geogr. Länge\"", "\"48.93\";\"8.95\"",
                "\"Datum\";\"Uhrzeit (MEZ)\"", "26.12.15;21:17:12", "27.12.15;07:11:18",
                "27.12.15;22:11:54", "\"gemessene Mondpositionen\"",
                "\"Rektaszension\";\"Deklination\"", "\"113.38\";\"16.67\"",
                "\"117.87\";\"15.84\"", "\"127.67\";\"14.57\""})},
        {"tab as separator",
         Lines({"Messwerte zur Mondparallaxe", "Beobachtung", "geogr. Breite\tgeogr. Länge",
                "48,93\t8,95", "Datum\tUhrzeit (MEZ)", "26.12.15\t21:17:12", "27.12.15\t07:11:18",
                "27.12.15\t22:11:54", "gemessene Mondpositionen", "Rektaszension\tDeklination",
                "113,38\t16,67", "117,87\t15,84", "127,67\t14,57"})},
        // a number with a decimal comma is quoted, as it holds the separator
        {"comma as separator",
         Lines({"Messwerte zur Mondparallaxe", "Beobachtung", "geogr. Breite,geogr. Länge",
                "\"48,93\",\"8,95\"", "Datum,Uhrzeit (MEZ)", "26.12.15,21:17:12",
                "27.12.15,07:11:18", "27.12.15,22:11:54", "gemessene Mondpositionen",
                "Rektaszension,Deklination", "\"113,38\",\"16,67\"", "\"117,87\",\"15,84\"",
                "\"127,67\",\"14,57\""})},
        {"comma as separator, decimal points",
         Lines({"Messwerte zur Mondparallaxe", "Beobachtung", "geogr. Breite,geogr. Länge",
                "48.93,8.95", "Datum,Uhrzeit (MEZ)", "26.12.2015,21:17:12", "27.12.2015,07:11:18",
                "27.12.2015,22:11:54", "gemessene Mondpositionen", "Rektaszension,Deklination",
                "113.38,16.67", "117.87,15.84", "127.67,14.57"})},
        {"rows as wide as the widest, CR LF",
         Lines({"Messwerte zur Mondparallaxe;;", "Beobachtung;;", "geogr. Breite;geogr. Länge;",
                "48,93;8,95;", "Datum;Uhrzeit (MEZ);", "26.12.15;21:17:12;", "27.12.15;07:11:18;",
                "27.12.15;22:11:54;", "gemessene Mondpositionen;;", "Rektaszension;Deklination;",
                "113,38;16,67;", "117,87;15,84;", "127,67;14,57;;"},
               "\r\n")},
        {"empty rows inside and at the end",
         Lines({"Messwerte zur Mondparallaxe", "", "Beobachtung", "geogr. Breite;geogr. Länge",
                "48,93;8,95", ";", "Datum;Uhrzeit (MEZ)", "26.12.15;21:17:12", ";;",
                "27.12.15;07:11:18", "27.12.15;22:11:54", "", "gemessene Mondpositionen",
                "Rektaszension;Deklination", "113,38;16,67", "117,87;15,84", "127,67;14,57", ";",
                "", ";;"},
               "\r\n")},
        {"UTF-8 with byte order mark",
         "\xEF\xBB\xBF" + Lines({"Messwerte zur Mondparallaxe", "Beobachtung über 25 h",
                                 "geogr. Breite;geogr. Länge (°)", "48,93;8,95",
                                 "Datum;Uhrzeit (MEZ)", "26.12.15;21:17:12", "27.12.15;07:11:18",
                                 "27.12.15;22:11:54", "gemessene Mondpositionen",
                                 "Rektaszension (°);Deklination (°)", "113,38;16,67",
                                 "117,87;15,84", "127,67;14,57"},
                                "\r\n")},
        {"Windows-1252",
         Lines({"Messwerte zur Mondparallaxe", "Beobachtung \xFC" "ber 25 h",
                "geogr. Breite;geogr. L\xE4nge (\xB0)", "48,93;8,95", "Datum;Uhrzeit (MEZ)",
                "26.12.15;21:17:12", "27.12.15;07:11:18", "27.12.15;22:11:54",
                "gemessene Mondpositionen", "Rektaszension (\xB0);Deklination (\xB0)",
                "113,38\xA0;16,67", "117,87;15,84", "127,67;14,57"},
               "\r\n")},
    };
    // The canonical study is computed once from the format's own lines; every variant below is
    // compared with it.
    TempDir dir;
    const Study canonical = StudyOfFile(dir.File("canonical.csv", JoinLines(CanonicalLines())));
    // Each variant is written under the same name; on a mismatch, SCOPED_TRACE names the case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Study variant = StudyOfFile(dir.File("variant.csv", c.bytes));
        ExpectSameStudy(variant, canonical);
    }
}

// A reading in hours.minutes: 13.8 s is 0.23 min, so 21:17:13,8 is 17.23 min past 21 h, typed
// 21.1723. The reader must produce exactly those bits, not 21 + 17.23/60.
TEST(SpreadsheetFile, ClocksWithoutSecondsOrWithAFraction) {
    // Each clock against the same instant written hh:mm:ss or as the reading
    // hours.minutes: 21:17 is 21 h 17 min; 21:17:13,8 is 17.23 min past 21 h.
    struct Case {
        const char* name;
        // Replaces the sixth line of the file, the start date and clock.
        const char* line6;
        // The clock as the dialogue would take it, in hours.minutes form; it is compared bit for
        // bit.
        long double reading;  // typed as the dialogue would take it
    };
    const Case cases[] = {
        {"hh:mm", "26.12.2015;21:17", 21.17L},
        {"h:mm", "26.12.2015;9:05", 9.05L},
        {"seconds with a decimal comma", "26.12.2015;21:17:13,8", 21.1723L},
        {"seconds with a decimal point", "26.12.2015;21:17:13.8", 21.1723L},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = DefaultFileLines();
        lines[5] = c.line6;
        const Result<Observation> r = ReadMeasurementFile(dir.File("clock.csv", JoinLines(lines)));
        // ASSERT ends the whole test at the first case that fails to read, since r.value would be
        // meaningless then.
        ASSERT_TRUE(r.ok) << r.message;
        // the same bits as the reading typed
        EXPECT_TRUE(SameBits(r.value.StartClock, c.reading)) << r.value.StartClock;
    }
}

// Fields in hours must come out in degrees at 15° to the hour. 7h 33m 31,2s is 7 + 0.55 + 0.0086…
// = 7.558666… h, × 15 = 113.38°. 7h 33,52m gives the same, since 33.52/60 = 0.558666…. A bare
// number with no unit is taken as degrees.
TEST(SpreadsheetFile, RightAscensionInHours) {
    // 15° to the hour: 7h 33m 31.2s = 7.558666… h = 113.38°; 8,5h = 127.5°;
    // 7h 51m 28,8s = 7.858 h = 117.87°.
    struct Case {
        const char* field;
        long double degrees;
    };
    const Case cases[] = {
        {"7h 33m 31,2s", 113.38L},   {"7h33m31.2s", 113.38L}, {"7h 33,52m", 113.38L},
        {"8,5h", 127.5L},            {"8.5 h", 127.5L},       {"7h 51m 28,8s", 117.87L},
        {"0h", 0.0L},                {"24h", 360.0L},         {"113,38", 113.38L},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        auto lines = DefaultFileLines();
        // Only the right ascension field changes; the declination stays as in the default file, so
        // any difference in the result comes from the field alone.
        lines[11] = std::string(c.field) + ";15.84";
        const Result<Observation> r = ReadMeasurementFile(dir.File("ra.csv", JoinLines(lines)));
        ASSERT_TRUE(r.ok) << r.message;
        // A near rather than exact comparison, because the hours-to-degrees arithmetic is not
        // exact in binary.
        EXPECT_NEAR_L(r.value.Measured3.Lon, c.degrees, 1e-13L);
        // The text is kept exactly as typed, spaces and decimal comma included.
        EXPECT_EQ(r.value.Ra3Text, c.field) << "the dialogue offers the field as written";
    }
}

// A file one step off the format, with the exact German message the reader must give. A "{}" in
// the message stands for the file's path.
struct NearMiss {
    const char* name;
    std::vector<std::string> lines;
    const char* message;
};

// `line` counts from 1, as the reader's messages do. The vector is taken by value, so the base
// lines stay unchanged.
std::vector<std::string> With(std::vector<std::string> lines, int line, const std::string& text) {
    lines[line - 1] = text;
    return lines;
}
// `text` becomes line `before` (counted from 1), and the lines from there on move down by one.
std::vector<std::string> Inserted(std::vector<std::string> lines, int before, const std::string& text) {
    lines.insert(lines.begin() + (before - 1), text);
    return lines;
}
// Removes line `line`, counted from 1, so each later line moves up by one.
std::vector<std::string> Without(std::vector<std::string> lines, int line) {
    lines.erase(lines.begin() + (line - 1));
    return lines;
}

TEST(SpreadsheetFile, NearMissesAreNamedNeverReadOneLineOff) {
    const auto base = DefaultFileLines();
    const NearMiss cases[] = {
        {"an extra heading at the top", Inserted(base, 1, "Klasse 10b"),
         "Zeile 4 sollte Breite;Länge enthalten, dort steht „geogr. Breite;geogr. Laenge“"},
        {"an extra heading above the instants", Inserted(base, 6, "Zeitpunkte"),
         "Zeile 6 sollte Datum;Uhrzeit des Anfangs enthalten, dort steht „Zeitpunkte“"},
        {"a heading missing above the positions", Without(base, 10),
         "Zeile 10 sollte eine Überschrift enthalten, dort steht „113.38;16.67“; fehlt darüber "
         "eine Zeile?"},
        {"the instant of interest missing", Without(base, 7),
         "Zeile 8 sollte Datum;Uhrzeit des Endes enthalten, dort steht „gemessene Mondpositionen“"},
        {"the headings missing", std::vector<std::string>(base.begin() + 3, base.end()),
         "Zeile 1 sollte eine Überschrift enthalten, dort steht „48.93;8.95“; fehlt darüber eine "
         "Zeile?"},
        // a missing heading and an extra position would shift silently
        {"a heading missing, a line too many at the end",
         Inserted(Without(base, 9), 13, "120.00;15.50"),
         "Zeile 10 sollte eine Überschrift enthalten, dort steht „113.38;16.67“; fehlt darüber "
         "eine Zeile?"},
        {"the last line missing", Without(base, 13),
         "Zeile 13 fehlt: die Datei \"{}\" hat nur 12 Zeilen, erwartet werden 13."},
        // calendar fact: April has 30 days
        {"31.04.15", With(base, 6, "31.04.15;21:17:12"),
         "Zeile 6, 1. Feld: den 31.04.2015 gibt es nicht (der April hat 30 Tage); zweistellige "
         "Jahreszahlen stehen für 1930 bis 2029"},
        {"7h 75m", With(base, 11, "7h 75m;16.67"),
         "Zeile 11, 1. Feld: \"7h 75m\" ist keine Rektaszension; Minuten und Sekunden müssen unter "
         "60 liegen"},
        {"25h", With(base, 11, "25h;16.67"),
         "Zeile 11, 1. Feld: die Rektaszension \"25h\" liegt nicht zwischen 0h und 24h"},
        {"hours without a unit after the minutes", With(base, 11, "7h 33;16.67"),
         "Zeile 11, 1. Feld: \"7h 33\" ist keine Rektaszension; erwartet werden Grad (113.38) oder "
         "Stunden mit Einheiten (7h 33m 31s, 7h33,5m, 7,558h)"},
        {"decimal commas, comma separator, no quotes", With(base, 4, "48,93,8,95"),
         "Zeile 4: 4 Felder gefunden, erwartet werden zwei durch \",\" getrennte Felder: "
         "\"48,93,8,95\"; eine Zahl mit Dezimalkomma gehört hier in Anführungszeichen"},
        // both fields wrong, but values: the first is named, not the line
        {"31 April and 25 h", With(base, 6, "31.04.2024;25:00"),
         "Zeile 6, 1. Feld: den 31.04.2024 gibt es nicht (der April hat 30 Tage)"},
        {"21:60", With(base, 8, "27.12.2015;21:60"),
         "Zeile 8, 2. Feld: \"21:60\" ist keine Uhrzeit; erlaubt sind 00:00:00 bis 24:00:00, "
         "Minuten und Sekunden unter 60"},
    };
    TempDir dir;
    for (const NearMiss& c : cases) {
        SCOPED_TRACE(c.name);
        // The lines are copied because the comma case rewrites them.
        std::vector<std::string> lines = c.lines;
        // the comma case: every line written with "," as a spreadsheet would
        if (std::string(c.name).find("comma separator") != std::string::npos)
            for (std::string& l : lines)
                for (char& ch : l)
                    if (ch == ';') ch = ',';
        // The file's path is only known once it is written, so it is put into the expected message
        // afterwards.
        const std::string name = dir.File("near.csv", JoinLines(lines));
        const Result<Observation> r = ReadMeasurementFile(name);
        EXPECT_FALSE(r.ok);
        std::string expected = c.message;
        // Only the last-line-missing message holds "{}". The others are compared as written.
        const auto at = expected.find("{}");
        if (at != std::string::npos) expected.replace(at, 2, name);
        EXPECT_EQ(r.message, expected);
        // A failed read must leave the returned observation empty, so no caller can take a partial
        // value.
        ExpectNothingReturned(r.value);
    }
}

// The reader skips empty rows but counts them, so a message names the line as an editor shows it.
TEST(SpreadsheetFile, LineNumbersAreTheFilesOwn) {
    // Two empty rows before the site: its line is the sixth of the file.
    auto lines = DefaultFileLines();
    lines.insert(lines.begin() + 1, ";;");
    lines.insert(lines.begin() + 1, "");
    lines[5] = "91;8.95";
    TempDir dir;
    const Result<Observation> r = ReadMeasurementFile(dir.File("numbers.csv", JoinLines(lines)));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message,
              "Zeile 6, 1. Feld: die geographische Breite \"91\" liegt nicht zwischen -90° und 90°");
}

// Observations the program may hold: typed in the dialogue (readings with
// few decimals), read from files (clocks whose seconds are no finite decimal
// of a minute), extreme but accepted values.
std::vector<Observation> ObservationsToWrite(const TempDir& dir) {
    // A mix meant to test writing. Some values have no short decimal (1/3, 12.3456789), some sit
    // at range edges (-89.999, 359.99999, 24:00), one is a signed zero (-0.0), and one uses
    // another frame (J2000). The written text must carry all of them back bit for bit.
    std::vector<Observation> all;
    all.push_back(DefaultObservation());
    Observation typed = DefaultObservation();
    typed.LatDeg = -33.8688L;
    typed.LonDeg = 151.2093L;
    typed.StartClock = 0.0L;
    typed.EndClock = 23.5999L;  // 23 h 59.99 min
    typed.InterestClock = 12.3456789L;
    typed.Measured1 = {0, 0.0L, -89.999L};
    typed.Measured2 = {0, 359.99999L, 1e-7L};
    typed.Measured3 = {0, 1.0L / 3.0L, -0.0L};
    typed.Frame = Equinox::J2000;
    all.push_back(typed);
    Observation old = DefaultObservation();
    // 4 and 15 October 1582 lie on both sides of the 1582 calendar change; the start clock is
    // 24:00, which the reader accepts.
    old.StartDate = {4, 10, 1582};
    old.EndDate = {15, 10, 1582};
    old.InterestDate = {15, 10, 1582};
    old.StartClock = 24.0L;
    all.push_back(old);
    Observation early = DefaultObservation();
    early.StartDate = {1, 1, 800};
    early.EndDate = {2, 1, 800};
    early.InterestDate = {2, 1, 800};
    all.push_back(early);
    auto lines = DefaultFileLines();
    // 7 s is 0.11666… min, so this clock has no finite hours.minutes reading. The seconds 18,25 on
    // the next line and the right ascension 7h 33m 31s (7.558611… h, 113.379166…°) likewise leave
    // no short decimal.
    lines[5] = "26.12.2015;21:17:07";  // 7 s = 0.1166… min: no finite decimal
    lines[6] = "27.12.2015;07:11:18,25";
    lines[10] = "7h 33m 31s;16.67";
    const Result<Observation> read = ReadMeasurementFile(dir.File("read.csv", JoinLines(lines)));
    // EXPECT, so a failed read still adds its value and the round trip below shows the damage.
    EXPECT_TRUE(read.ok) << read.message;
    all.push_back(read.value);
    return all;
}

// Writing and reading back must return each observation unchanged, and writing the result again
// must give the same bytes, so the written text is a fixed point of the round trip.
TEST(MeasurementFileWriting, ReadBackGivesTheSameObservationBitForBit) {
    TempDir dir;
    int k = 0;
    for (const Observation& o : ObservationsToWrite(dir)) {
        SCOPED_TRACE("observation " + std::to_string(k++));
        const std::string text = MeasurementFileText(o);
        const Result<Observation> back = ReadMeasurementFile(dir.File("written.csv", text));
        ASSERT_TRUE(back.ok) << back.message << "\n" << text;
        ExpectIdentical(back.value, o);
        EXPECT_EQ(back.value.Frame, o.Frame);
        // and written again, the same bytes
        EXPECT_EQ(MeasurementFileText(back.value), text);
    }
}

// The whole text is compared at once, so any change to a heading, separator, number format or
// final newline shows here.
TEST(MeasurementFileWriting, TheDefaultObservationAsTheSampleFileHasIt) {
    // The lines of the shipped sample file; headings are the program's own.
    const std::string text = MeasurementFileText(DefaultObservation());
    const std::string expected =
        "Messwerte zur Mondparallaxe\n"
        "Beobachtung vom 26.12.2015 bis 27.12.2015\n"
        "Beobachtungsort: geogr. Breite;geogr. Länge (Grad)\n"
        "48.93;8.95\n"
        "Zeitpunkte: Datum;Uhrzeit (MEZ)\n"
        "26.12.2015;21:17:12\n"
        "27.12.2015;07:11:18\n"
        "27.12.2015;22:11:54\n"
        "gemessene Mondpositionen\n"
        "Rektaszension;Deklination (Grad)\n"
        "113.38;16.67\n"
        "117.87;15.84\n"
        "127.67;14.57\n";
    EXPECT_EQ(text, expected);
}

// Only the default observation: its study from the written file must equal, to the last bit, the
// study of the observation as typed.
TEST(MeasurementFileWriting, StudyFromTheWrittenFileIsTheSame) {
    TempDir dir;
    const Observation o = ObservationsToWrite(dir)[0];
    const Result<Study> typed = StudyObservation(o);
    ASSERT_TRUE(typed.ok) << typed.message;
    const Study written = StudyOfFile(dir.File("study.csv", MeasurementFileText(o)));
    ExpectIdentical(written, typed.value);
}

}  // namespace
