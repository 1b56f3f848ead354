// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "app/ViewOptions.h"
#include "study/Study.h"

/// The true and the two interpolated parallactic effects over 25 hours, and
/// the measured deviations at the instant of interest. Draws only.
void DrawParallaxEffectChart(const Study& study, const ChartLook& look = ChartLook{});
/// The day of the measured values in the legend, as "27. 12. 2015".
std::string MeasuredDayText(const TCalDate& date);
