// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>

#include "ObservationHelpers.h"
#include "study/NumberTexts.h"
#include "tests/support/ShippedData.h"

using namespace study_test;

namespace {

// The numbers of DefaultObservation(); a file's clocks come through hh:mm:ss
// and may differ from the typed readings in the last bits.
void ExpectDefaultValues(const Observation& o) {
    const NamedReals read = Reals(o), expected = Reals(DefaultObservation());
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t k = 0; k < read.size(); ++k)
        EXPECT_NEAR_L(read[k].second, expected[k].second, 1e-15L) << read[k].first;
}

// The texts of DefaultObservation(), but the clocks as formatted with code 2.3
// (a field of 2 + 3 + 2 = 7 characters, so the blanks in front belong to the
// text) and the file's own name.
void ExpectDefaultTexts(const Observation& o, const std::string& name) {
    Observation expected = DefaultObservation();
    expected.StartClockText = " 21.172";
    expected.InterestClockText = "  7.113";
    expected.EndClockText = " 22.119";
    expected.MeasurementFileName = name;
    ExpectSameTexts(Texts(o), Texts(expected));
}

TEST(MeasurementFile, DefaultFileLinesReadBackToTheDefaultObservation) {
    TempDir dir;
    const std::string name = dir.File("default.csv", JoinLines(DefaultFileLines()));
    const Result<Observation> r = ReadMeasurementFile(name);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(r.message.empty());
    ExpectDefaultValues(r.value);
    ExpectDefaultTexts(r.value, name);
    // the clock texts are the readings formatted as the dialogue shows them
    EXPECT_EQ(r.value.StartClockText, FormatReal(r.value.StartClock, 2.3L));
    EXPECT_EQ(r.value.EndClockText, FormatReal(r.value.EndClock, 2.3L));
}

TEST(MeasurementFile, SampleFileShippedWithTheProgram) {
    const auto sample = testsupport::ShippedData("MesswerteMondparallaxe.csv");
    const Result<Observation> r = ReadMeasurementFile(sample.string());
    ASSERT_TRUE(r.ok) << r.message;
    ExpectDefaultValues(r.value);
    ExpectDefaultTexts(r.value, sample.string());

    // It computes like the default the dialogue offers.
    const Result<ParallaxResults> fromFile = ComputeParallax(r.value);
    const Result<ParallaxResults> typed = ComputeParallax(DefaultObservation());
    ASSERT_TRUE(fromFile.ok && typed.ok);
    const NamedReals a = Reals(fromFile.value), b = Reals(typed.value);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k)
        // the clocks differ from the typed ones by a few units in the last place
        EXPECT_NEAR_L(a[k].second, b[k].second, 1e-9L) << a[k].first;
    EXPECT_EQ(fromFile.value.SpanHours, 25);
    EXPECT_NEAR_L(fromFile.value.MeasOmega, typed.value.MeasOmega, 1e-15L);
}

struct Field {
    std::string text;
    long double value;
};
using LineFields = std::array<Field, 2>;

// The two fields an observation took from a line of the file.
LineFields FieldsOfLine(const Observation& o, int line) {
    switch (line) {
        case 4: return {{{o.LatText, o.LatDeg}, {o.LonText, o.LonDeg}}};
        case 11: return {{{o.Ra1Text, o.Measured1.Lon}, {o.Dec1Text, o.Measured1.Lat}}};
        case 12: return {{{o.Ra3Text, o.Measured3.Lon}, {o.Dec3Text, o.Measured3.Lat}}};
        default: return {{{o.Ra2Text, o.Measured2.Lon}, {o.Dec2Text, o.Measured2.Lat}}};
    }
}

TEST(MeasurementFile, SiteAndPositionTextsAreTheFileFields) {
    struct Case {
        const char* name;
        int line;  // 4 the site, 11 to 13 the positions at start, interest and end
        const char* content;
        const char* firstText;
        const char* secondText;
        long double first, second;
    };
    const Case cases[] = {
        {"Berlin", 4, "52.52;13.40", "52.52", "13.40", 52.52L, 13.4L},
        {"blanks and tabs around the fields", 4, " -33.9 ;\t-70.6\t", "-33.9", "-70.6", -33.9L,
         -70.6L},
        {"empty fields at the end", 4, "48.93;8.95;;", "48.93", "8.95", 48.93L, 8.95L},
        {"position 1 from line 11", 11, "350.5;-2.25", "350.5", "-2.25", 350.5L, -2.25L},
        {"position 3 from line 12", 12, "0.75;.5", "0.75", ".5", 0.75L, 0.5L},
        {"position 2 from line 13", 13, "12.;-0", "12.", "-0", 12, 0},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = DefaultFileLines();
        lines[c.line - 1] = c.content;
        const Result<Observation> r = ReadMeasurementFile(dir.File("site.csv", JoinLines(lines)));
        ASSERT_TRUE(r.ok) << r.message;
        const LineFields fields = FieldsOfLine(r.value, c.line);
        EXPECT_EQ(fields[0].text, c.firstText);
        EXPECT_EQ(fields[1].text, c.secondText);
        EXPECT_NEAR_L(fields[0].value, c.first, 1e-15L);
        EXPECT_NEAR_L(fields[1].value, c.second, 1e-15L);
    }
}

TEST(MeasurementFile, ReadingTwiceGivesTheSameObservation) {
    TempDir dir;
    const std::string name = dir.File("twice.csv", JoinLines(DefaultFileLines()));
    const Result<Observation> first = ReadMeasurementFile(name);
    const Result<Observation> second = ReadMeasurementFile(name);
    ASSERT_TRUE(first.ok && second.ok);
    ExpectIdentical(first.value, second.value);
    ExpectSameTexts(Texts(first.value), Texts(second.value));
}

TEST(MeasurementFile, LineEndsBomEncodingsAndBlanksAccepted) {
    auto lines = DefaultFileLines();
    struct Case { const char* name; std::string bytes; };
    auto withHeader = [&](const std::string& header, const std::string& end) {
        auto l = lines;
        l[0] = header;
        l[2] = header;
        return JoinLines(l, end);
    };
    auto spaced = lines;
    spaced[3] = " 48.93 ;\t8.95\t";
    spaced[5] = "26.12.2015 ; 21:17:12 ";
    spaced[10] = "113.38;16.67 ";
    auto spreadsheet = lines;  // every row as wide as the widest
    for (auto& l : spreadsheet) l += ";;";
    std::string noFinalEnd = JoinLines(lines);
    noFinalEnd.pop_back();
    const Case cases[] = {
        {"LF", JoinLines(lines)},
        {"CRLF", JoinLines(lines, "\r\n")},
        {"lone CR", JoinLines(lines, "\r")},
        {"last line without line end", noFinalEnd},
        {"UTF-8 BOM, CRLF, UTF-8 header", "\xEF\xBB\xBF" + withHeader("Messwerte f\xC3\xBCr 48\xC2\xB0", "\r\n")},
        {"Windows-1252 header, CRLF", withHeader("Messwerte f\xFCr 48\xB0 N\xF6rdl. Breite", "\r\n")},
        {"BOM and Windows-1252 header", "\xEF\xBB\xBF" + withHeader("Gr\xF6\xDF" "e;\x80", "\r\n")},
        {"blanks and tabs around fields", JoinLines(spaced)},
        {"empty fields at the ends of the lines", JoinLines(spreadsheet, "\r\n")},
        {"lines after 13", JoinLines(lines) + "noch eine Zeile;x\n\n;;;\n"},
        // a long tail is not read, whatever it holds (here: cut UTF-8)
        {"two megabytes after line 13", JoinLines(lines) + std::string(2u << 20, '\xC3')},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = dir.File("accepted.csv", c.bytes);
        const Result<Observation> r = ReadMeasurementFile(name);
        ASSERT_TRUE(r.ok) << r.message;
        ExpectDefaultValues(r.value);
        ExpectDefaultTexts(r.value, name);
    }
}

TEST(MeasurementFile, EveryDayAndClockReadingThatExists) {
    struct Case {
        const char* name;
        int line;  // 6 start, 7 interest, 8 end
        const char* content;
        TCalDate date;
        long double reading;  // hours.minutes, worked by hand
        const char* clockText;
    };
    // Calendar facts: 2024 and 1600 are leap years (divisible by 4, and 1600
    // by 400); 1500 is one in the Julian calendar, used before 15 October
    // 1582, which followed 4 October 1582.
    const Case cases[] = {
        {"one-digit hour as spreadsheets write it", 7, "27.12.2015;7:11:18", {27, 12, 2015},
         7.113L, "  7.113"},
        {"midnight at the start of the day", 7, "27.12.2015;00:00:00", {27, 12, 2015}, 0, "  0.000"},
        {"midnight at the end of the day", 7, "27.12.2015;24:00:00", {27, 12, 2015}, 24, " 24.000"},
        // 59 min 30 s are 59.5 minutes
        {"half a minute before midnight", 7, "27.12.2015;23:59:30", {27, 12, 2015}, 23.595L,
         " 23.595"},
        {"29 February of a leap year", 7, "29.02.2024;12:00:00", {29, 2, 2024}, 12, " 12.000"},
        {"29 February 1600", 7, "29.02.1600;12:00:00", {29, 2, 1600}, 12, " 12.000"},
        {"29 February 1500, Julian", 7, "29.02.1500;12:00:00", {29, 2, 1500}, 12, " 12.000"},
        {"the last Julian day", 7, "04.10.1582;12:00:00", {4, 10, 1582}, 12, " 12.000"},
        {"the first Gregorian day", 7, "15.10.1582;12:00:00", {15, 10, 1582}, 12, " 12.000"},
        // The interval is now checked as the file is read: the day before
        // starts it, so that it stays within 120 hours.
        {"31 December", 8, "31.12.2015;22:11:54", {31, 12, 2015}, 22.119L, " 22.119"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = DefaultFileLines();
        lines[c.line - 1] = c.content;
        if (c.line == 7) {
            // The interval from 0:00 to 23:00 of that day: the instant of
            // interest lies within the 25 hours from its start.
            const std::string day = std::string(c.content).substr(0, 10);
            lines[5] = day + ";00:00:00";
            lines[7] = day + ";23:00:00";
        }
        if (c.line == 8) {
            lines[5] = "30.12.2015;21:17:12";
            lines[6] = "31.12.2015;07:11:18";
        }
        const Result<Observation> r = ReadMeasurementFile(dir.File("day.csv", JoinLines(lines)));
        ASSERT_TRUE(r.ok) << r.message;
        const Observation& o = r.value;
        const TCalDate& date = c.line == 7 ? o.InterestDate : o.EndDate;
        const long double reading = c.line == 7 ? o.InterestClock : o.EndClock;
        const std::string& text = c.line == 7 ? o.InterestClockText : o.EndClockText;
        EXPECT_TRUE(SameDate(date, c.date));
        EXPECT_NEAR(reading, c.reading, 1e-15L);
        EXPECT_EQ(text, c.clockText);
    }
}

TEST(MeasurementFile, NoBreakSpacesAreBlanks) {
    // Spreadsheets write U+00A0 after numbers; Windows-1252 has it as byte A0.
    struct Case { const char* name; std::string line4, line6, line11, end; };
    const Case cases[] = {
        {"UTF-8", "48.93\xC2\xA0;\xC2\xA0" "8.95", "26.12.2015\xC2\xA0;21:17:12\xC2\xA0",
         "113.38;16.67\xC2\xA0;\xC2\xA0;", "\n"},
        {"Windows-1252", "48.93\xA0;\xA0" "8.95", "26.12.2015\xA0;21:17:12\xA0",
         "113.38;16.67\xA0;\xA0;", "\r\n"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = DefaultFileLines();
        lines[3] = c.line4;
        lines[5] = c.line6;
        lines[10] = c.line11;
        const std::string name = dir.File("nbsp.csv", JoinLines(lines, c.end));
        const Result<Observation> r = ReadMeasurementFile(name);
        ASSERT_TRUE(r.ok) << r.message;
        ExpectDefaultValues(r.value);
        ExpectDefaultTexts(r.value, name);
    }
}

// The whole file is read: a spreadsheet that pads its rows with ";;;;" may
// put a further measurement megabytes in, and it is never lost. Beyond the
// limit the file is refused, naming the limit and the line where reading
// stopped (it used to be cut silently after 1 MiB).
TEST(MeasurementFile, TheWholeFileIsReadOrRefusedWithWhereReadingStopped) {
    const std::size_t limit = std::size_t{32} << 20;
    TempDir dir;
    // 2 MiB of padded rows, then a further measurement within the interval.
    std::string padded = JoinLines(DefaultFileLines());
    const std::string row = std::string(1023, ';') + "\n";
    for (int k = 0; k < 2048; ++k) padded += row;
    const std::string further = "27.12.2015;10:00:00;120.1;15.5\n";
    const Result<Observation> r = ReadMeasurementFile(dir.File("padded.csv", padded + further));
    ASSERT_TRUE(r.ok) << r.message;
    ExpectDefaultValues(r.value);
    ASSERT_EQ(r.value.Further.size(), 1u);
    EXPECT_EQ(r.value.Further[0].Line, 13 + 2048 + 1);

    // Exactly the limit is read; one byte more is refused. The 13 lines and
    // the padding take 13 + n lines: reading stops in the line after them.
    std::string exact = JoinLines(DefaultFileLines());
    const std::size_t rows = (limit - exact.size()) / row.size();
    for (std::size_t k = 0; k < rows; ++k) exact += row;
    exact += std::string(limit - exact.size(), ';');
    ASSERT_EQ(exact.size(), limit);
    const Result<Observation> whole = ReadMeasurementFile(dir.File("exact.csv", exact));
    ASSERT_TRUE(whole.ok) << whole.message;
    const std::string larger = dir.File("larger.csv", exact + "1");
    const Result<Observation> refused = ReadMeasurementFile(larger);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message,
              "Die Datei \"" + larger +
                  "\" ist größer als 32 MiB, mehr nimmt das Programm als Datei mit Messwerten "
                  "nicht an; das Lesen endete in Zeile " +
                  std::to_string(13 + rows + 1) +
                  ". Leere Spalten und Zeilen (\";;;;\") lassen sich löschen.");
    ExpectNothingReturned(refused.value);
}

struct BadFile {
    const char* name;
    int line;             // 1-based line to replace, 0 for none
    const char* content;  // its new content
    int keepLines;        // lines kept from the start, 13 for all
    const char* message;  // expected message; "{}" stands for the file name
};

TEST(MeasurementFile, BadFilesAreReportedAndNothingReturned) {
    const BadFile cases[] = {
        {"a decimal comma and a point", 4, "48,9.3;8.95", 13,
         "Zeile 4, 1. Feld: \"48,9.3\" ist keine Zahl"},
        {"two decimal commas", 11, "113.38;16,6,7", 13,
         "Zeile 11, 2. Feld: \"16,6,7\" ist keine Zahl"},
        {"a letter", 12, "117.87;15.8x", 13, "Zeile 12, 2. Feld: \"15.8x\" ist keine Zahl"},
        {"an empty first field", 13, ";14.57", 13,
         "Zeile 13, 1. Feld: leer; erwartet wird eine Zahl"},
        {"an empty second field", 4, "48.93;", 13,
         "Zeile 4, 2. Feld: leer; erwartet wird eine Zahl"},
        {"a third field", 4, "48.93;8.95;extra", 13,
         "Zeile 4: 3 Felder gefunden, erwartet werden zwei durch \";\" getrennte Felder: "
         "\"48.93;8.95;extra\""},
        {"line 12 missing", 0, "", 11,
         "Zeile 12 fehlt: die Datei \"{}\" hat nur 11 Zeilen, erwartet werden 13."},
        {"an empty file", 0, "", 0,
         "Zeile 1 fehlt: die Datei \"{}\" hat nur 0 Zeilen, erwartet werden 13."},
        {"no semicolon", 4, "48.93 8.95", 13,
         "Zeile 4: kein \";\" gefunden, erwartet werden zwei durch \";\" getrennte Felder, "
         "gefunden: \"48.93 8.95\""},
        // an empty line is skipped: the rest moves up and the last is missing
        {"an empty data line", 12, "", 13,
         "Die Datei \"{}\" hat nur 12 Zeilen mit Inhalt, erwartet werden 13; es fehlt die Zeile "
         "mit Rektaszension;Deklination am Ende."},
        // 2015 is no leap year
        {"a two-digit year that makes the day impossible", 7, "29.02.15;07:11:18", 13,
         "Zeile 7, 1. Feld: den 29.02.2015 gibt es nicht (der Februar 2015 hat 28 Tage); "
         "zweistellige Jahreszahlen stehen für 1930 bis 2029"},
        {"a three-digit year", 6, "6.12.201;21:17:12", 13,
         "Zeile 6, 1. Feld: \"6.12.201\" ist kein Datum; erwartet wird TT.MM.JJJJ, TT.MM.JJ oder "
         "JJJJ-MM-TT"},
        {"a letter in the month", 6, "26.1x.2015;21:17:12", 13,
         "Zeile 6, 1. Feld: \"26.1x.2015\" ist kein Datum; erwartet wird TT.MM.JJJJ, TT.MM.JJ oder "
         "JJJJ-MM-TT"},
        {"an empty date", 8, ";22:11:54", 13,
         "Zeile 8, 1. Feld: leer; erwartet wird ein Datum der Form TT.MM.JJJJ"},
        {"a letter in the clock", 8, "27.12.2015;22:1x:54", 13,
         "Zeile 8, 2. Feld: \"22:1x:54\" ist keine Uhrzeit der Form hh:mm:ss oder hh:mm"},
        {"a clock with one digit of minutes", 6, "26.12.2015;21:7", 13,
         "Zeile 6, 2. Feld: \"21:7\" ist keine Uhrzeit der Form hh:mm:ss oder hh:mm"},
        {"a date line without semicolon", 7, "27.12.2015 07:11:18", 13,
         "Zeile 7: kein \";\" gefunden, erwartet werden zwei durch \";\" getrennte Felder, "
         "gefunden: \"27.12.2015 07:11:18\""},
        {"a long garbage field is shortened", 11,
         "113.38;abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", 13,
         "Zeile 11, 2. Feld: \"abcdefghijklmnopqrstuvwxyzabcdefghijklmn...\" ist keine Zahl"},
        {"a Windows-1252 degree sign shown in UTF-8", 4, "48.93\xB0;8.95", 13,
         "Zeile 4, 1. Feld: \"48.93\xC2\xB0\" ist keine Zahl"},
        // Shown as its byte, no longer as "?", which a student could take
        // for a character that was typed.
        {"a control character made visible", 11, "113.38;1\x01" "6", 13,
         "Zeile 11, 2. Feld: \"1\\x016\" ist keine Zahl"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = DefaultFileLines();
        if (c.line > 0) lines[c.line - 1] = c.content;
        lines.resize(c.keepLines);
        const std::string name = dir.File("bad.csv", JoinLines(lines));

        const Result<Observation> r = ReadMeasurementFile(name);
        EXPECT_FALSE(r.ok);
        std::string expected = c.message;
        const auto at = expected.find("{}");
        if (at != std::string::npos) expected.replace(at, 2, name);
        EXPECT_EQ(r.message, expected);
        ExpectNothingReturned(r.value);
    }
}

TEST(MeasurementFile, FileSystemTroubleIsAMessage) {
    TempDir dir;
    const std::string missing = dir.Path() + "/gibtsnicht.csv";
    // UTF-16 with a mark is read now; UTF-32 is named as what it is.
    const std::string utf32 = dir.File("utf32.csv", std::string("\xFF\xFE\0\0" "4\0\0\0" "8\0\0\0", 12));
    struct Case { const char* name; std::string file; std::string message; };
    const Case cases[] = {
        {"a directory", dir.Path(),
         "\"" + dir.Path() + "\" ist ein Verzeichnis, keine Datei mit Messwerten."},
        {"a file that does not exist", missing, "Die Datei \"" + missing + "\" gibt es nicht."},
        {"an empty name", "", "Es wurde kein Dateiname angegeben."},
        {"a device", "/dev/null", "\"/dev/null\" ist keine gewöhnliche Datei mit Messwerten."},
        {"UTF-32", utf32,
         "Die Datei \"" + utf32 + "\" ist in UTF-32 gespeichert; bitte als CSV-Datei "
         "(Trennzeichen Semikolon) in UTF-8 oder ANSI speichern."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Observation> r = ReadMeasurementFile(c.file);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        ExpectNothingReturned(r.value);
    }
}

TEST(MeasurementFile, UnreadableFileIsAMessage) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TempDir dir;
    const std::string name = dir.File("locked.csv", JoinLines(DefaultFileLines()));
    std::filesystem::permissions(name, std::filesystem::perms::none);
    const Result<Observation> r = ReadMeasurementFile(name);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Die Datei \"" + name +
                             "\" lässt sich nicht öffnen; fehlt die Leseberechtigung?");
    ExpectNothingReturned(r.value);
}

TEST(MeasurementFile, HugeFileWithoutLineEndsIsRejected) {
    TempDir dir;
    // Read whole now (no longer cut at 1 MiB): one line of digits, so the
    // second is missing.
    const std::string name = dir.File("huge.csv", std::string(3u << 20, '7'));
    const Result<Observation> r = ReadMeasurementFile(name);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Zeile 2 fehlt: die Datei \"" + name +
                             "\" hat nur 1 Zeile, erwartet werden 13.");
    ExpectNothingReturned(r.value);
}

TEST(MeasurementFileFields, ParseRealPairSplitsAtTheFirstSemicolon) {
    long double a = -1, b = -1;
    Outcome r = detail::ParseRealPair("48.93;8.95", a, b);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_NEAR(a, 48.93L, 1e-16L);
    EXPECT_NEAR(b, 8.95L, 1e-16L);

    a = -1;
    b = -1;
    r = detail::ParseRealPair("1;2;3", a, b);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(a, -1) << "nothing is written on failure";
    EXPECT_EQ(b, -1);
}

TEST(MeasurementFileFields, ClockReadingIsHoursMinutes) {
    struct Case { const char* field; long double reading; const char* text; };
    // reading = HoursToHm(hh + (mm + ss/60)/60), worked by hand
    const Case cases[] = {
        {"21:17:12", 21.172L, " 21.172"},
        {"07:11:18", 7.113L, "  7.113"},
        {"22:11:54", 22.119L, " 22.119"},
        {"00:00:00", 0.0L, "  0.000"},
        {"12:30:00", 12.30L, " 12.300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        std::string text;
        long double clock = -1;
        const Outcome r = detail::ParseClockField(c.field, text, clock);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_NEAR(clock, c.reading, 1e-15L);
        EXPECT_EQ(text, c.text);
    }
}

TEST(MeasurementFileFields, DateColumnsWithAnySeparator) {
    // Columns count characters: a separator of several UTF-8 bytes is one.
    const char* fields[] = {"26/12-2015", "26.12.2015", "26 12 2015",
                            "26\xC2\xB7" "12\xC2\xB7" "2015",  // middle dot
                            "26\xE2\x80\x93" "12\xE2\x80\x93" "2015"};  // en dash
    for (const char* field : fields) {
        SCOPED_TRACE(field);
        std::string d, m, y;
        TCalDate date{};
        const Outcome r = detail::ParseDateField(field, d, m, y, date);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(d, "26");
        EXPECT_EQ(m, "12");
        EXPECT_EQ(y, "2015");
        EXPECT_TRUE(SameDate(date, {26, 12, 2015}));
    }
    std::string text;
    long double clock = -1;
    const Outcome r = detail::ParseClockField("21\xC2\xB7" "17\xC2\xB7" "12", text, clock);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_NEAR(clock, 21.172L, 1e-15L);
}

TEST(MeasurementFile, Windows1252SeparatorsInDateAndClock) {
    // Byte 0xB7 is the middle dot in Windows-1252: one character per column.
    auto lines = DefaultFileLines();
    lines[5] = "26\xB7" "12\xB7" "2015;21\xB7" "17\xB7" "12";
    TempDir dir;
    const std::string name = dir.File("dots.csv", JoinLines(lines, "\r\n"));
    const Result<Observation> r = ReadMeasurementFile(name);
    ASSERT_TRUE(r.ok) << r.message;
    ExpectDefaultValues(r.value);
    ExpectDefaultTexts(r.value, name);
}

}  // namespace
