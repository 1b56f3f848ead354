// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Worksheets of an observation without a window: both charts as PNG pictures
// and the tables behind them, drawn and computed exactly as for the window.

#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExportOptions.h"
#include "framework/SafeFiles.h"
#include "session/Session.h"
#include "study/Study.h"

/// The names of the files, in the order they are written.
extern const char* const MoonChartFileName;     // "Mondbewegung.png"
extern const char* const EffectChartFileName;   // "Parallaxe-Effekt.png"
extern const char* const MoonTrackFileName;     // "Mondbahn.csv"
extern const char* const EffectTableFileName;   // "Parallaxe-Effekt.csv"
/// The observation itself, as a measurement file the program reads again.
extern const char* const MeasurementsFileName;  // "Messwerte.csv"
extern const char* const WorksheetPdfFileName;  // "Arbeitsblatt.pdf": both charts on A4

/// Draws both charts of the session's study in its look on a surface of its
/// own of options.Width x options.Height at options.Scale and writes the two
/// pictures, the two tables, the observation and the A4 worksheets, every
/// byte as the session gives it, into folder, which is made if missing. Each file is written under a temporary name and renamed when
/// complete, so a failure leaves no part of a file behind. Gives the paths
/// written, or a German message naming the folder or file that failed.
/// Needs a QGuiApplication (any platform, the offscreen one will do).
/// extraFiles (Fotos.pdf of an observation from photos) join the same set.
/// watch hears of the temporaries while they exist (framework/SafeFiles.h).
/// Without a study nothing is written.
Result<std::vector<std::string>> ExportWorksheets(const Session& session, const std::string& folder,
                                                  const ExportOptions& options,
                                                  const std::vector<FileBytes>& extraFiles = {},
                                                  const SetWatch& watch = {});

/// The environment variable with which a test stops an export once all its
/// temporary files are complete, before the first is renamed: the export
/// writes ExportHaltedLine to the standard error and waits for a signal.
constexpr const char* ExportHaltVariable = "MONDPARALLAXE_TEST_HALT_EXPORT";
constexpr const char* ExportHaltedLine = "Mondparallaxe: angehalten vor dem Umbenennen";

class StopWatch;
/// While it lives, a signal that would end the program first removes the
/// temporaries of the export running under Watch(); a test's halt variable
/// stops that export before its first rename. Make it before Qt starts
/// threads of its own, so that they block those signals too.
class ExportGuard {
public:
    ExportGuard();
    ~ExportGuard();
    ExportGuard(const ExportGuard&) = delete;
    ExportGuard& operator=(const ExportGuard&) = delete;
    const SetWatch& Watch() const { return watch_; }

private:
    TemporaryFiles temporaries_;
    std::unique_ptr<StopWatch> stopWatch_;
    SetWatch watch_;
};

/// The program's export mode (--export): reads the measurement file of the
/// command line, starts Qt on the offscreen platform and exports. Messages go
/// to the standard error; returns the exit code.
int RunExport(const CommandLine& line, int argc, char** argv);
