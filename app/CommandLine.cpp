// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <ostream>

#include "photo/Circumstances.h"
#include "study/TextCodec.h"
#include "study/TimeZones.h"

#ifndef MONDPARALLAXE_VERSION
#error "MONDPARALLAXE_VERSION comes from the project version in CMakeLists.txt"
#endif
#ifndef MONDPARALLAXE_RELEASE_DATE
#error "MONDPARALLAXE_RELEASE_DATE comes from MOND_RELEASE_DATE in CMakeLists.txt"
#endif

namespace {

// What the user typed, shown so that no byte of it acts on the terminal.
std::string Quoted(const std::string& text) { return "„" + ShownText(text) + "“"; }

// apply lambdas report a bad value through this. ParseCommandLine stops straight after any apply
// that leaves the action other than Run.
void FailWith(CommandLine& r, std::string message) {
    r.action = CommandLine::Action::Error;
    r.message = std::move(message);
}

// A decimal number of degrees, with a point or a comma, within the span
// the distance's range makes sense for.
Outcome ParseMeasurementError(const std::string& value, long double& deg) {
    // One message is built first and returned by every rejection path, so each kind of bad input
    // reads the same.
    const Outcome refused = Outcome::Fail(
        "Die Option „--messfehler“ braucht eine Zahl von 0.01 bis 2 (Grad), nicht " +
        Quoted(value) + ".");
    std::string text = value;
    int marks = 0, digits = 0;
    // A comma becomes a point, so "0,25" is read as 0.25 (one mark, three digits). Any sign,
    // space, exponent or letter is refused, so "-1" and "1e0" never reach strtold.
    for (char& c : text) {
        if (c == ',') c = '.';
        if (c == '.')
            ++marks;
        else if (c >= '0' && c <= '9')
            ++digits;
        else
            return refused;
    }
    // Zero digits rejects "." or "," on its own, and a second mark rejects "1.2.3". After these
    // checks strtold reads the whole text.
    if (marks > 1 || digits == 0) return refused;
    const long double read = std::strtold(text.c_str(), nullptr);
    // Written as a negated closed-range test. On refusal deg keeps its earlier value.
    if (!(read >= LeastMeasurementErrorDeg && read <= GreatestMeasurementErrorDeg)) return refused;
    deg = read;
    return Outcome::Fine();
}

// Each row gives the option name, the value name (nullptr for a switch), the help text and the
// action. UsageText prints the rows in this order, and the parser finds a row by exact name.
const std::vector<OptionRow> Options = {
    {"--help", nullptr, "diese Hilfe zeigen und beenden",
     [](CommandLine& r, const std::string&) { r.action = CommandLine::Action::Help; }},
    {"--version", nullptr, "die Versionsnummer zeigen und beenden",
     [](CommandLine& r, const std::string&) { r.action = CommandLine::Action::Version; }},
    {"--aequinoktium", "J2000|Datum",
     "Äquinoktium der Rechnung: Datum (Vorgabe) oder J2000",
     [](CommandLine& r, const std::string& value) {
         // Only these two spellings of each word are accepted; "J2000" and "j2000" pass, "j2000 "
         // does not.
         if (value == "J2000" || value == "j2000") {
             r.frame = Equinox::J2000;
         } else if (value == "Datum" || value == "datum") {
             r.frame = Equinox::OfDate;
         } else {
             FailWith(r, "Die Option „--aequinoktium“ kennt nur J2000 oder Datum, nicht " +
                             Quoted(value) + ".");
             return;
         }
         // frameGiven is set only when a frame was actually accepted, so a refused value never
         // counts as given.
         r.frameGiven = true;
     }},
    {"--messfehler", "GRAD", "Messfehler je Koordinate, 0.01 bis 2 (Vorgabe 0.1)",
     [](CommandLine& r, const std::string& value) {
         // On failure the action turns to Error, so the flag set below has no effect: the parser
         // returns the error at once.
         const Outcome read = ParseMeasurementError(value, r.measurementErrorDeg);
         if (!read.ok) FailWith(r, read.message);
         r.measurementErrorGiven = true;
     }},
    {"--fotos", nullptr, "die Dateien sind Fotos: Mondpositionen als Tabelle",
     [](CommandLine& r, const std::string&) { r.photosGiven = true; }},
    {"--zeitzone", "ZONE", "mit --fotos: Zeitzone der Kamera (MEZ, MESZ, UT, +hh:mm)",
     [](CommandLine& r, const std::string& value) {
         // The quoted value is passed in for the reader's messages, so what the user typed is
         // shown without acting on the terminal.
         const Result<int32_t> zone = ReadZoneText(value, Quoted(value));
         if (!zone.ok) FailWith(r, "Option --zeitzone: " + zone.message + ".");
         // A nonzero ZoneMinutes later counts as the option having been used without photos.
         r.photoSettings.ZoneMinutes = zone.value;
     }},
    {"--ort", "BREITE,LÄNGE", "mit --fotos: Aufnahmeort in Grad, etwa 48.93,8.95",
     [](CommandLine& r, const std::string& value) {
         const Result<SiteDeg> site = ReadSiteText(value);
         if (!site.ok) FailWith(r, "Option --ort: " + site.message);
         // A nonzero latitude is what the check after the loop takes as "--ort given".
         r.photoSettings.LatDeg = site.value.LatDeg;
         r.photoSettings.LonDeg = site.value.LonDeg;
     }},
    {"--export", "ORDNER", "Arbeitsblätter ohne Fenster in ORDNER schreiben",
     [](CommandLine& r, const std::string& value) {
         // --export and --klasse only record their folders here; they are checked against each
         // other and against the other options after all arguments are read.
         r.exportGiven = true;
         r.exportOptions.Folder = value;
     }},
    {"--klasse", "ORDNER", "die Messdateien einer Klasse gemeinsam auswerten",
     [](CommandLine& r, const std::string& value) {
         r.classGiven = true;
         r.classFolder = value;
     }},
    {"--groesse", "BREITExHOEHE", "mit --export: Bildgröße, Vorgabe 1920x1080",
     [](CommandLine& r, const std::string& value) {
         // exportDetailGiven marks options that are refused later unless --export is also given.
         r.exportDetailGiven = true;
         const Outcome read = ParseExportSize(value, r.exportOptions);
         if (!read.ok) FailWith(r, read.message);
     }},
    {"--skalierung", "1..4|auto", "Bildpunkte je Punkt im Fenster und im Export",
     [](CommandLine& r, const std::string& value) {
         const Outcome read = ParseScaleChoice(value, r.scale);
         if (!read.ok) FailWith(r, read.message);
         // With "auto" the export scale keeps its default; auto itself is refused later for
         // --export and --klasse.
         if (!r.scale.Auto) r.exportOptions.Scale = r.scale.Scale;
     }},
    {"--farben", "standard|kontrast", "kontrast: für Graudruck und Farbsehschwäche",
     [](CommandLine& r, const std::string& value) {
         const Outcome read = ParseChartColours(value, r.look);
         if (!read.ok) FailWith(r, read.message);
         // The look goes both to the window (r.look) and to the export options.
         r.exportOptions.Look = r.look;
     }},
    {"--dezimalpunkt", nullptr, "mit --export: Tabellen mit Dezimalpunkt statt Komma",
     [](CommandLine& r, const std::string&) {
         r.exportDetailGiven = true;
         r.exportOptions.DecimalPoint = true;
     }},
};

// A fresh CommandLine, so everything parsed before the error is dropped and only the message is
// returned.
CommandLine Failed(std::string message) {
    CommandLine r;
    r.action = CommandLine::Action::Error;
    r.message = std::move(message);
    return r;
}

}  // namespace

// Only the text after the last dot is checked, with case ignored: "Mond.JPG" and "a.tar.jpeg" are
// photos, "Mond.csv" and a name without a dot are not.
bool PhotoName(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "jpg" || ext == "jpeg" || ext == "jpe" || ext == "heic" || ext == "heif";
}

namespace {

// Returns a pointer into the given table. The parser compares these pointers to spot an option
// named twice.
const OptionRow* FindOption(const std::vector<OptionRow>& options, const std::string& name) {
    for (const OptionRow& row : options)
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace

const std::vector<OptionRow>& ProgramOptions() { return Options; }

// A single pass over the arguments, followed by checks between the options, done in order.
// Everything after "--" is a file name. Photos, a single measurement file and class files are
// sorted out as the files come.
CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             const std::vector<OptionRow>& options) {
    CommandLine result;
    std::vector<const OptionRow*> seen;
    bool optionsEnded = false;
    // With --fotos every file named is a photo, wherever the option stands.
    const auto optionsEnd = std::find(args.begin(), args.end(), "--");
    // The search stops at "--", so a file literally named --fotos after it stays a file.
    const bool photos = std::find(args.begin(), optionsEnd, "--fotos") != optionsEnd;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // The empty-name check also applies after "--". A lone "-" is not a file: it falls through
        // to the option path and is reported as unknown.
        if (optionsEnded || arg.empty() || arg[0] != '-') {
            if (arg.empty()) return Failed("Ein leerer Dateiname ist keine Messdatei.");
            // Photos by name open the window with their observation.
            if (photos || PhotoName(arg)) {
                result.photoFiles.push_back(arg);
                continue;
            }
            // Every non-photo file goes into classFiles, and the first one also becomes
            // measurementFile. Whether more than one is allowed depends on --klasse, which is only
            // known after the loop.
            result.classFiles.push_back(arg);
            if (result.classFiles.size() > 1) continue;  // a class's; refused below otherwise
            if (!result.measurementFile.empty())
                return Failed("Nur eine Messdatei kann angegeben werden, hier sind es mehrere: " +
                              Quoted(result.measurementFile) + " und " + Quoted(arg) + ".");
            result.measurementFile = arg;
            continue;
        }
        // "--name=value" carries its value; a switch must not have one.
        const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        const OptionRow* row = FindOption(options, name);
        if (row == nullptr) return Failed("Unbekannte Option " + Quoted(name) + ".");
        std::string value;
        if (row->valueName == nullptr) {
            if (equals != std::string::npos)
                return Failed("Die Option " + Quoted(name) + " nimmt keinen Wert an.");
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
            value = args[++i];
        }
        // This also catches "--ort=" with nothing after the equals sign.
        if (row->valueName != nullptr && value.empty())
            return Failed("Zur Option " + Quoted(name) + " fehlt " + row->valueName + ".");
        // Rows are compared by address, so an option given twice is refused even when both values
        // are the same.
        if (std::find(seen.begin(), seen.end(), row) != seen.end())
            return Failed("Die Option " + Quoted(name) + " ist mehrfach angegeben.");
        seen.push_back(row);
        row->apply(result, value);
        // The first option that ends the run decides the outcome: "--help --xyz" shows the help,
        // while "--xyz --help" reports the unknown option.
        if (result.action != CommandLine::Action::Run) return result;
    }
    // Here nonzero values stand for "given", so these two options are refused unless at least one
    // photo was named.
    if ((result.photoSettings.ZoneMinutes || result.photoSettings.LatDeg) && result.photoFiles.empty())
        return Failed("Die Optionen „--zeitzone“ und „--ort“ gelten nur zusammen mit Fotos "
                      "(„--fotos“ oder FOTO.jpg).");
    if (!result.photoFiles.empty() && !result.measurementFile.empty())
        return Failed("Fotos und eine Messdatei zugleich gehen nicht: " +
                      Quoted(result.measurementFile) + " und " + Quoted(result.photoFiles.front()) +
                      ".");
    if (result.photosGiven && result.photoFiles.empty())
        return Failed("Zur Option „--fotos“ fehlen die Fotos (Dateien FOTO.jpg …).");
    // Class mode returns here, so the export-only checks below do not apply to it; for instance
    // --groesse is accepted with --klasse without --export.
    if (result.classGiven) {
        if (result.exportGiven)
            return Failed("Die Optionen „--export“ und „--klasse“ schließen einander aus.");
        if (result.classFiles.empty())
            return Failed("Zur Option „--klasse“ gehören die Messdateien der Klasse: "
                          "--klasse ORDNER DATEI.csv...");
        if (result.scale.Auto)
            return Failed("Option --skalierung: „auto“ richtet sich nach dem Bildschirm und gilt "
                          "nur für das Fenster; für --klasse eine der Stufen 1, 2, 3 oder 4.");
        const Outcome fits = CheckExportPixels(result.exportOptions);
        if (!fits.ok) return Failed(fits.message);
        result.action = CommandLine::Action::Class;
        return result;
    }
    // Without --klasse, a second non-photo file is an error, and the message points to --klasse.
    if (result.classFiles.size() > 1)
        return Failed("Nur eine Messdatei kann angegeben werden, hier sind es mehrere: " +
                      Quoted(result.classFiles[0]) + " und " + Quoted(result.classFiles[1]) +
                      "; mehrere nimmt „--klasse ORDNER“.");
    if (result.exportDetailGiven && !result.exportGiven)
        return Failed("Die Optionen „--groesse“ und „--dezimalpunkt“ gelten nur "
                      "zusammen mit „--export ORDNER“.");
    if (result.exportGiven && result.scale.Auto)
        return Failed("Option --skalierung: „auto“ richtet sich nach dem Bildschirm und gilt nur "
                      "für das Fenster; für --export eine der Stufen 1, 2, 3 oder 4.");
    // The measurement file is copied into the export options. Without --export the action stays
    // Run.
    if (result.exportGiven) {
        const Outcome fits = CheckExportPixels(result.exportOptions);
        if (!fits.ok) return Failed(fits.message);
        result.exportOptions.MeasurementFile = result.measurementFile;
        result.action = CommandLine::Action::Export;
    }
    return result;
}

// argv[0], the program name, is skipped. A null entry becomes an empty string, which the parser
// refuses as an empty file name.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] != nullptr ? argv[i] : "");
    return ParseCommandLine(args);
}

std::string ProgramVersion() { return MONDPARALLAXE_VERSION; }

std::string ProgramReleaseDate() { return MONDPARALLAXE_RELEASE_DATE; }

// Turns the form YYYY-MM-DD into "day. Monthname YYYY" with no leading zero on the day, so month
// 03 and day 05 give "5. März YYYY". Any text of another shape, or with a month outside 1–12 or a
// day outside 1–31, is returned unchanged. The day is not checked against the length of the month.
std::string GermanDateText(const std::string& isoDate) {
    static const char* const MonthNames[] = {"Januar", "Februar", "März",     "April",
                                             "Mai",    "Juni",    "Juli",     "August",
                                             "September", "Oktober", "November", "Dezember"};
    // The text must be ten characters, with dashes at positions 4 and 7 and only digits or dashes
    // elsewhere.
    const bool shaped = isoDate.size() == 10 && isoDate[4] == '-' && isoDate[7] == '-' &&
                        std::all_of(isoDate.begin(), isoDate.end(), [](char c) {
                            return c == '-' || (c >= '0' && c <= '9');
                        });
    if (!shaped) return isoDate;
    const int month = std::stoi(isoDate.substr(5, 2));
    const int day = std::stoi(isoDate.substr(8, 2));
    if (month < 1 || month > 12 || day < 1 || day > 31) return isoDate;
    return std::to_string(day) + ". " + MonthNames[month - 1] + " " + isoDate.substr(0, 4);
}

std::string VersionLine() {
    return ProgramVersion() + ", " + GermanDateText(ProgramReleaseDate()) +
           "; freie Software: GNU GPL 3 oder später";
}

// Each option's head is padded to a 22-character column. Once head plus two spaces would go past
// it, the head ends its line and the help text starts on the next line after 22 spaces. "  --help"
// (8 characters) is padded on its own line, while "  --skalierung 1..4|auto" (24 characters) gets
// a line of its own.
std::string UsageText(const std::string& programName, const std::vector<OptionRow>& options) {
    std::string text = "Aufruf: " + programName + " [OPTION]... [DATEI.csv]\n" +
                       "       " + programName + " --export ORDNER [OPTION]... [DATEI.csv]\n" +
                       "       " + programName + " --fotos [--export ORDNER] [OPTION]... FOTO.jpg...\n" +
                       "       " + programName + " --klasse ORDNER [OPTION]... DATEI.csv...\n" +
                       "\nOptionen:\n";
    for (const OptionRow& row : options) {
        std::string head = std::string("  ") + row.name;
        if (row.valueName != nullptr) head += std::string(" ") + row.valueName;
        // A long option and its value stand on a line of their own, so the
        // help texts keep one column.
        constexpr std::size_t HelpColumn = 22;
        if (head.size() + 2 > HelpColumn) head += "\n";
        // After a newline the padding is added on top of the current length, so 22 spaces start
        // the next line.
        head.resize(head.back() == '\n' ? head.size() + HelpColumn : HelpColumn, ' ');
        text += head + row.help + "\n";
    }
    return text;
}

// The help text puts the program name in front of the file names, the bitmap names and the
// xvfb-run line, so these match what the program was called as.
std::string HelpText(const std::string& programName) {
    const std::string& p = programName;
    return p + " – die Parallaxe des Mondes aus drei Messungen.\n"
           "Aus Beobachtungsort, Bezugsintervall und drei gemessenen Mondpositionen\n"
           "rechnet das Programm die Bahn des Mondes vom Erdmittelpunkt und vom\n"
           "Beobachtungsort aus und den parallaktischen Effekt, und zeigt beides\n"
           "bildschirmfüllend in zwei Diagrammen.\n\n" +
           UsageText(p) +
           "\nMit DATEI.csv bietet der Dialog diese Messdatei an; die Eingabetaste bei\n"
           "beiden Fragen zeigt ihre Diagramme.\n\n"
           "Messdatei: 13 Zeilen mit Inhalt, leere Zeilen zählen nicht. Zeilen 1-3, 5,\n"
           "9, 10 Überschriften; Zeile 4 Breite;Länge (Grad); Zeilen 6-8 Datum;Uhrzeit\n"
           "(MEZ) von Anfang, interessierendem Zeitpunkt, Ende; Zeilen 11-13\n"
           "Rektaszension;Deklination dazu. Das CSV einer Tabellenkalkulation geht:\n"
           "Trenner ; Tab oder Komma, Dezimalkomma, 26.12.15 (JJ = 1930-2029),\n"
           "21:17 oder 21:17:12, Rektaszension in Grad oder als 7h 33m 31s.\n\n"
           "Fotos statt Zahlen: --fotos FOTO.jpg... misst die Position des Mondes auf\n"
           "jedem Foto (Zeitpunkt und Ort aus den EXIF-Daten, die Sterne als Maßstab)\n"
           "und schreibt je Foto eine Zeile (Datum, Uhrzeit MEZ, Ort, Rektaszension,\n"
           "Deklination, Unsicherheit, Sterne oder der Grund, warum es nichts misst).\n"
           "Rückgabewert 0, wenn jedes Foto gemessen wurde, sonst 1. Mit --export ORDNER\n"
           "werden drei oder mehr Fotos einer Nacht zur Beobachtung (das erste ist der\n"
           "Anfang, das letzte das Ende, das mittlere der interessierende Zeitpunkt)\n"
           "und exportiert, dazu Fotos.pdf mit einer Seite je Foto. Ohne --fotos öffnen\n"
           "Fotos (FOTO.jpg...) das Fenster gleich mit den Diagrammen ihrer Beobachtung.\n"
           "Im Dialog führt f bei der ersten Frage zu Fotos (ein Ordner oder Dateien).\n"
           "So gelingen die Fotos:\n"
           "  - Hauptkamera (1x) oder Tele (2x), nie das Weitwinkel (0,5x);\n"
           "  - Telefon auflegen oder auf ein Stativ, Nachtmodus oder 1-4 s belichten;\n"
           "  - der Mond mindestens 20° hoch, Sterne um ihn herum im Bild;\n"
           "  - mindestens drei Fotos, das erste und das letzte mindestens 3 Stunden\n"
           "    auseinander, alle vom selben Ort;\n"
           "  - als JPEG speichern (iPhone: Einstellungen > Kamera > Formate >\n"
           "    „Maximale Kompatibilität“).\n\n"
           "Tasten in den Diagrammen:\n"
           "  jede Taste    anderes Diagramm\n"
           "  s             Bildschirm als BMP-Datei speichern\n"           "  m             Messwerte als Messdatei speichern (Messwerte01.csv, ...)\n"
           "  p             Pause bis zur nächsten Taste\n"
           "  e             Warten auf eine Taste ein/aus\n"
           "  Esc           neuer Dialog, die letzten Antworten sind vorbelegt\n"
           "  Strg+C        Ende\n\n"
           "Dateien:\n"
           "  " + p + ".txt (Titelseite) und MesswerteMondparallaxe.csv (Beispiel)\n"
           "  werden zuerst im Arbeitsordner gesucht, dann neben dem Programm, dann im\n"
           "  Datenordner share/mondparallaxe der Installation.\n"
           "  Bilder " + p + "01.bmp, " + p + "02.bmp, ...\n"
           "  und Messwerte01.csv, ... kommen in den Arbeitsordner; lässt er sich nicht\n"
           "  beschreiben, in den Bilderordner (XDG_PICTURES_DIR) oder in den\n"
           "  persönlichen Ordner.\n\n"
           "Ohne grafische Oberfläche startet das Programm auf einem virtuellen\n"
           "Bildschirm: xvfb-run " + p + "\n";
}

std::string VersionInfoText(const std::string& programName) {
    return programName + " " + ProgramVersion() +
           "\nDie Parallaxe des Mondes aus drei Messungen, ein Programm für den Unterricht.\n"
           "Veröffentlicht am " + GermanDateText(ProgramReleaseDate()) + ".\n\n"
           "Copyright © 2026 Mondparallaxe-Projekt\n"
           "Lizenz: GNU GPL, Version 3 oder später (GPL-3.0-or-later),\n"
           "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
           "Freie Software: Sie dürfen sie verändern und weitergeben.\n"
           "Es gibt keine Gewähr, soweit das Gesetz es zulässt.\n";
}

std::string NoDisplayText(const std::string& programName) {
    return programName +
           " braucht eine grafische Oberfläche, hier ist aber kein Bildschirm erreichbar\n"
           "(weder DISPLAY noch WAYLAND_DISPLAY führt zu einem).\n"
           "Auf einem virtuellen Bildschirm startet es so:\n"
           "  xvfb-run " + programName + "\n";
}

// Help and version go to out and give 0. An error goes to err together with the usage and gives 2.
// Run, Export and Class print nothing and give 0; acting on them is up to the caller.
int ReportCommandLine(const CommandLine& line, const std::string& programName, std::ostream& out,
                      std::ostream& err) {
    switch (line.action) {
        case CommandLine::Action::Help:
            out << HelpText(programName);
            return 0;
        case CommandLine::Action::Version:
            out << VersionInfoText(programName);
            return 0;
        case CommandLine::Action::Error:
            err << programName << ": " << line.message << "\n" << UsageText(programName);
            return 2;
        case CommandLine::Action::Run:
        case CommandLine::Action::Export:
        case CommandLine::Action::Class:
            break;
    }
    return 0;
}
