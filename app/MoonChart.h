// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

#include "app/ViewOptions.h"
#include "charts/Charts.h"
#include "study/Study.h"

/// The Moon-motion chart laid out for the surface and painted on it; the
/// chart mapping (ChartX, ChartY) is left as the chart's, for whoever points
/// at its positions.
void DrawMoonMotionChart(const Study& study, const ChartLook& look = ChartLook{});
void PlotDot3(int32_t x, int32_t y, int32_t colour);
void PlotDot5(int32_t x, int32_t y, int32_t colour);
