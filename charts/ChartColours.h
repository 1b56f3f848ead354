// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours of the pages, one table for every target.

#include "charts/DrawingList.h"

/// The base colours the program has always used (6-bit channels times 4).
constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};
constexpr Rgb Blue{0, 0, 160};
constexpr Rgb Red{160, 28, 28};
constexpr Rgb Magenta{160, 0, 160};
constexpr Rgb LightGray{196, 196, 196};
constexpr Rgb LightBlue{0, 0, 252};
constexpr Rgb LightGreen{36, 252, 36};
constexpr Rgb LightRed{252, 40, 40};
constexpr Rgb LightMagenta{176, 0, 252};

/// Okabe–Ito hues at lightness steps of 15 L* or more, so that each pair
/// also differs in greyscale: orange, bluish green, vermilion, blue.
constexpr Rgb ContrastOrangeRgb{232, 169, 26};
constexpr Rgb ContrastGreenRgb{0, 158, 115};
constexpr Rgb ContrastVermilionRgb{160, 70, 0};
constexpr Rgb ContrastBlueRgb{0, 63, 98};

/// The Moon-motion chart's tracks and measured discs.
struct MoonChartPalette {
    Rgb Geocentric;  // track from the Earth's centre
    Rgb SunDown;     // topocentric track, Sun below the horizon
    Rgb SunUp;       // topocentric track, Sun at or above the horizon
    Rgb Measured;    // the three measured positions
};

/// The effect chart's curves (and their discs) and measured values.
struct EffectChartPalette {
    Rgb TrueEffect, AngleEffect, LinearEffect;
    Rgb MeasuredAngle, MeasuredLinear;
};

constexpr MoonChartPalette MoonChartPaletteOf(const ChartLook& look) {
    // Contrast: dark track from the centre, the topocentric track light by
    // day and middling by night, the measured discs in between.
    return look.Contrast()
               ? MoonChartPalette{ContrastBlueRgb, ContrastVermilionRgb, ContrastOrangeRgb, ContrastGreenRgb}
               : MoonChartPalette{Blue, Red, LightGray, LightRed};
}

constexpr EffectChartPalette EffectChartPaletteOf(const ChartLook& look) {
    // Contrast: the wide true effect takes the lightest colour; the thin
    // dotted curve a dark one, so its dots still show.
    return look.Contrast()
               ? EffectChartPalette{ContrastOrangeRgb, ContrastGreenRgb, ContrastBlueRgb,
                                    ContrastVermilionRgb, Black}
               : EffectChartPalette{LightRed, LightBlue, LightGreen, LightMagenta, Magenta};
}
