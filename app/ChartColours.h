// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours of what each chart tells apart, by the chart's look.

#include <cstdint>

#include "app/ViewOptions.h"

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
/// Okabe–Ito hues at lightness steps of 15 L* or more, so that each pair
/// also differs in greyscale: orange, bluish green, vermilion, blue, black.
/// Kept in colour-table entries the standard charts never use.
constexpr ContrastColour ContrastOrange = {240, 232, 169, 26};
constexpr ContrastColour ContrastGreen = {241, 0, 158, 115};
constexpr ContrastColour ContrastVermilion = {242, 160, 70, 0};
constexpr ContrastColour ContrastBlue = {243, 0, 63, 98};

/// The indices of the look. The contrast colours are written into their
/// colour-table entries first, which paints the surface's pixel (0, 0):
/// call before the chart covers the surface.
MoonChartColours UseMoonChartColours(const ChartLook& look);
EffectChartColours UseEffectChartColours(const ChartLook& look);
