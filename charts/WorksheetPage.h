// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A worksheet page to print: a head with lines to fill in, the observation,
// one chart, a foot. Laid out in points of 1/96 inch on A4 landscape.

#include <string>

#include "charts/DrawingList.h"
#include "study/Study.h"

/// A4 landscape in points of 1/96 inch (297 x 210 mm), with the cell of the
/// renderer's font at ListFontPoints.
ChartFrame A4LandscapeFrame(const TextCell& cell);

enum class WorksheetChart { MoonMotion, ParallaxEffect };

/// The smallest text size on a worksheet, in points (print stays legible).
constexpr int32_t WorksheetMinPoints = 8;

/// The observation as the worksheet's head quotes it, in two lines: site
/// and interval; instant of interest and the measured positions (start,
/// end, instant of interest), all as entered.
std::vector<std::string> ObservationLines(const Observation& o);

/// One page: chart title, "Name:", "Klasse:" and "Datum:" with lines to
/// write on, the observation, the chart in the look, and foot (program
/// name and version, page of pages).
DrawingList WorksheetPage(const Study& study, const ChartLook& look, WorksheetChart chart,
                          const ChartFrame& page, const std::string& programLine, int pageNumber,
                          int pageCount);
