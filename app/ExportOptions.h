#pragma once
// The command line of the export: Mondparallaxe --export ORDNER [DATEI.csv]
// [--groesse BREITExHOEHE] [--skalierung 1..4] [--dezimalpunkt]. Plain C++,
// so that it can be read before any part of Qt starts.

#include <cstdint>
#include <string>
#include <vector>

#include "study/Outcome.h"

/// Exit codes of the program run from a command line.
constexpr int ExitSuccess = 0;
/// A measurement file or an observation that is rejected, or a folder that
/// cannot be written.
constexpr int ExitRejected = 1;
/// An option the program does not know or a value it cannot use.
constexpr int ExitUsage = 2;

constexpr int32_t ExportDefaultWidth = 1920, ExportDefaultHeight = 1080;
// Below this the chart texts run into each other.
constexpr int32_t ExportMinWidth = 800, ExportMinHeight = 600;
constexpr int32_t ExportMaxScale = 4;
// One picture in memory at the largest size: 1920x1080 at scale 4 (about 130 MB).
constexpr int64_t ExportMaxPixels = int64_t{7680} * 4320;

struct ExportOptions {
    std::string Folder;
    std::string MeasurementFile;  // empty: the observation the program offers first
    int32_t Width = ExportDefaultWidth, Height = ExportDefaultHeight;  // surface pixels
    int32_t Scale = 1;  // picture pixels per surface pixel in each direction
    bool DecimalPoint = false;
};

/// The usage line shown with a message about the command line.
extern const char* const ExportUsage;

/// True when the arguments (without the program's own name) ask for an
/// export or carry one of its options.
bool ExportAsked(const std::vector<std::string>& args);

/// The export options, or a German message saying which argument is wrong.
/// Options take their value as the next argument or after "=".
Result<ExportOptions> ParseExportOptions(const std::vector<std::string>& args);
