// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names of the files made from an observation, for the places that name a
// file by what it holds rather than by a counter.

#include <string>

#include "study/Observation.h"

/// The measurement file of an observation as a download names it:
/// "Messwerte_2015-12-26_48.93N_8.95E.csv", the start of the reference
/// interval and the site to two decimals of a degree with its hemispheres,
/// so that the files of a class can be told apart. Only digits, letters,
/// ".", "-" and "_": a name every file system takes.
std::string MeasurementDownloadName(const Observation& o);
