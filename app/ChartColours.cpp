// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ChartColours.h"

#include "framework/Surface.h"

namespace {

int32_t Install(const ContrastColour& c) {
    SetPaletteEntry(c.index, 1, c.r, c.g, c.b);
    return c.index;
}

}  // namespace

MoonChartColours UseMoonChartColours(const ChartLook& look) {
    if (!look.Contrast()) return {ColBlue, ColRed, ColLightGray, ColLightRed};
    // Dark track from the centre, the topocentric track light by day and
    // middling by night, the measured discs in between.
    return {Install(ContrastBlue), Install(ContrastVermilion), Install(ContrastOrange),
            Install(ContrastGreen)};
}

EffectChartColours UseEffectChartColours(const ChartLook& look) {
    if (!look.Contrast())
        return {ColLightRed, ColLightBlue, ColLightGreen, ColLightMagenta, ColMagenta};
    // The wide true effect takes the lightest colour; the thin dotted curve
    // a dark one, so its dots still show.
    return {Install(ContrastOrange), Install(ContrastGreen), Install(ContrastBlue),
            Install(ContrastVermilion), ColBlack};
}
