// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The observation on a chart saved as a numbered measurement file
// (Messwerte01.csv, …) where screenshots go, by the same routine. Plain C++.

#include <string>
#include <vector>

#include "app/ProgramStart.h"

/// "Messwerte": the measurement files saved with "m" are this, a number of at
/// least two digits and ".csv".
extern const char* const MeasurementsPrefix;

/// Writes text as the next numbered file Messwerte + n + ".csv", where and
/// how SaveNextShot puts a picture: in the working directory, else in the
/// first of folders that takes it; counters are the measurement files' own.
/// No file is ever replaced, no link written through, and a save that fails
/// uses up no number.
ShotSaved SaveNextMeasurements(ShotCounters& counters, const std::vector<std::string>& folders,
                               const std::string& text);

/// For the foot of the next chart: the file's name, and why it went
/// elsewhere when it did.
std::string MeasurementsSavedNotice(const ShotSaved& saved);
