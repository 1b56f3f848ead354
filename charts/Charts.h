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
/// The day of the measured values in the effect chart's legend, as "27. 12. 2015".
std::string MeasuredDayText(const TCalDate& date);
