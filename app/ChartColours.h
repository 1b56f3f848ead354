// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart colours as entries of the surface's colour table, for code that
// still paints or compares by colour index. The charts themselves carry RGB
// values (charts/ChartColours.h); these entries hold the same values.

#include <cstdint>

#include "app/ViewOptions.h"
#include "charts/ChartColours.h"

/// Colour indices of the Moon-motion chart's tracks and measured discs.
struct MoonChartColours {
    int32_t Geocentric;  // track from the Earth's centre
    int32_t SunDown;     // topocentric track, Sun below the horizon
    int32_t SunUp;       // topocentric track, Sun at or above the horizon
    int32_t Measured;    // the three measured positions
};

/// Colour indices of the parallax-effect chart's curves and measured values.
struct EffectChartColours {
    int32_t TrueEffect, AngleEffect, LinearEffect;  // curves, and their discs
    int32_t MeasuredAngle, MeasuredLinear;          // measured values
};

/// One colour of the contrast look: its place in the colour table and 8-bit sRGB.
struct ContrastColour { int32_t index; int32_t r, g, b; };
/// Kept in colour-table entries the standard charts never use.
constexpr ContrastColour ContrastOrange = {240, ContrastOrangeRgb.r, ContrastOrangeRgb.g, ContrastOrangeRgb.b};
constexpr ContrastColour ContrastGreen = {241, ContrastGreenRgb.r, ContrastGreenRgb.g, ContrastGreenRgb.b};
constexpr ContrastColour ContrastVermilion = {242, ContrastVermilionRgb.r, ContrastVermilionRgb.g, ContrastVermilionRgb.b};
constexpr ContrastColour ContrastBlue = {243, ContrastBlueRgb.r, ContrastBlueRgb.g, ContrastBlueRgb.b};

/// The indices of the look; the contrast colours are written into their
/// table entries (nothing is painted).
MoonChartColours UseMoonChartColours(const ChartLook& look);
EffectChartColours UseEffectChartColours(const ChartLook& look);
