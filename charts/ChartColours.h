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
/// also differs in greyscale: orange, bluish green, vermilion, blue. Each
/// stands out from white paper by 3:1 at least (WCAG 2.1, 1.4.11), so the
/// orange is darker than Okabe and Ito's (230, 159, 0).
constexpr Rgb ContrastOrangeRgb{196, 132, 0};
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

/// A text in a chart's colour reads at 4.5:1 against white (WCAG 2.1,
/// 1.4.3): where the colour is lighter, the text takes a darker ink of the
/// same hue (its linear RGB scaled down), and the marks keep the colour.
struct TextInkRow {
    Rgb colour, ink;
};
constexpr TextInkRow TextInks[] = {
    {LightGray, {116, 116, 116}},
    {LightGreen, {16, 136, 16}},
    {LightRed, {228, 36, 36}},
    {ContrastOrangeRgb, {160, 104, 0}},
    {ContrastGreenRgb, {0, 132, 96}},
};

/// The ink of a text in the colour of a curve or mark.
constexpr Rgb TextInk(const Rgb& colour) {
    for (const TextInkRow& row : TextInks)
        if (row.colour.r == colour.r && row.colour.g == colour.g && row.colour.b == colour.b)
            return row.ink;
    return colour;
}
