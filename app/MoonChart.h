// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

#include "app/ViewOptions.h"
#include "study/Study.h"

/// The Moon's geocentric and topocentric track of the study, its extent and
/// speeds, and the measured positions. Draws only; computes nothing.
void DrawMoonMotionChart(const Study& study, const ChartLook& look = ChartLook{});
void PlotDot3(int32_t x, int32_t y, int32_t colour);
void PlotDot5(int32_t x, int32_t y, int32_t colour);
