// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what each form of call asks for, the texts it prints and
// the exit status a shell sees.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

using Action = CommandLine::Action;
using Args = std::vector<std::string>;

// Each row gives the arguments, the action ParseCommandLine must choose and, for an error, a piece
// of text its message must contain. Rows that are not errors also fix the measurement file and
// require an empty message. For example, {"--", "--help"} must give Run with the file "--help",
// because "--" ends the options and what follows is taken as a name.
TEST(CommandLineTest, EachFormOfCallAsksForItsAction) {
    struct Case {
        const char* name;
        Args args;
        Action action;
        // The expected measurementFile, checked only when the action is not Error, so error rows
        // leave it empty.
        const char* file;
        // Looked for with find, not compared whole, so a row pins only the part of the message it
        // is about.
        const char* messagePart;  // of an error
    };
    // In the last four rows the unknown option holds control bytes or bytes that are not UTF-8,
    // and the message must show them as \xHH escapes. The expected strings double the backslash
    // because the message must hold a literal backslash: ESC (0x1B) must appear as the four
    // characters \x1B, not as the byte itself.
    const Case cases[] = {
        {"no arguments: the dialogue as it is", {}, Action::Run, "", ""},
        {"one file", {"messung.csv"}, Action::Run, "messung.csv", ""},
        {"a path with folders", {"/tmp/a b/m.csv"}, Action::Run, "/tmp/a b/m.csv", ""},
        {"help", {"--help"}, Action::Help, "", ""},
        {"version", {"--version"}, Action::Version, "", ""},
        {"help wins over a file before it", {"m.csv", "--help"}, Action::Help, "m.csv", ""},
        {"the first of help and version wins", {"--version", "--help"}, Action::Version, "", ""},
        {"-- ends the options", {"--", "--help"}, Action::Run, "--help", ""},
        {"-- then a name with a dash", {"--", "-m.csv"}, Action::Run, "-m.csv", ""},
        {"unknown long option", {"--hilfe"}, Action::Error, "", "Unbekannte Option „--hilfe“"},
        {"unknown short option", {"-h"}, Action::Error, "", "Unbekannte Option „-h“"},
        {"a single dash is no file", {"-"}, Action::Error, "", "Unbekannte Option „-“"},
        {"Qt's own options are not taken", {"-platform", "offscreen"}, Action::Error, "",
         "„-platform“"},
        {"unknown option after a file", {"m.csv", "--groß"}, Action::Error, "", "„--groß“"},
        {"a switch with a value", {"--help=ja"}, Action::Error, "", "nimmt keinen Wert an"},
        {"the value does not name another option", {"--version=x"}, Action::Error, "",
         "„--version“"},
        {"two files", {"a.csv", "b.csv"}, Action::Error, "", "„a.csv“ und „b.csv“"},
        {"an empty name", {""}, Action::Error, "", "leerer Dateiname"},
        // What the terminal would act on is shown, not sent.
        {"an escape sequence", {"--\x1B[2J"}, Action::Error, "", "„--\\x1B[2J“"},
        {"a bell and a carriage return", {"-\a\r"}, Action::Error, "", "„-\\x07\\x0D“"},
        {"bytes that are no UTF-8", {"--gr\xF6\xDF" "e"}, Action::Error, "", "„--gr\\xF6\\xDFe“"},
        {"a C1 control", {"--\xC2\x9B" "31m"}, Action::Error, "", "„--\\xC2\\x9B31m“"},
    };
    for (const Case& c : cases) {
        // All rows share one test body, so SCOPED_TRACE adds the row's name to every failure
        // raised in this pass.
        SCOPED_TRACE(c.name);
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action);
        // For an error only the wording is checked; the file column of error rows is a
        // placeholder.
        if (c.action == Action::Error) {
            EXPECT_NE(line.message.find(c.messagePart), std::string::npos) << line.message;
        } else {
            // This compares a std::string with a const char*, so "" here means no measurement file
            // was named.
            EXPECT_EQ(line.measurementFile, c.file);
            EXPECT_EQ(line.message, "");
        }
    }
}

// Each row either names a piece of error text or gives the expected frameGiven and frame.
// frameGiven tells an explicit choice apart from the default: the "not given" row expects OfDate
// with frameGiven false.
TEST(CommandLineTest, TheEquinoxIsChosenByName) {
    // In error rows given and frame are placeholders and are never read.
    struct Case { const char* name; Args args; bool given; Equinox frame; const char* error; };
    const Case cases[] = {
        {"not given", {"m.csv"}, false, Equinox::OfDate, ""},
        {"J2000 after =", {"--aequinoktium=J2000"}, true, Equinox::J2000, ""},
        {"Datum as the next argument", {"--aequinoktium", "Datum", "m.csv"}, true,
         Equinox::OfDate, ""},
        {"twice", {"--aequinoktium=J2000", "--aequinoktium=datum"}, false, Equinox::OfDate,
         "Die Option „--aequinoktium“ ist mehrfach angegeben."},
        {"another epoch", {"--aequinoktium=B1950"}, false, Equinox::OfDate,
         "Die Option „--aequinoktium“ kennt nur J2000 oder Datum, nicht „B1950“."},
        {"no value", {"--aequinoktium"}, false, Equinox::OfDate, "fehlt J2000|Datum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine line = ParseCommandLine(c.args);
        // The first byte tells the two kinds of row apart: an empty error string means the row
        // must run.
        if (*c.error != '\0') {
            EXPECT_EQ(line.action, Action::Error);
            EXPECT_NE(line.message.find(c.error), std::string::npos) << line.message;
            // continue skips the frame checks, whose columns mean nothing in an error row.
            continue;
        }
        // Every row without an error must run the window, not export or print help.
        EXPECT_EQ(line.action, Action::Run);
        EXPECT_EQ(line.frameGiven, c.given);
        EXPECT_EQ(line.frame, c.frame);
    }
}

// The measurement error bounds the Moon's distance: degrees from 0.01 to 2,
// with a decimal point or comma, for the window and the export alike.
TEST(CommandLineTest, TheMeasurementErrorIsADegreeFigureWithinItsSpan) {
    // The shared start of the refusal. Rows with an exponent, a second decimal mark, a unit sign
    // or a minus sign expect this same text as values outside 0.01..2, so the table treats them
    // all as one kind of error.
    const char* const refused = "Die Option „--messfehler“ braucht eine Zahl von 0.01 bis 2 (Grad)";
    // deg is the expected measurementErrorDeg; error rows put 0 there and it is not read.
    struct Case { const char* name; Args args; Action action; long double deg; const char* error; };
    const Case cases[] = {
        {"not given", {"m.csv"}, Action::Run, 0.1L, ""},
        {"after =", {"--messfehler=0.05"}, Action::Run, 0.05L, ""},
        {"decimal comma, next argument", {"--messfehler", "0,2", "m.csv"}, Action::Run, 0.2L, ""},
        {"least", {"--messfehler=0.01"}, Action::Run, 0.01L, ""},
        {"greatest, whole", {"--messfehler=2"}, Action::Run, 2, ""},
        {"with the export", {"--export", "out", "--messfehler=1"}, Action::Export, 1, ""},
        {"below the span", {"--messfehler=0.009"}, Action::Error, 0, refused},
        {"above the span", {"--messfehler=2.5"}, Action::Error, 0, refused},
        {"zero", {"--messfehler=0"}, Action::Error, 0, refused},
        {"a word", {"--messfehler=viel"}, Action::Error, 0, "nicht „viel“."},
        {"an exponent", {"--messfehler=1e-1"}, Action::Error, 0, refused},
        {"two marks", {"--messfehler=0.1.2"}, Action::Error, 0, refused},
        {"a unit", {"--messfehler=0.1°"}, Action::Error, 0, refused},
        {"negative as a value", {"--messfehler=-0.1"}, Action::Error, 0, refused},
        {"no value", {"--messfehler"}, Action::Error, 0, "fehlt GRAD"},
        {"twice", {"--messfehler=0.1", "--messfehler=0.2"}, Action::Error, 0,
         "Die Option „--messfehler“ ist mehrfach angegeben."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine line = ParseCommandLine(c.args);
        // The action is compared in every row, so the row with --export must give Export and not
        // Run.
        EXPECT_EQ(line.action, c.action);
        if (c.action == Action::Error) {
            EXPECT_NE(line.message.find(c.error), std::string::npos) << line.message;
            continue;
        }
        // The row "not given" expects the default 0.1, and "0,2" with a decimal comma must give
        // 0.2, the same as with a point. The check allows a difference of 1e-15.
        EXPECT_NEAR(line.measurementErrorDeg, c.deg, 1e-15L);
    }
}

// Colours and scale are the viewer's: they come with the window as well as
// with the export, and only from the command line.
TEST(CommandLineTest, ColoursAndScaleAreChosenForTheWindowAndTheExport) {
    struct Case {
        const char* name;
        Args args;
        Action action;
        ChartColours colours;
        // scaleGiven says whether --skalierung appeared and scaleAuto whether its value was auto.
        // scale is the expected level and is not checked when the value is auto.
        bool scaleGiven, scaleAuto;
        int32_t scale;
        const char* error;
    };
    // A scale without --export is kept for the window, and auto is refused only together with the
    // export. "02" is refused even though it reads as 2, so a level is exactly one digit from 1 to
    // 4.
    const Case cases[] = {
        {"neither: standard colours, scale left to the screen", {"m.csv"}, Action::Run,
         ChartColours::Standard, false, false, 1, ""},
        {"contrast after =", {"--farben=kontrast"}, Action::Run, ChartColours::Contrast, false,
         false, 1, ""},
        {"standard named", {"--farben", "standard", "m.csv"}, Action::Run, ChartColours::Standard,
         false, false, 1, ""},
        {"a window scale without --export", {"--skalierung=3"}, Action::Run,
         ChartColours::Standard, true, false, 3, ""},
        {"auto for the window", {"--skalierung", "auto", "--farben=kontrast"}, Action::Run,
         ChartColours::Contrast, true, true, 1, ""},
        {"both with the export", {"--export", "aus", "--farben=kontrast", "--skalierung=2"},
         Action::Export, ChartColours::Contrast, true, false, 2, ""},
        {"colours by another name", {"--farben=grau"}, Action::Error, ChartColours::Standard,
         false, false, 1,
         "Option --farben: „grau“ gibt es nicht; es gibt standard (die Vorgabe) und kontrast"},
        {"colours in capitals", {"--farben=Kontrast"}, Action::Error, ChartColours::Standard,
         false, false, 1, "„Kontrast“ gibt es nicht"},
        {"colours without a value", {"--farben"}, Action::Error, ChartColours::Standard, false,
         false, 1, "Zur Option „--farben“ fehlt standard|kontrast."},
        {"scale 5", {"--skalierung=5"}, Action::Error, ChartColours::Standard, false, false, 1,
         "Option --skalierung: „5“ ist keine der Stufen 1, 2, 3 oder 4 und nicht auto."},
        {"scale 0", {"--skalierung", "0"}, Action::Error, ChartColours::Standard, false, false, 1,
         "keine der Stufen"},
        {"a scale of two digits", {"--skalierung=02"}, Action::Error, ChartColours::Standard,
         false, false, 1, "„02“ ist keine der Stufen"},
        {"auto for the export", {"--export", "aus", "--skalierung=auto"}, Action::Error,
         ChartColours::Standard, false, false, 1,
         "„auto“ richtet sich nach dem Bildschirm und gilt nur für das Fenster"},
        {"colours twice", {"--farben=kontrast", "--farben=standard"}, Action::Error,
         ChartColours::Standard, false, false, 1, "„--farben“ ist mehrfach angegeben"},
        {"the size still needs the export", {"--skalierung=2", "--groesse=800x600"},
         Action::Error, ChartColours::Standard, false, false, 1,
         "Die Optionen „--groesse“ und „--dezimalpunkt“ gelten nur zusammen mit „--export ORDNER“."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action);
        if (c.action == Action::Error) {
            EXPECT_NE(line.message.find(c.error), std::string::npos) << line.message;
            continue;
        }
        EXPECT_EQ(line.message, "");
        // The window's look and the export's look must agree in every row that runs, even when no
        // --export was given.
        EXPECT_EQ(line.look.Colours, c.colours);
        EXPECT_EQ(line.exportOptions.Look.Colours, c.colours) << "the export draws the same look";
        EXPECT_EQ(line.scale.Given, c.scaleGiven);
        EXPECT_EQ(line.scale.Auto, c.scaleAuto);
        // With auto there is no level, so line.scale.Scale is left unchecked.
        if (!c.scaleAuto) {
            EXPECT_EQ(line.scale.Scale, c.scale);
        }
        // exportOptions.Scale is checked only for an explicit level; in rows without --skalierung
        // its value is not pinned.
        if (c.scaleGiven && !c.scaleAuto) {
            EXPECT_EQ(line.exportOptions.Scale, c.scale);
        }
    }
    // Both are named in the help, with their values.
    const std::string help = HelpText("Mondparallaxe");
    // The help must show each option together with its accepted values, written as the user types
    // them.
    for (const char* part : {"--farben standard|kontrast", "--skalierung 1..4|auto"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

// The argc/argv form drops argv[0]. With argc 2 only "m.csv" is read; with argc 1 nothing but the
// program path is left, and no measurement file may result.
TEST(CommandLineTest, ArgvSkipsTheProgramName) {
    const char* argv[] = {"/usr/bin/Mondparallaxe", "m.csv", nullptr};
    const CommandLine line = ParseCommandLine(2, argv);
    EXPECT_EQ(line.action, Action::Run);
    EXPECT_EQ(line.measurementFile, "m.csv");
    EXPECT_EQ(ParseCommandLine(1, argv).measurementFile, "");
}

// The option table takes options with a value as well, in both spellings.
TEST(CommandLineTest, AnOptionWithAValueTakesTheNextArgumentOrTheTextAfterEquals) {
    // Kept static so the handler lambda, which captures nothing, can write to it. It is reset to
    // "(none)" before every row, so a handler that was never called shows up as a mismatch.
    static std::string seen;
    // A one-row table used instead of the program's own. Each row gives the option, the name of
    // its value, a help text and the handler that receives the CommandLine and the value.
    const std::vector<OptionRow> options = {
        {"--export", "ORDNER", "Bilder schreiben",
         [](CommandLine&, const std::string& value) { seen = value; }},
    };
    // value is what the handler must have seen in Run rows; error rows leave it empty.
    struct Case { const char* name; Args args; Action action; const char* value; };
    const Case cases[] = {
        {"separate", {"--export", "bilder"}, Action::Run, "bilder"},
        {"after equals", {"--export=bilder"}, Action::Run, "bilder"},
        {"a value that looks like an option, after equals", {"--export=--help"}, Action::Run,
         "--help"},
        {"a value is never empty", {"--export="}, Action::Error, ""},
        // A next argument that is an option is not taken as the value: it is
        // far more often a forgotten value than a folder named "--help".
        {"the next argument is an option", {"--export", "--help"}, Action::Error, ""},
        {"missing", {"--export"}, Action::Error, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen = "(none)";
        const CommandLine line = ParseCommandLine(c.args, options);
        EXPECT_EQ(line.action, c.action);
        // An empty value, a next argument that is an option, and no value at all must all give the
        // same message that the value is missing.
        if (c.action == Action::Run) {
            EXPECT_EQ(seen, c.value);
        } else {
            EXPECT_EQ(line.message, "Zur Option „--export“ fehlt ORDNER.");
        }
        // Neither spelling may leave the value behind as a measurement file.
        EXPECT_EQ(line.measurementFile, "") << "the value is no file";
    }
    // The usage text lists each table row with the name of its value, indented by two spaces.
    EXPECT_NE(UsageText("Mondparallaxe", options).find("  --export ORDNER"), std::string::npos);
}

// ReportCommandLine prints the outcome of a parse to the given streams and returns the exit
// status: 0 for help and version, 2 for an unknown option.
TEST(CommandLineTest, TextsAndExitStatusOfACallThatOpensNoWindow) {
    struct Case {
        const char* name;
        Args args;
        int status;
        // Pieces of text expected on stdout and on stderr; an empty list means that stream must
        // stay empty.
        std::vector<std::string> outParts, errParts;
    };
    const Case cases[] = {
        {"help", {"--help"}, 0,
         {"Aufruf: Mondparallaxe [OPTION]... [DATEI.csv]", "--help", "--version",
          "Tasten in den Diagrammen", "Esc", "xvfb-run Mondparallaxe", "share/mondparallaxe",
          "XDG_PICTURES_DIR"},
         {}},
        {"version", {"--version"}, 0,
         {"Mondparallaxe " + ProgramVersion() + "\n", "GPL-3.0-or-later", "Version 3 oder später",
          "keine Gewähr"},
         {}},
        {"unknown option", {"--frob"}, 2, {},
         {"Mondparallaxe: Unbekannte Option „--frob“.\n", "Aufruf: Mondparallaxe [OPTION]..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out, err;
        // Output goes into ostringstreams, so the test can check both streams without touching the
        // real terminal.
        EXPECT_EQ(ReportCommandLine(ParseCommandLine(c.args), "Mondparallaxe", out, err), c.status);
        for (const std::string& part : c.outParts)
            EXPECT_NE(out.str().find(part), std::string::npos) << part << "\n" << out.str();
        for (const std::string& part : c.errParts)
            EXPECT_NE(err.str().find(part), std::string::npos) << part << "\n" << err.str();
        // If a row expects nothing on a stream, anything written there fails, so help never leaks
        // to stderr and errors never leak to stdout.
        EXPECT_EQ(out.str().empty(), c.outParts.empty()) << "help and version go to stdout only";
        EXPECT_EQ(err.str().empty(), c.errParts.empty()) << "errors go to stderr only";
    }
}

TEST(CommandLineTest, HelpFitsAnEightyColumnTerminal) {
    std::istringstream help(HelpText("Mondparallaxe"));
    std::string line;
    while (std::getline(help, line)) {
        // Columns, not bytes: umlauts and dashes take two or three bytes in UTF-8.
        std::size_t columns = 0;
        // Bytes of the form 10xxxxxx, where (c & 0xC0) == 0x80, continue a UTF-8 character and are
        // not counted, so every character counts once. For example, "Länge" is 6 bytes but 5
        // columns.
        for (unsigned char c : line) columns += (c & 0xC0) != 0x80;
        EXPECT_LE(columns, 80u) << line;
    }
}

TEST(CommandLineTest, VersionIsThreeNumbers) {
    // From project(... VERSION x.y.z) in CMakeLists.txt.
    const std::string v = ProgramVersion();
    // Every character that is not a dot must be a digit, and there must be exactly two dots, so
    // "1.0.0" passes and "1.0" does not.
    int dots = 0;
    for (char c : v) {
        if (c == '.') ++dots;
        else EXPECT_TRUE(c >= '0' && c <= '9') << v;
    }
    EXPECT_EQ(dots, 2) << v;
}

// A well-formed date becomes the day without a leading zero, a point, the German month name and
// the year. Anything else comes back unchanged: a month outside 1..12, a day of 0, another order,
// a one-digit month and the empty string.
TEST(CommandLineTest, ReleaseDatesReadAsGermanDates) {
    // Month names of the German calendar; 3 February 2016 is the date the
    // title page of version 1.0.0 first carried.
    struct Case {
        const char* iso;
        const char* german;
    };
    const Case cases[] = {
        {"2016-02-03", "3. Februar 2016"},   {"2026-12-17", "17. Dezember 2026"},
        {"2000-01-01", "1. Januar 2000"},    {"1999-03-09", "9. März 1999"},
        {"2024-05-31", "31. Mai 2024"},      {"2021-06-10", "10. Juni 2021"},
        {"2021-07-04", "4. Juli 2021"},      {"2021-08-15", "15. August 2021"},
        {"2021-09-30", "30. September 2021"}, {"2021-10-03", "3. Oktober 2021"},
        {"2021-11-11", "11. November 2021"}, {"2021-04-01", "1. April 2021"},
        // Not a date of that shape: shown as it is rather than guessed at.
        {"2026-13-01", "2026-13-01"},        {"2026-00-10", "2026-00-10"},
        {"2026-12-00", "2026-12-00"},        {"17.12.2026", "17.12.2026"},
        {"2026-1-17", "2026-1-17"},          {"", ""},
    };
    // Each row runs in the same body; the ISO text serves as the trace, so a failure names the
    // input that caused it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iso);
        EXPECT_EQ(GermanDateText(c.iso), c.german);
    }
}

// Both the version line and the version text must carry the release date in its German form.
TEST(CommandLineTest, TitleVersionLineAndVersionTextShareVersionDateAndLicence) {
    // Both from project() and MOND_RELEASE_DATE in CMakeLists.txt.
    const std::string date = ProgramReleaseDate();
    // ASSERT ends the test here, since the later checks mean nothing without a ten-character date.
    ASSERT_EQ(date.size(), 10u) << date;
    const std::string german = GermanDateText(date);
    // GermanDateText returns its input unchanged when it cannot read it, so a changed result
    // proves the release date has the shape YYYY-MM-DD.
    EXPECT_NE(german, date) << "the release date is not of the form YYYY-MM-DD";
    // Exact layout: version, a comma, the date, a semicolon and the licence note.
    EXPECT_EQ(VersionLine(),
              ProgramVersion() + ", " + german + "; freie Software: GNU GPL 3 oder später");
    EXPECT_NE(VersionInfoText("Mondparallaxe").find(german), std::string::npos);
}

// The message for a missing display must say a graphical interface is needed and show the program
// run through xvfb-run.
TEST(CommandLineTest, NoDisplayTextNamesTheWayOut) {
    const std::string text = NoDisplayText("Mondparallaxe");
    EXPECT_NE(text.find("grafische Oberfläche"), std::string::npos);
    EXPECT_NE(text.find("xvfb-run Mondparallaxe"), std::string::npos);
}

}  // namespace
