// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MoonChart.h"

#include "charts/ChartLayout.h"
#include "framework/Charts.h"
#include "framework/ListRenderer.h"
#include "framework/Surface.h"

// A 3x3 square of pixels centred on (x, y).
void PlotDot3(int32_t x, int32_t y, int32_t colour) {
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) PlotPixel(x + dx, y + dy, colour);
}

// A 5x5 square of pixels centred on (x, y).
void PlotDot5(int32_t x, int32_t y, int32_t colour) {
    for (int32_t dy = -2; dy <= 2; ++dy)
        for (int32_t dx = -2; dx <= 2; ++dx) PlotPixel(x + dx, y + dy, colour);
}

void UseChartMapping(const ChartMapping& m) {
    SetChartPixels(m.left, m.right, m.top, m.bottom);
    SetChartWorld(m.xMin, m.xMax, m.yMin, m.yMax);
}

void DrawMoonMotionChart(const Study& study, const ChartLook& look) {
    // The frame depends on the surface's font size, so the layout follows the surface settings at
    // the time of the call.
    const ChartFrame frame = SurfaceFrame(SurfaceCanvas.FontSize);
    RenderOnSurface(MoonMotionChart(study, look, frame));
    // The mapping is set after painting, so ChartX and ChartY map into this chart afterwards.
    UseChartMapping(MoonChartMapping(study, frame));
}
