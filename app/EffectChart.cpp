// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EffectChart.h"

#include "charts/ChartLayout.h"
#include "framework/ListRenderer.h"
#include "framework/Surface.h"

// Lays out the parallax-effect chart in a frame sized by the canvas's current font size, paints
// it, then leaves the framework's chart mapping set to that chart's.
void DrawParallaxEffectChart(const Study& study, const ChartLook& look) {
    const ChartFrame frame = SurfaceFrame(SurfaceCanvas.FontSize);
    RenderOnSurface(ParallaxEffectChart(study, look, frame));
    UseChartMapping(EffectChartMapping(frame));
}
