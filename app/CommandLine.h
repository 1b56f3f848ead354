// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line: Mondparallaxe [OPTION]... [DATEI.csv]
// Plain C++; read before any window exists, so help and errors need no display.

#include <iosfwd>
#include <string>
#include <vector>

#include "app/ExportOptions.h"
#include "app/ViewOptions.h"
#include "photo/Photo.h"
#include "study/Observation.h"

/// What the command line asks for. With action Error, message says what is
/// wrong (German, one line); the caller adds the usage.
struct CommandLine {
    enum class Action { Run, Export, Class, Help, Version, Error };
    Action action = Action::Run;
    std::string measurementFile;  // the one file named; "" when none
    /// --klasse ORDNER: the class's files, all named, studied together.
    bool classGiven = false;
    std::string classFolder;
    std::vector<std::string> classFiles;
    /// --aequinoktium: the frame of the computed positions, over that of a file.
    bool frameGiven = false;
    Equinox frame = Equinox::OfDate;
    /// --messfehler: the error of each measured coordinate, degrees, over
    /// that of a file.
    bool measurementErrorGiven = false;
    long double measurementErrorDeg = DefaultMeasurementErrorDeg;
    /// --fotos: every file named is a photo (photoFiles), measured without a
    /// window; --zeitzone and --ort state what the photos lack.
    bool photosGiven = false;
    std::vector<std::string> photoFiles;
    PhotoSettings photoSettings;
    /// --export and its options; exportOptions.MeasurementFile is the file named.
    bool exportGiven = false;
    bool exportDetailGiven = false;  // --groesse or --dezimalpunkt
    ExportOptions exportOptions;
    /// --farben and --skalierung: how the charts are shown, in the window and
    /// in the export (there as exportOptions.Look and exportOptions.Scale).
    ChartLook look;
    ScaleChoice scale;
    std::string message;
};

/// One option the program knows. valueName is null for a switch; an option
/// with a value takes it as the next argument or after "=".
struct OptionRow {
    const char* name;       // "--help"
    const char* valueName;  // "ORDNER", or nullptr
    const char* help;       // one German line for --help
    void (*apply)(CommandLine& result, const std::string& value);
};

/// The options of this program, in the order --help lists them.
const std::vector<OptionRow>& ProgramOptions();

/// Reads the arguments after the program name. "--" ends the options, so a
/// file whose name begins with "-" can still be named. The first of Help,
/// Version or an error wins over what follows it; an option given twice is
/// an error. With --export the action is Export; with --klasse it is Class,
/// which takes any number of files.
CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             const std::vector<OptionRow>& options = ProgramOptions());
CommandLine ParseCommandLine(int argc, const char* const* argv);

/// A photo by its name, as phones and cameras name them (.jpg, .jpeg, .jpe,
/// .heic, .heif, in either case).
bool PhotoName(const std::string& name);

/// "1.0.0": the version of the CMake project.
std::string ProgramVersion();
/// "2026-12-17": the release date of that version, from the same place.
std::string ProgramReleaseDate();
/// "2016-02-03" -> "3. Februar 2016"; any other text comes back unchanged.
std::string GermanDateText(const std::string& isoDate);
/// "1.0.0, 17. Dezember 2026; freie Software: GNU GPL 3 oder später":
/// version, release date and licence for the title page.
std::string VersionLine();

/// "Aufruf: Mondparallaxe [OPTION]... [DATEI.csv]" and the options, one a line.
std::string UsageText(const std::string& programName,
                      const std::vector<OptionRow>& options = ProgramOptions());
/// What the program does, the usage, the keys and where the files are looked for.
std::string HelpText(const std::string& programName);
/// "Mondparallaxe 1.0.0", a line on the program, the release date and the licence.
std::string VersionInfoText(const std::string& programName);
/// Why the program cannot open its window, and how to start it on a virtual display.
std::string NoDisplayText(const std::string& programName);

/// For a command line that asks for no window: prints help or version to
/// out (status 0), or the message and the usage to err (status 2).
int ReportCommandLine(const CommandLine& line, const std::string& programName, std::ostream& out,
                      std::ostream& err);
