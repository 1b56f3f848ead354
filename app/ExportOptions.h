// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an export (--export ORDNER) is asked for, and the readers of its
// values for the command line. Plain C++.

#include <cstdint>
#include <string>

#include "app/ViewOptions.h"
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
    ChartLook Look;  // the colours of both charts
};

/// The values of --groesse ("1024x768") and --skalierung ("2") into o, or a
/// German message naming the option and what it takes.
Outcome ParseExportSize(const std::string& text, ExportOptions& o);
Outcome ParseExportScale(const std::string& text, ExportOptions& o);
/// Size and scale together stay within what one picture may hold.
Outcome CheckExportPixels(const ExportOptions& o);
