// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The class chart: each file's distance of the Moon with its range, each
// night's joint distance as a band, the series' distance as a line; one row
// per file, the file names in a column of their own left of the bars.

#include <string>

#include "charts/DrawingList.h"
#include "study/ClassFit.h"

/// The chart on a surface of the frame's size.
DrawingList ClassChart(const ClassStudy& study, const ChartLook& look, const ChartFrame& frame);

/// The smallest text size of the chart's rows, in points: with more files
/// than rows of it fit, the last rows say how many more the table holds.
constexpr int32_t ClassChartMinPoints = 8;

/// The chart as a page to print (A4 landscape in points of 1/96 inch): a
/// head with "Klasse:" and "Datum:" to fill in, the chart, a foot with
/// programLine.
DrawingList ClassPage(const ClassStudy& study, const ChartLook& look, const ChartFrame& page,
                      const std::string& programLine);
