// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pages the program shows, each a pure function returning its drawing
// list: the same study, look and frame give the same list.

#include <string>
#include <vector>

#include "charts/DrawingList.h"
#include "study/Study.h"

/// The Moon's geocentric and topocentric track of the study, its extent and
/// speeds, and the measured positions.
DrawingList MoonMotionChart(const Study& study, const ChartLook& look, const ChartFrame& frame);
/// The true and the two interpolated parallactic effects over 25 hours, and
/// the measured deviations at the instant of interest.
DrawingList ParallaxEffectChart(const Study& study, const ChartLook& look, const ChartFrame& frame);
/// The title page: the first two lines bold and centred, then versionLine
/// centred, then the other lines from the left edge; sizes as large as fit
/// (16 and 12 points at most). Not cleared: the dialogue draws over it.
DrawingList TitlePage(const std::vector<std::string>& lines, const std::string& versionLine,
                      const ChartFrame& frame);
/// A text page over the whole surface, a blank line first, at fontSize points.
DrawingList HelpPage(const std::vector<std::string>& lines, const ChartFrame& frame,
                     int32_t fontSize = ListFontPoints);
/// The day of the measured values in the effect chart's legend, as "27. 12. 2015".
std::string MeasuredDayText(const TCalDate& date);
