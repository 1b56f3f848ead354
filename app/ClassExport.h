// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A class's measurement files studied together without a window
// (--klasse ORDNER DATEI.csv...): the class table, the class chart as a
// picture and as an A4 page, written as one set.

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExportOptions.h"
#include "study/ClassFit.h"

/// The names of the files, in the order they are written.
extern const char* const ClassTableFileName;  // "Klasse.csv"
extern const char* const ClassChartFileName;  // "Klasse.png"
extern const char* const ClassPdfFileName;    // "Klasse.pdf"

/// Each named file's bytes and what the reader makes of it, in the order given.
std::vector<ClassFileInput> ReadClassFiles(const std::vector<std::string>& paths);

/// Draws the class chart on a fresh surface of options.Width x
/// options.Height at options.Scale and writes the table, the picture and
/// the A4 page into folder, which is made if missing: all three complete or
/// none. Gives the paths written, or a German message naming the folder or
/// file that failed. Needs a QGuiApplication.
Result<std::vector<std::string>> ExportClass(const ClassStudy& study, const std::string& folder,
                                             const ExportOptions& options);

/// The program's class mode: reads the files, starts Qt on the offscreen
/// platform and exports. A file that cannot be used is named on the
/// standard error and in the table; exit code 1 only when none can be used
/// or the folder cannot be written.
int RunClassExport(const CommandLine& line, int argc, char** argv);
