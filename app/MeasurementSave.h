// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The observation on a chart saved as a numbered measurement file
// (Messwerte01.csv, …) where screenshots go. Plain C++.

#include <cstdint>
#include <string>
#include <vector>

#include "app/ProgramStart.h"

/// "Messwerte": the measurement files saved with "m" are this, a number of at
/// least two digits and ".csv".
extern const char* const MeasurementsPrefix;

/// prefix + the number with at least two digits + ".csv".
std::string MeasurementsFileName(const std::string& prefix, int32_t number);

/// Writes text as the next numbered file prefix + n + ".csv": in the working
/// directory, else in the first of folders that takes it. n is one more than
/// last and than the highest number already there. The file is written whole
/// under a temporary name in the same folder and then given its name by a
/// call that fails when the name exists: no file is ever replaced, and no
/// link is written through. A save that fails uses up no number.
ShotSaved SaveNumberedMeasurements(const std::string& prefix, int32_t last, const std::string& text,
                                   const std::vector<std::string>& folders);

/// For the foot of the next chart: the file's name, and why it went
/// elsewhere when it did.
std::string MeasurementsSavedNotice(const ShotSaved& saved);
