// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EffectChart.h"

#include "charts/ChartLayout.h"
#include "framework/ListRenderer.h"

void DrawParallaxEffectChart(const Study& study, const ChartLook& look) {
    const ChartFrame frame = SurfaceFrame();
    RenderOnSurface(ParallaxEffectChart(study, look, frame));
    UseChartMapping(EffectChartMapping(frame));
}
