#include "app/EffectChart.h"

#include <array>
#include <cstdint>
#include <string>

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
    std::string text;
};
using HeadingRows = std::array<Heading, 5>;

// day: the day of the instant of interest, as the exercise sheet writes it.
HeadingRows Headings(const std::string& day) {
    return {{{2, " tatsächlicher parallaktischer Effekt"},
             {4, " durch Winkel-Interpolation gewonnener parallaktischer Effekt"},
             {6, " durch lineare Koordinaten-Interpolation gewonnener parallaktischer Effekt"},
             {8, " durch lineare Winkel-Interpolation gewonnener Messwert für den " + day},
             {10, " durch lineare Koordinaten-Interpolation gewonnener Messwert für den " + day}}};
}
const char* const DecAxisTitle = "dDekl in Grad";

struct Box {
    int32_t left, top, right, bottom;
    bool Meets(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

bool MeetsAHeading(const Box& b, const HeadingRows& headings) {
    for (const Heading& hd : headings) {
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
bool DecTitleAboveTheAxis(const HeadingRows& headings, int32_t& x, int32_t& y) {
    const int32_t tick = ChartTickLength();
    const int32_t w = TextWidth(DecAxisTitle), h = TextHeight(DecAxisTitle);
    const int32_t axisX = ChartX(0), top = ChartY(0.5L);
    // Labels of format 1.1: 1 + 1 + 2 cells.
    const int32_t right = axisX - tick - 4 * TextCellWidth;
    if (!MeetsAHeading({right - w, top, right, top + h}, headings)) return false;
    x = axisX + tick;
    y = headings[0].cells * TextCellHeight;
    return !MeetsAHeading({x, y - h, x + w, y}, headings);
}

void Disc(long double ra, long double dec, int32_t colour) {
    SetFillColor(255, colour, colour);
    DrawCircle(EffectX(ra), EffectY(dec), 5, 5);
}

}  // namespace

std::string MeasuredDayText(const TCalDate& date) {
    // The form of the exercise sheet: "27. 12. 2015", no leading zeros.
    return std::to_string(date.Day) + ". " + std::to_string(date.Month) + ". " +
           std::to_string(date.Year);
}

void DrawParallaxEffectChart(const Study& study) {
    const EffectTables& e = study.Effects;
    ClearScreen();
    SetChartPixels(50, SurfaceMaxX() - 50, 50, SurfaceMaxY() - 50);
    SetChartWorld(-1.5L, 1.5L, -0.5L, 0.5L);  // fixed bounds, degrees
    ChartAxisX("dRekt in Grad", ColBlack, ColBlack, 0, 0, -1.5L, 1.5L, 0.1L, 1.1L);
    const HeadingRows headings = Headings(MeasuredDayText(study.Obs.InterestDate));
    int32_t titleX = 0, titleY = 0;
    const bool titleAbove = DecTitleAboveTheAxis(headings, titleX, titleY);
    ChartAxisY(titleAbove ? "" : DecAxisTitle, ColBlack, ColBlack, 0, 0, -0.5L, 0.5L, 0.1L, 1.1L);
    if (titleAbove) {
        const uint8_t savedH = TextAnchorH, savedV = TextAnchorV;
        SetTextAnchor(0, 0);
        TextAt(titleX, titleY, DecAxisTitle, ColBlack);
        SetTextAnchor(savedH, savedV);
    }

    const int32_t h = TextCellHeight;
    TextAt(0, headings[0].cells * h, headings[0].text, ColLightRed);
    SetLineWidth(3);
    Curve(e.TrueEffectRa, e.TrueEffectDec, ColLightRed);
    SetLineWidth(1);

    TextAt(0, headings[1].cells * h, headings[1].text, ColLightBlue);
    Curve(e.AngleEffectRa, e.AngleEffectDec, ColLightBlue);
    TextAt(0, headings[2].cells * h, headings[2].text, ColLightGreen);
    Curve(e.LinearEffectRa, e.LinearEffectDec, ColLightGreen);

    const MeasuredEffect& m = e.MeasuredAtInterest;
    Disc(m.AngleRa, m.AngleDec, ColLightMagenta);
    TextAt(0, headings[3].cells * h, headings[3].text, ColLightMagenta);
    Disc(m.LinearRa, m.LinearDec, ColMagenta);
    TextAt(0, headings[4].cells * h, headings[4].text, ColMagenta);

    const ParallaxEffect& c = e.AtInterest;
    Disc(c.TrueRa, c.TrueDec, ColLightRed);
    Disc(c.AngleRa, c.AngleDec, ColLightBlue);
    Disc(c.LinearRa, c.LinearDec, ColLightGreen);
}
