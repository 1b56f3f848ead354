// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "app/ViewOptions.h"
#include "charts/Charts.h"
#include "study/Study.h"

/// The parallax-effect chart laid out for the surface and painted on it; the
/// chart mapping (ChartX, ChartY) is left as the chart's.
void DrawParallaxEffectChart(const Study& study, const ChartLook& look = ChartLook{});
/// The framework's chart mapping set to m.
struct ChartMapping;
void UseChartMapping(const ChartMapping& m);
