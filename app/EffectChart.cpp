#include "app/EffectChart.h"

#include <cstdint>

#include "astro/Mathe.h"
#include "framework/Charts.h"
#include "framework/Shapes.h"
#include "framework/Surface.h"

namespace {

// Effects are radians; the chart is in degrees.
int32_t EffectX(long double ra) { return ChartX(ra / RadPerDeg); }
int32_t EffectY(long double dec) { return ChartY(dec / RadPerDeg); }

void Curve(const long double (&ra)[EffectEntries], const long double (&dec)[EffectEntries],
           int32_t colour) {
    PenMove(EffectX(ra[0]), EffectY(dec[0]));
    for (int i = 1; i < EffectEntries; ++i) PenLine(EffectX(ra[i]), EffectY(dec[i]), colour);
}

// The texts over the chart, bottom row in text cells, at the left edge.
struct Heading {
    int32_t cells;
    const char* text;
};
constexpr Heading Headings[] = {
    {2, " tatsächlicher parallaktischer Effekt"},
    {4, " durch Winkel-Interpolation gewonnener parallaktischer Effekt"},
    {6, " durch lineare Koordinaten-Interpolation gewonnener parallaktischer Effekt"},
    // The date in these two texts is part of the exercise sheet, not the instant.
    {8, " durch lineare Winkel-Interpolation gewonnener Messwert für den 27. 12. 2015"},
    {10, " durch lineare Koordinaten-Interpolation gewonnener Messwert für den 27. 12. 2015"},
};
const char* const DecAxisTitle = "dDekl in Grad";

struct Box {
    int32_t left, top, right, bottom;
    bool Meets(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

bool MeetsAHeading(const Box& b) {
    for (const Heading& hd : Headings) {
        const int32_t bottom = hd.cells * TextCellHeight;
        if (b.Meets({0, bottom - TextHeight(hd.text), TextWidth(hd.text), bottom})) return true;
    }
    return false;
}

// Where the declination title goes: at the top of the axis left of its
// labels, as the axis puts it, unless the headings reach into it (a narrow
// surface); then right of the axis in the row of the first heading, the
// shortest, above the axis's top end. True for the second place, with its
// bottom-left corner in x, y.
bool DecTitleAboveTheAxis(int32_t& x, int32_t& y) {
    const int32_t tick = ChartTickLength();
    const int32_t w = TextWidth(DecAxisTitle), h = TextHeight(DecAxisTitle);
    const int32_t axisX = ChartX(0), top = ChartY(0.5L);
    // Labels of format 1.1: 1 + 1 + 2 cells.
    const int32_t right = axisX - tick - 4 * TextCellWidth;
    if (!MeetsAHeading({right - w, top, right, top + h})) return false;
    x = axisX + tick;
    y = Headings[0].cells * TextCellHeight;
    return !MeetsAHeading({x, y - h, x + w, y});
}

void Disc(long double ra, long double dec, int32_t colour) {
    SetFillColor(255, colour, colour);
    DrawCircle(EffectX(ra), EffectY(dec), 5, 5);
}

}  // namespace

void DrawParallaxEffectChart(const Study& study) {
    const EffectTables& e = study.Effects;
    ClearScreen();
    SetChartPixels(50, SurfaceMaxX() - 50, 50, SurfaceMaxY() - 50);
    SetChartWorld(-1.5L, 1.5L, -0.5L, 0.5L);  // fixed bounds, degrees
    ChartAxisX("dRekt in Grad", ColBlack, ColBlack, 0, 0, -1.5L, 1.5L, 0.1L, 1.1L);
    int32_t titleX = 0, titleY = 0;
    const bool titleAbove = DecTitleAboveTheAxis(titleX, titleY);
    ChartAxisY(titleAbove ? "" : DecAxisTitle, ColBlack, ColBlack, 0, 0, -0.5L, 0.5L, 0.1L, 1.1L);
    if (titleAbove) {
        const uint8_t savedH = TextAnchorH, savedV = TextAnchorV;
        SetTextAnchor(0, 0);
        TextAt(titleX, titleY, DecAxisTitle, ColBlack);
        SetTextAnchor(savedH, savedV);
    }

    const int32_t h = TextCellHeight;
    TextAt(0, Headings[0].cells * h, Headings[0].text, ColLightRed);
    SetLineWidth(3);
    Curve(e.TrueEffectRa, e.TrueEffectDec, ColLightRed);
    SetLineWidth(1);

    TextAt(0, Headings[1].cells * h, Headings[1].text, ColLightBlue);
    Curve(e.AngleEffectRa, e.AngleEffectDec, ColLightBlue);
    TextAt(0, Headings[2].cells * h, Headings[2].text, ColLightGreen);
    Curve(e.LinearEffectRa, e.LinearEffectDec, ColLightGreen);

    const MeasuredEffect& m = e.MeasuredAtInterest;
    Disc(m.AngleRa, m.AngleDec, ColLightMagenta);
    TextAt(0, Headings[3].cells * h, Headings[3].text, ColLightMagenta);
    Disc(m.LinearRa, m.LinearDec, ColMagenta);
    TextAt(0, Headings[4].cells * h, Headings[4].text, ColMagenta);

    const ParallaxEffect& c = e.AtInterest;
    Disc(c.TrueRa, c.TrueDec, ColLightRed);
    Disc(c.AngleRa, c.AngleDec, ColLightBlue);
    Disc(c.LinearRa, c.LinearDec, ColLightGreen);
}
