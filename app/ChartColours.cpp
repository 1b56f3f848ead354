// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ChartColours.h"

#include "framework/Surface.h"

namespace {

// Packs the colour into one word, red in the low byte, green in the next and blue in the third (r
// 1, g 2, b 3 gives 0x030201), and returns the index so the caller gets the entry it just filled.
int32_t Install(const ContrastColour& c) {
    ColourTable[c.index] = uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16);
    return c.index;
}

}  // namespace

MoonChartColours UseMoonChartColours(const ChartLook& look) {
    // The standard look returns fixed palette indices and leaves the colour table as it is; only
    // the contrast look writes entries.
    if (!look.Contrast()) return {ColBlue, ColRed, ColLightGray, ColLightRed};
    return {Install(ContrastBlue), Install(ContrastVermilion), Install(ContrastOrange),
            Install(ContrastGreen)};
}

EffectChartColours UseEffectChartColours(const ChartLook& look) {
    if (!look.Contrast())
        return {ColLightRed, ColLightBlue, ColLightGreen, ColLightMagenta, ColMagenta};
    return {Install(ContrastOrange), Install(ContrastGreen), Install(ContrastBlue),
            Install(ContrastVermilion), ColBlack};
}
